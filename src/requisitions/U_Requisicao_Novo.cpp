/*
 * Runs the requisition list window: it chooses between the materials and the employees statement,
 * fills the filters, and creates, alters, deletes, approves or consults the current row.
 * Q_Requisicao is at the centre: the filter controls reopen it, its dataset events fill new
 * headers, check them before a post and refuse deletes, and its current row decides which buttons
 * are enabled. FormCreate has to run first, because it creates the detail window, opens the rights
 * query Q_Funcionario and reads the user's code into usuario_. FormShow then resets company,
 * period and boxes and reopens the list, until B_FiltroClick switches that reset off.
 */
#include "requisitions/U_Requisicao_Novo.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "database/U_Rotinas.h"
#include "framework/C_PesquisaGlobal.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LocalClock.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/OfertaSolicitacaoCompra.h"
#include "requisitions/U_Aprovar_Requisicao_Novo.h"
#include "requisitions/U_Login_Confirmacao.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "requisitions/U_Requisicao_Novo_Sql.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "requisitions/VerificaCabecalho.h"

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// Every box of this window is titled "Atenção".
void mensagem(ui::MsgKind tipo, const QString& texto) {
    ui::MessageDialogs::show(tipo, kAtencao, texto, ui::MsgButton::Ok);
}

// Ends the operation; the message is shown where it ends.
[[noreturn]] void recusa(ui::MsgKind tipo, const QString& texto) { throw ui::Refusal(tipo, kAtencao, texto); }

// A number as the movement type edit shows it ("3", not "3.0").
QString textoDoCodigo(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Format 'g' drops trailing zeros, so 12.0 gives "12" and 2.50 gives "2.5". Text that is not a
    // number comes back trimmed instead of turning into 0.
    return ok ? QString::number(d, 'g', 15) : v.toString().trimmed();
}

}  // namespace

// ---- life ------------------------------------------------------------------

TF_Requisicao_Novo::~TF_Requisicao_Novo() = default;

void TF_Requisicao_Novo::FormCreate() {
    TF_EntryGrid2::FormCreate();
    // One detail window serves both B_NovoClick and B_AlteraClick for as long as this window
    // lives; FormDestroy frees it.
    F_Requisicao_Novo_Detalhe = framework::CreateForm<TF_Requisicao_Novo_Detalhe>(this);
    executa_show = true;
    MainTable = Q_Requisicao;

    // The first opening: the material list with the situation of the boxes;
    // the company and period come with the first showing.
    Q_Requisicao->close();
    Q_Requisicao->setSql(Q_Requisicoes_Materiais->sql());
    // Parameters not set below, such as the period, go to the database as null.
    for (int i = 0; i < Q_Requisicao->params().count(); ++i) Q_Requisicao->params().at(i).clear();
    if (db::Param* p = Q_Requisicao->params().findParam(QStringLiteral("ATENDIDA")))
        p->setAsInteger(requisicao::parametroAtendida(CheckNAtendidas->isChecked(), CheckAtendidas->isChecked()));
    if (db::Param* p = Q_Requisicao->params().findParam(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")))
        p->setAsString(QStringLiteral("0"));
    for (const char* nome : {"CANCELADA", "EXPIRADA", "CODIGO_EMPRESA"})
        if (db::Param* p = Q_Requisicao->params().findParam(QString::fromLatin1(nome))) p->setAsInteger(0);
    if (!Q_Requisicao->sql().isEmpty()) Q_Requisicao->open();

    Q_Funcionario->close();
    Q_Funcionario->open();
    auto usuario = AbreConsulta(requisicao::lista::kUsuarioDaJanela);
    // This code is compared with SOLICITANTE by the button rules and the delete check, and it is
    // the key Q_Username is opened with, so it must be read before those can decide anything.
    usuario_ = usuario->field(0).asString();
}

void TF_Requisicao_Novo::FormShow() {
    TF_EntryGrid2::FormShow();
    if (!executa_show) return;

    // The period ends on the server's day, not the workstation's, and starts 60 days earlier: on
    // 31 March of a common year it starts on 30 January.
    const QDate hoje = DataHoraDoServidor().date();
    DataInicialEd->setValue(hoje.addDays(-60));
    DataFinalEd->setValue(hoje);

    Q_Empresa->close();
    Q_Empresa->open();
    const double corrente = EmpresaCorrente();
    // The connection's company is preferred. If the user's list lacks it, the company row the
    // query stands on is taken, and with no companies at all the key is null, which
    // empresaEscolhida turns into 0.
    if (Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), corrente)) Combo_Empresa->setKeyValue(corrente);
    else if (!Q_Empresa->isEmpty()) Combo_Empresa->setKeyValue(Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    else Combo_Empresa->setKeyValue(QVariant());

    regrasDosBotoes();
    // The list starts with the requisitions not attended; the boxes show
    // exactly what the list holds.
    CheckNAtendidas->setChecked(true);
    CheckAtendidas->setChecked(false);
    CheckCanceladas->setChecked(false);
    CheckExpiradas->setChecked(false);
    const bool funcionarios = ParametroConfig(QStringLiteral("UTILIZA_REQUISICAO_FUNCIONARIO")).toDouble() == 1;
    rbReqMat->setVisible(funcionarios);
    rbReqMatFunc->setVisible(funcionarios);
    // With the choice hidden, the materials option must be the checked one, so that no employees
    // choice remains that the user cannot see or undo.
    if (!funcionarios) rbReqMat->setChecked(true);

    // This has to follow the lines above, because it reads the period, the company, the boxes and
    // the list choice from the controls just set.
    atribuiFiltrosEAbre(0);

    auto gatilhos = AbreConsulta(requisicao::lista::kGatilhoDeWorkflow);
    // Approval by hand is offered only when the workflow statement answers 0; any other value
    // hides the button.
    sbAprovar->setVisible(gatilhos->field(0).asFloat() == 0);

    // The two boxes this may hide were already unchecked when the list was opened, so hiding them
    // calls for no second opening.
    mostraCancelamento();
}

void TF_Requisicao_Novo::FormClose() {
    Q_Requisicao->close();
    Q_Username->close();
}

void TF_Requisicao_Novo::closeEvent(QCloseEvent* e) {
    // Qt does not support exceptions leaving an event handler, so FormClose runs inside
    // ui::guarded before the base handles the event.
    ui::guarded([this] { FormClose(); });
    TF_EntryGrid2::closeEvent(e);
}

void TF_Requisicao_Novo::FormDestroy() {
    TF_EntryGrid2::FormDestroy();
    if (F_Requisicao_Novo_Detalhe) {
        TF_Requisicao_Novo_Detalhe* detalhe = F_Requisicao_Novo_Detalhe;
        // The member is cleared before the window is freed, so handlers that test it, such as
        // Q_RequisicaoBeforePost and Q_RequisicaoAfterEdit, find null and not a window being
        // destroyed.
        F_Requisicao_Novo_Detalhe = nullptr;
        detalhe->Free();
    }
}

// ---- list -------------------------------------------------------------------

bool TF_Requisicao_Novo::listaFuncionarios() const {
    // isHidden tells whether the button itself was hidden, while isVisible would also be false
    // whenever the whole window is off screen. The answer therefore holds in FormShow too.
    return !rbReqMatFunc->isHidden() && rbReqMatFunc->isChecked();
}

double TF_Requisicao_Novo::empresaEscolhida() const {
    const QVariant k = Combo_Empresa->keyValue();
    // 0 means that no company is chosen; mostraCancelamento and Q_RequisicaoAfterInsert test for
    // it.
    return k.isNull() ? 0 : k.toDouble();
}

void TF_Requisicao_Novo::localiza() {
    atribuiFiltrosEAbre(requisicao::parametroAtendida(CheckNAtendidas->isChecked(), CheckAtendidas->isChecked()));
}

void TF_Requisicao_Novo::CheckNAtendidasClick() {
    const bool nao = CheckNAtendidas->isChecked(), sim = CheckAtendidas->isChecked();
    if (!nao && !sim && !CheckCanceladas->isChecked() && !CheckExpiradas->isChecked()) {
        // Nothing to list: the statement stays, only the situation changes.
        Q_Requisicao->close();
        // Company, period and movement type keep the values of the last full opening here, even if
        // their controls have changed since.
        Q_Requisicao->paramByName(QStringLiteral("ATENDIDA")).setAsInteger(3);
        Q_Requisicao->paramByName(QStringLiteral("CANCELADA")).setAsInteger(0);
        Q_Requisicao->paramByName(QStringLiteral("EXPIRADA")).setAsInteger(0);
        Q_Requisicao->open();
        return;
    }
    // Only "Canceladas" and/or "Expiradas": no attended or not-attended rows.
    atribuiFiltrosEAbre(!nao && !sim ? -1 : requisicao::parametroAtendida(nao, sim));
}

// Rebuilds the list from the controls: statement first, then each parameter, then the opening.
// Only the attended situation comes from the caller, because FormShow and CheckNAtendidasClick
// need values that the two boxes alone do not give.
void TF_Requisicao_Novo::atribuiFiltrosEAbre(int atendida) {
    const bool funcionarios = listaFuncionarios();
    const QDate inicial = DataInicialEd->value();
    const QDate final_ = DataFinalEd->value();
    QString tipo = edtTipoMovimentacao->text().trimmed();
    if (tipo.isEmpty()) tipo = QStringLiteral("0");

    ui::HourGlass espera;
    Q_Requisicao->close();
    // The statement is the window's own again: it may write through the
    // update object (a filter had made it read-only).
    Q_Requisicao->setExecMode(db::ExecMode::Normal);
    Q_Requisicao->setSql(funcionarios ? Q_Requisicoes_Funcionarios->sql() : Q_Requisicoes_Materiais->sql());
    // The employee column goes with the statement just chosen, so both must change together.
    DBGrid1->setColumnVisible(kColunaFuncionario, funcionarios);

    Q_Requisicao->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresaEscolhida());
    Q_Requisicao->paramByName(QStringLiteral("ATENDIDA")).setAsInteger(atendida);
    Q_Requisicao->paramByName(QStringLiteral("CANCELADA")).setAsInteger(CheckCanceladas->isChecked() ? 1 : 0);
    Q_Requisicao->paramByName(QStringLiteral("EXPIRADA")).setAsInteger(CheckExpiradas->isChecked() ? 1 : 0);
    auto data = [this](const char* nome, const QDate& d) {
        db::Param& p = Q_Requisicao->paramByName(QString::fromLatin1(nome));
        // The type is declared before the value, so a missing date still goes as a date parameter,
        // only null. A valid day goes as its midnight: 15 May becomes 15 May 00:00.
        p.setDataType(db::FieldType::DateTime);
        if (d.isValid()) p.setAsDateTime(QDateTime(d, QTime(0, 0)));
        else p.clear();
    };
    data("DATA_INICIAL", inicial);
    data("DATA_FINAL", final_);
    Q_Requisicao->paramByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setAsString(tipo);
    Q_Requisicao->open();
}

void TF_Requisicao_Novo::mostraCancelamento() {
    // Stays false when no company is chosen, when the company query is closed and when the company
    // is not among its rows. The cancel and expiry boxes and columns appear only if the chosen
    // company's row has the flag at 1.
    bool cancela = false;
    const double empresa = empresaEscolhida();
    if (Q_Empresa->isActive() && empresa != 0) {
        for (int i = 0; i < Q_Empresa->recordCount(); ++i) {
            auto linha = Q_Empresa->viewRow(i);
            if (Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() == empresa) {
                cancela = Q_Empresa->fieldByName(QStringLiteral("CANCELAR_REQUISICAO_AUTOMATIC")).asFloat() == 1;
                break;
            }
        }
    }
    // A hidden box lists nothing: it cannot stay checked out of sight.
    if (!cancela) {
        CheckCanceladas->setChecked(false);
        CheckExpiradas->setChecked(false);
    }
    CheckCanceladas->setVisible(cancela);
    CheckExpiradas->setVisible(cancela);
    DBGrid1->setColumnVisible(kColunaCancelamento, cancela);
    DBGrid1->setColumnVisible(kColunaExpiracao, cancela);
}

// The type is read from the fields of Q_Requisicao and not from the cell, so the colours are right
// only while the query presents the row being painted. A list without the field, or a row of
// another type, keeps the grid's own colours.
ui::GridCellColors TF_Requisicao_Novo::corDaLinha(const ui::GridCell& c) const {
    ui::GridCellColors cores;
    if (c.selected && c.focused) {
        cores.foreground = Qt::white;
        return cores;
    }
    const db::Field* tipo = Q_Requisicao->findField(QStringLiteral("TIPO_REQUISICAO"));
    if (!tipo) return cores;
    const QString t = tipo->asString();
    if (t == QLatin1String(requisicao::kTipoMateriais)) cores.foreground = Qt::black;
    else if (t == QLatin1String(requisicao::kTipoFuncionarios)) cores.foreground = Qt::red;
    return cores;
}

// ---- movement type filter -----------------------------------------------------

void TF_Requisicao_Novo::b_tipoClick() {
    if (!F_PesquisaGlobal) return;
    edtTipoMovimentacao->setFocus();
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(requisicao::lista::kPesquisaTipoMovimentacao);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open();
    // A null result means nothing was chosen, and the filter keeps its earlier code.
    if (codigo.isNull()) return;
    edtTipoMovimentacao->setText(textoDoCodigo(codigo));
    // Setting the text from code does not leave the edit, so the exit rule is called here to
    // refresh the description beside it. The list itself is not reopened.
    edtTipoMovimentacaoExit();
}

void TF_Requisicao_Novo::edtTipoMovimentacaoExit() {
    QString codigo = edtTipoMovimentacao->text().trimmed();
    if (codigo.isEmpty()) codigo = QStringLiteral("0");
    // The cleaned code is written back only if it differs: " 12 " becomes "12" and an empty edit
    // becomes "0".
    if (codigo != edtTipoMovimentacao->text()) edtTipoMovimentacao->setText(codigo);
    if (codigo == QLatin1String("0")) {
        lbltipomov->setText(siLang_Requisicao_Novo->string(QStringLiteral("<Todos>")));
        return;
    }
    const QVariant descricao = BuscaCampo(QStringLiteral("orbex_mat.tipo_movimentacao"), QStringLiteral("descricao"),
                                          QStringLiteral("codigo_tipo_movimentacao"), QString(), codigo);
    // A code without a movement type blanks the label, so the description of the previous code
    // does not stay beside it.
    lbltipomov->setText(descricao.isNull() ? QString() : descricao.toString());
}

// ---- new, alter -----------------------------------------------------------------

void TF_Requisicao_Novo::B_NovoClick() {
    if (!F_Requisicao_Novo_Detalhe) return;
    // Q_RequisicaoAfterInsert appends the year and number of each header it starts; emptying the
    // list here limits the search below to headers of this visit to the detail window.
    novos_.clear();
    // The detail window is reused, and a read-only view opened by B_AlteraClick may have left its
    // controls disabled.
    AtivaControles(F_Requisicao_Novo_Detalhe, true);
    try {
        F_Requisicao_Novo_Detalhe->NovoRegistro(Q_Requisicao);
    } catch (...) {
        // A header that could not be filled never stays in the list.
        if (Q_Requisicao->state() == db::DataSetState::Insert) Q_Requisicao->cancel();
        throw;
    }

    // The list shows a new header with the id drawn at creation; the stored
    // one is the database's. Reread the list and return to the last header
    // stored, so the row shows what the database holds.
    if (!Q_Requisicao->isActive() || Q_Requisicao->updatesPending()) return;
    // The newest header is tried first. If 101, 102 and 103 were started and 103 was abandoned,
    // 103 is not found in the database and the list returns to 102.
    for (auto it = novos_.crbegin(); it != novos_.crend(); ++it) {
        auto gravada = AbreConsulta(requisicao::lista::kCabecalhoGravado,
                            {{QStringLiteral("ano"), it->first}, {QStringLiteral("numero"), it->second}});
        if (gravada->isEmpty()) continue;
        reabreEm(it->first, it->second);
        break;
    }
}

void TF_Requisicao_Novo::reabreEm(double ano, double numero) {
    Q_Requisicao->close();
    Q_Requisicao->open();
    // Reopening loses the position. The row is found again by year and number, since the id drawn
    // for a new header need not be the stored one.
    Q_Requisicao->locate({QStringLiteral("ANO_REQUISICAO"), QStringLiteral("NUMERO_REQUISICAO")}, {ano, numero});
}

void TF_Requisicao_Novo::B_AlteraClick() {
    TF_EntryGrid2::B_AlteraClick();
    if (!F_Requisicao_Novo_Detalhe || !Q_Requisicao->isActive() || Q_Requisicao->isEmpty()) return;
    TF_Requisicao_Novo_Detalhe* detalhe = F_Requisicao_Novo_Detalhe;

    // The situation is read again from the database, because the warehouse may have attended the
    // requisition after the list was opened.
    auto situacao = AbreConsulta(requisicao::lista::kAtendidaAntesDeAlterar,
                         {{QStringLiteral("empresa"), empresaEscolhida()},
                          {QStringLiteral("ano"), Q_Requisicao->fieldByName(QStringLiteral("ANO_REQUISICAO")).value()},
                          {QStringLiteral("requisicao"),
                           Q_Requisicao->fieldByName(QStringLiteral("NUMERO_REQUISICAO")).value()}});
    // When the statement finds no row, the requisition counts as not attended and opens for
    // change.
    const bool atendida = !situacao->isEmpty() && situacao->field(0).asFloat() == 1;

    if (!atendida) {
        AtivaControles(detalhe, true);
        // The date of an existing requisition does not change.
        if (detalhe->DBDateEdit1) detalhe->DBDateEdit1->setEnabled(false);
        detalhe->AlteraRegistro(Q_Requisicao);
        return;
    }
    // permiteAlterarRequisicao looks at the row as listed, not at the situation just read. A user
    // who has only that permission gets the read-only view if the list already shows the row as
    // attended, and the message if it does not yet.
    if (excluir_requisicao() != 0 || permiteAlterarRequisicao()) {
        // Read-only view: only print, leave and the item delete button.
        AtivaControles(detalhe, false);
        for (ui::SpeedButton* b : {detalhe->B_Print, detalhe->B_Sair, detalhe->SpeedButton5})
            if (b) b->setEnabled(true);
        detalhe->AlteraRegistro(Q_Requisicao);
    } else {
        mensagem(ui::MsgKind::Information, QStringLiteral("Requisição já foi atendida!"));
    }
    // The database said attended, which the row on screen may not show yet, so the list is read
    // again with the current filters.
    localiza();
}

void TF_Requisicao_Novo::DBGrid1DblClick() {
    // The button's enabled state carries the rights, so a double click obeys the same rule.
    if (B_Altera->isEnabled()) B_AlteraClick();
}

// ---- delete ---------------------------------------------------------------------

void TF_Requisicao_Novo::B_ExcluiClick() {
    TF_EntryGrid2::B_ExcluiClick();
    if (!Q_Requisicao->isActive() || Q_Requisicao->isEmpty()) return;
    const QString atendida = Q_Requisicao->fieldByName(QStringLiteral("ATENDIDA")).asString();

    // Attended as listed, or attended by the warehouse since the list was read.
    if (atendida == QLatin1String(requisicao::kSim) || atendidaGravada())
        recusa(ui::MsgKind::Error, QStringLiteral("ATENÇÃO: Não é permitido excluir uma Requisição que já foi Atendida! "));

    // The items are counted in the database, and a header that still has one is refused before the
    // user is asked anything.
    auto itens = AbreConsulta(requisicao::lista::kItensAntesDeExcluir,
                      {{QStringLiteral("ano"), Q_Requisicao->fieldByName(QStringLiteral("ANO_REQUISICAO")).value()},
                       {QStringLiteral("numero"),
                        Q_Requisicao->fieldByName(QStringLiteral("NUMERO_REQUISICAO")).value()}});
    if (itens->field(0).asFloat() > 0)
        recusa(ui::MsgKind::Error,
               QStringLiteral("Operação não Permitida! Para Prosseguir Exclua os itens lançados nesta Requisição."));

    if (ui::MessageDialogs::show(ui::MsgKind::Confirmation, kAtencao, QStringLiteral("Deseja excluir o registro?"),
                                 ui::MsgButton::Yes | ui::MsgButton::No) != ui::MsgButton::Yes)
        return;
    // The question runs its own event loop, so the row is checked again before going on.
    if (Q_Requisicao->isEmpty()) return;

    if (!confirmaUsuario()) return;

    // Without the delete right only the user's own requisitions and those of
    // his subordinates may go.
    if (excluir_requisicao() == 0 && !pertenceAoUsuarioOuSubordinado()) return;

    excluiLinhaAtual();
    // The list is read again after the delete, so it also shows what other users changed
    // meanwhile.
    Q_Requisicao->close();
    Q_Requisicao->open();
}

void TF_Requisicao_Novo::excluiLinhaAtual() {
    // remove runs Q_RequisicaoBeforeDelete, which can still stop the delete, and applyUpdates
    // sends it to the database. The second function takes back a delete left pending by a failure,
    // so the row does not vanish from the list while it is still stored.
    Q_Requisicao->database().runInTransaction(
        [this] {
            Q_Requisicao->remove();
            Q_Requisicao->applyUpdates();
        },
        [this] {
            if (Q_Requisicao->updatesPending()) Q_Requisicao->cancelUpdates();
        });
    // The pending changes are dropped only after the transaction, since until then they are needed
    // to restore the row.
    Q_Requisicao->commitUpdates();
}

bool TF_Requisicao_Novo::atendidaGravada() {
    // The old values identify the stored row even if the key fields were edited in the list.
    auto gravada = AbreConsulta(requisicao::lista::kAtendidaGravada,
                        {{QStringLiteral("ano"), Q_Requisicao->fieldByName(QStringLiteral("ANO_REQUISICAO")).oldValue()},
                         {QStringLiteral("numero"),
                          Q_Requisicao->fieldByName(QStringLiteral("NUMERO_REQUISICAO")).oldValue()}});
    // A first column of 1 is enough in the employees list; in the materials list the second column
    // must also be null. A row with 1 and a filled second column is therefore attended in the
    // first list and not in the second. No row means not attended.
    return !gravada->isEmpty() && gravada->field(0).asFloat() == 1 &&
           (listaFuncionarios() || gravada->field(1).isNull());
}

void TF_Requisicao_Novo::Q_RequisicaoBeforeDelete() {
    // An attended requisition is never deleted, whichever window deletes it.
    const QString atendida = Q_Requisicao->fieldByName(QStringLiteral("ATENDIDA")).asString();
    // This test comes before the one for the delete right, so even a user with that right cannot
    // delete an attended requisition.
    if (atendida == QLatin1String(requisicao::kSim) || atendidaGravada()) throw db::Abort();
    if (excluir_requisicao() != 0) return;
    const QString solicitante = Q_Requisicao->fieldByName(QStringLiteral("SOLICITANTE")).asString();
    // The user's own requisitions pass without opening Q_Username.
    if (solicitante == usuario_) return;
    if (!usuarioOuSuperiorDe(solicitante)) throw db::Abort();
}

bool TF_Requisicao_Novo::usuarioOuSuperiorDe(const QString& solicitante) {
    // Q_Username is reopened for the current user on each call, and the requester must equal a
    // value of its first column exactly, letter case included. It stays open afterwards until the
    // next call or FormClose.
    Q_Username->close();
    Q_Username->paramByName(QStringLiteral("username")).setAsString(usuario_);
    Q_Username->open();
    for (int i = 0; i < Q_Username->recordCount(); ++i) {
        auto linha = Q_Username->viewRow(i);
        if (Q_Username->field(0).asString() == solicitante) return true;
    }
    return false;
}

// Shows the refusal itself, so callers only have to return on false. A row without a requester is
// refused without running the query.
bool TF_Requisicao_Novo::pertenceAoUsuarioOuSubordinado() {
    const QString solicitante = Q_Requisicao->isActive() && !Q_Requisicao->isEmpty()
                                    ? Q_Requisicao->fieldByName(QStringLiteral("SOLICITANTE")).asString()
                                    : QString();
    if (!solicitante.isEmpty() && usuarioOuSuperiorDe(solicitante)) return true;
    mensagem(ui::MsgKind::Information,
             QStringLiteral("Requisição não pertence a este funcionário ou a seu(s) subordinado(s) !"));
    return false;
}

bool TF_Requisicao_Novo::confirmaUsuario() {
    // Confirmation is asked only where the parameter is 1; elsewhere the operation goes on without
    // a dialog.
    if (ParametroConfig(QStringLiteral("UTILIZA_REQUISICAO")).toDouble() != 1) return true;
    // The dialog is released through Free, also when showing it throws.
    struct Libera {
        void operator()(TF_Login_Confirmacao* d) const { d->Free(); }
    };
    std::unique_ptr<TF_Login_Confirmacao, Libera> dialogo(framework::CreateForm<TF_Login_Confirmacao>());
    ui::ModalRunner::exec(dialogo.get());
    // conectou starts false and becomes true only after a successful login, so cancelling or
    // simply closing the dialog counts as a refusal. It is read before the dialog is freed.
    return dialogo->conectou;
}

// ---- approve, consult, purchase requests ---------------------------------------------------------------

void TF_Requisicao_Novo::sbAprovarClick() {
    if (!Q_Requisicao->isActive() || Q_Requisicao->isEmpty()) return;
    if (!confirmaUsuario()) return;
    if (!pertenceAoUsuarioOuSubordinado()) return;
    AbreAprovacao(false, UsuarioDoBanco().trimmed().toUpper());
}

void TF_Requisicao_Novo::sbConsultarClick() {
    if (!Q_Requisicao->isActive() || Q_Requisicao->isEmpty()) return;
    // Consulting asks for neither the login nor ownership of the requisition; it opens the
    // approval window with consulta set.
    AbreAprovacao(true, UsuarioDoBanco().trimmed().toUpper());
}

void TF_Requisicao_Novo::sbSolicitacoesCompraClick() {
    // With no function registered, the click does nothing.
    if (const requisicao::AbreListaSolicitacoesCompra& abre = requisicao::listaSolicitacoesCompraRegistrada()) abre(this);
}

void TF_Requisicao_Novo::AbreAprovacao(bool consulta, const QString& nome_usuario) {
    auto* aprovacao = framework::CreateForm<TF_Aprovar_Requisicao_Novo>(this);
    // Frees the approval window on every way out, including an exception from setLista or from the
    // modal run.
    struct Libera {
        TF_Aprovar_Requisicao_Novo* w;
        ~Libera() { w->Free(); }
    } libera{aprovacao};
    aprovacao->consulta = consulta;
    aprovacao->nome_usuario = nome_usuario;
    aprovacao->setLista(Q_Requisicao);
    ui::ModalRunner::exec(aprovacao);
}

// ---- filter, print, sort --------------------------------------------------------------

void TF_Requisicao_Novo::B_FiltroClick() {
    // From now on showing the window keeps the user's filters.
    executa_show = false;
    // With the flag off only the base part of FormShow runs, so the company, period and boxes stay
    // as the user left them.
    FormShow();
    TF_EntryGrid2::B_FiltroClick();
}

void TF_Requisicao_Novo::B_PrintClick() {
    // The base prints the grid held in Grid, so it must be set before the call.
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick();
}

void TF_Requisicao_Novo::DBGrid1TitleClick(int column) { OnCliqueTitulo(DBGrid1, column); }

// ---- dataset events -------------------------------------------------------------------

void TF_Requisicao_Novo::Q_RequisicaoAfterInsert() {
    db::Query& q = *Q_Requisicao;
    q.fieldByName(QStringLiteral("ID_REQUISICAO")).setAsFloat(ProximoSequencial(QString::fromLatin1(requisicao::kSequenciaId)));
    q.fieldByName(QStringLiteral("ATENDIDA")).setAsString(QString::fromUtf8(requisicao::kNao));
    const double numero = ProximoSequencial(QString::fromLatin1(requisicao::kSequenciaNumero));
    q.fieldByName(QStringLiteral("NUMERO_REQUISICAO")).setAsFloat(numero);
    // The year is the one of this moment, whenever the header is saved.
    const QDate hoje = ui::LocalClock::now().date();
    q.fieldByName(QStringLiteral("ANO_REQUISICAO")).setAsInteger(hoje.year());
    q.fieldByName(QStringLiteral("SOLICITANTE")).setAsString(UsuarioDoBanco());
    q.fieldByName(QStringLiteral("DATA")).setAsDateTime(QDateTime(hoje, QTime(0, 0)));
    // The list on screen decides the type, so a header started from the employees list is an
    // employees requisition.
    q.fieldByName(QStringLiteral("TIPO_REQUISICAO"))
        .setAsString(QString::fromLatin1(listaFuncionarios() ? requisicao::kTipoFuncionarios : requisicao::kTipoMateriais));
    // B_NovoClick uses these pairs to find the last header that was really stored.
    novos_.append({double(hoje.year()), numero});

    // Default movement type: the user's preference, else the company's.
    QVariant tipo;
    try {
        auto preferencia = AbreConsulta(requisicao::lista::kTipoMovimentacaoPreferido);
        if (!preferencia->isEmpty()) tipo = preferencia->field(0).value();
    } catch (const db::DatabaseError&) {
        // Without a readable preference the company's default applies.
        tipo = QVariant();
    }
    // Null and 0 both mean no preference. The company default is then looked up for the chosen
    // company, or for the connection's company when none is chosen.
    if (tipo.isNull() || tipo.toDouble() == 0) {
        double empresa = empresaEscolhida();
        if (empresa == 0) empresa = EmpresaCorrente();
        tipo = BuscaCampo(QStringLiteral("ORBEX_MAT.PARAMETRO_MATERIAIS"), QStringLiteral("requisicao_saida"),
                          QStringLiteral("CODIGO_EMPRESA"), QString(), empresa);
    }
    if (!tipo.isNull() && tipo.toDouble() != 0) {
        q.fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setValue(tipo.toDouble());
        auto dados = AbreConsulta(requisicao::lista::kDadosTipoMovimentacao,
                          {{QStringLiteral("tipo"), tipo.toDouble()}});
        if (!dados->isEmpty()) {
            // These fields only accompany the movement type and may be absent from the list;
            // filling them here shows the description and the cost object rule without reading the
            // row again.
            if (db::Field* f = q.findField(QStringLiteral("DESCRICAO_TIPO_MOVIMENTACAO")))
                f->setValue(dados->field(0).value());
            if (db::Field* f = q.findField(QStringLiteral("REQUER_OBJETO_CUSTO"))) f->setValue(dados->field(1).value());
        }
    }
    const double empresa = empresaEscolhida();
    // With no company chosen, this handler leaves the field as it is.
    if (empresa != 0) q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa);
}

void TF_Requisicao_Novo::Q_RequisicaoBeforePost() {
    requisicao::ContextoCabecalho contexto;
    contexto.listaFuncionarios = listaFuncionarios();
    contexto.usuario = usuario_;
    contexto.empresa = empresaEscolhida();
    if (TF_Requisicao_Novo_Detalhe* detalhe = F_Requisicao_Novo_Detalhe) {
        // isVisibleTo asks whether the panel would show inside the detail window, so the answer
        // does not depend on that window being on screen. Without a detail window the context
        // keeps its defaults.
        contexto.pedeOrdemIndustrial = detalhe->PnlOrdemServicoManutencaoIndustrial &&
                                       detalhe->PnlOrdemServicoManutencaoIndustrial->isVisibleTo(detalhe);
        contexto.campoOrdemIndustrial = detalhe->DBEdit4;
    }
    requisicao::verificaCabecalho(*Q_Requisicao, contexto);
}

void TF_Requisicao_Novo::Q_RequisicaoAfterScroll() { regrasDosBotoes(); }

void TF_Requisicao_Novo::Q_RequisicaoAfterEdit() {
    if (F_Requisicao_Novo_Detalhe) F_Requisicao_Novo_Detalhe->DBEdit2Exit();
}

void TF_Requisicao_Novo::Q_RequisicaoAfterOpen() {
    if (db::Field* f = Q_Requisicao->findField(QStringLiteral("CUSTO_TOTAL"))) f->setDisplayFormat(QStringLiteral(",0.00"));
    const bool temLinhas = !Q_Requisicao->isEmpty();
    sbConsultar->setEnabled(temLinhas);
    sbAprovar->setEnabled(temLinhas);
    // An empty list has no row to move to, so the rules are applied here to disable the buttons.
    if (!temLinhas) regrasDosBotoes();
}

// ---- rights and buttons ---------------------------------------------------------------

int TF_Requisicao_Novo::excluir_requisicao() const {
    // A closed query or a user without an employee row gives 0, which means no delete right.
    if (!Q_Funcionario->isActive() || Q_Funcionario->isEmpty()) return 0;
    return static_cast<int>(Q_Funcionario->fieldByName(QStringLiteral("EXCLUIR_REQUISICAO")).asInteger());
}

bool TF_Requisicao_Novo::permiteAlterarRequisicaoContabil() {
    if (!Q_Funcionario->isActive() || Q_Funcionario->isEmpty()) return false;
    return Q_Funcionario->fieldByName(QStringLiteral("PERMITE_ALTERAR_REQUISICAO")).asFloat() == 1;
}

// Needs both the employee's permission and a listed row already attended; for other rows it gives
// no right.
bool TF_Requisicao_Novo::permiteAlterarRequisicao() {
    if (!permiteAlterarRequisicaoContabil() || !Q_Requisicao->isActive() || Q_Requisicao->isEmpty()) return false;
    return Q_Requisicao->fieldByName(QStringLiteral("ATENDIDA")).asString() == QLatin1String(requisicao::kSim);
}

// Works out the buttons from the current row and the user's rights. Without a row, both situations
// are false and both buttons end up disabled.
void TF_Requisicao_Novo::regrasDosBotoes() {
    const bool temLinha = Q_Requisicao->isActive() && !Q_Requisicao->isEmpty();
    const QString atendida = temLinha ? Q_Requisicao->fieldByName(QStringLiteral("ATENDIDA")).asString() : QString();
    const bool criador =
        temLinha && Q_Requisicao->fieldByName(QStringLiteral("SOLICITANTE")).asString() == usuario_;
    const bool sim = atendida == QLatin1String(requisicao::kSim);
    const bool nao = atendida == QString::fromUtf8(requisicao::kNao);
    const int direito = excluir_requisicao();

    // A right of 1 enables the button even on an attended row, which B_ExcluiClick then refuses
    // with its message. Without it, only the requester's own row qualifies, and only while not
    // attended.
    const bool exclui = direito == 1 || (!sim && criador);
    // A delete refused by the user's program rights stays refused.
    B_Exclui->setEnabled(temLinha && exclui && !NO_Delete);
    // Four cases open a requisition: it is the user's own, it is not attended, it is attended and
    // the user has the delete right, or the alter permission covers it. Another user's attended
    // row with neither right stays closed.
    B_Altera->setEnabled(temLinha && (criador || nao || (direito == 1 && sim) || permiteAlterarRequisicao()));
    // The menu entries copy the buttons, so they must be set after them.
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
}
