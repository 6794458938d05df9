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
#include "platform/ui/HourGlass.h"
#include "platform/ui/LocalClock.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/U_Login_Confirmacao.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "requisitions/U_Requisicao_Registros.h"

TF_Requisicao_Novo* F_Requisicao_Novo = nullptr;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// Every box of this window is titled "Atenção".
void mensagem(ui::MsgKind tipo, const QString& texto) {
    ui::MessageDialogs::show(tipo, kAtencao, texto, ui::MsgButton::Ok);
}

// Shows the message and ends the operation silently.
[[noreturn]] void recusa(ui::MsgKind tipo, const QString& texto) {
    mensagem(tipo, texto);
    throw db::Abort();
}

// A short-lived query on the module's database with its parameters bound by
// name, in order.
std::unique_ptr<db::Query> abre(const QStringList& sql, const QList<QPair<QString, QVariant>>& parametros = {}) {
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->setSql(sql);
    for (const auto& [nome, valor] : parametros) q->paramByName(nome).setValue(valor);
    q->open();
    return q;
}

// A number as the movement type edit shows it ("3", not "3.0").
QString textoDoCodigo(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(d, 'g', 15) : v.toString().trimmed();
}

bool vazio(const db::Field* f) { return !f || f->isNull() || f->asString().trimmed().isEmpty(); }

void limpa(db::Query& q, const char* campo) {
    if (db::Field* f = q.findField(QString::fromUtf8(campo))) f->clear();
}

}  // namespace

// ---- life ------------------------------------------------------------------

TF_Requisicao_Novo::~TF_Requisicao_Novo() {
    if (F_Requisicao_Novo == this) F_Requisicao_Novo = nullptr;
}

void TF_Requisicao_Novo::FormCreate() {
    TF_EntryGrid2::FormCreate();
    F_Requisicao_Novo_Detalhe = framework::CreateForm<TF_Requisicao_Novo_Detalhe>(this);
    executa_show = true;
    MainTable = Q_Requisicao;

    // The first opening: the material list with the situation of the boxes;
    // the company and period come with the first showing.
    Q_Requisicao->close();
    Q_Requisicao->setSql(Q_Requisicoes_Materiais->sql());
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
    auto usuario = abre({QStringLiteral("select user from dual")});
    usuario_ = usuario->field(0).asString();
}

void TF_Requisicao_Novo::FormShow() {
    TF_EntryGrid2::FormShow();
    if (!executa_show) return;

    const QDate hoje = DataHoraDoServidor().date();
    DataInicialEd->setValue(hoje.addDays(-60));
    DataFinalEd->setValue(hoje);

    Q_Empresa->close();
    Q_Empresa->open();
    const double corrente = EmpresaCorrente();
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
    if (!funcionarios) rbReqMat->setChecked(true);

    atribuiFiltrosEAbre(0);

    auto gatilhos = abre({QStringLiteral("SELECT /*PRG# 2054*/ COUNT(*) FROM ALL_TRIGGERS"),
                          QStringLiteral(" WHERE OWNER = 'ORBEX_MAT' AND TABLE_NAME = 'REQUISICAO'"),
                          QStringLiteral("   AND TRIGGER_NAME LIKE 'WF$%' AND STATUS = 'ENABLED'")});
    sbAprovar->setVisible(gatilhos->field(0).asFloat() == 0);

    mostraCancelamento();
}

void TF_Requisicao_Novo::FormClose() {
    Q_Requisicao->close();
    Q_Username->close();
}

void TF_Requisicao_Novo::closeEvent(QCloseEvent* e) {
    ui::guarded([this] { FormClose(); });
    TF_EntryGrid2::closeEvent(e);
}

void TF_Requisicao_Novo::FormDestroy() {
    TF_EntryGrid2::FormDestroy();
    if (F_Requisicao_Novo_Detalhe) {
        TF_Requisicao_Novo_Detalhe* detalhe = F_Requisicao_Novo_Detalhe;
        F_Requisicao_Novo_Detalhe = nullptr;
        detalhe->Free();
    }
    if (F_Requisicao_Novo == this) F_Requisicao_Novo = nullptr;
}

// ---- list -------------------------------------------------------------------

bool TF_Requisicao_Novo::listaFuncionarios() const {
    return !rbReqMatFunc->isHidden() && rbReqMatFunc->isChecked();
}

double TF_Requisicao_Novo::empresaEscolhida() const {
    const QVariant k = Combo_Empresa->keyValue();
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
        Q_Requisicao->paramByName(QStringLiteral("ATENDIDA")).setAsInteger(3);
        Q_Requisicao->paramByName(QStringLiteral("CANCELADA")).setAsInteger(0);
        Q_Requisicao->paramByName(QStringLiteral("EXPIRADA")).setAsInteger(0);
        Q_Requisicao->open();
        return;
    }
    // Only "Canceladas" and/or "Expiradas": no attended or not-attended rows.
    atribuiFiltrosEAbre(!nao && !sim ? -1 : requisicao::parametroAtendida(nao, sim));
}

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
    DBGrid1->setColumnVisible(kColunaFuncionario, funcionarios);

    Q_Requisicao->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresaEscolhida());
    Q_Requisicao->paramByName(QStringLiteral("ATENDIDA")).setAsInteger(atendida);
    Q_Requisicao->paramByName(QStringLiteral("CANCELADA")).setAsInteger(CheckCanceladas->isChecked() ? 1 : 0);
    Q_Requisicao->paramByName(QStringLiteral("EXPIRADA")).setAsInteger(CheckExpiradas->isChecked() ? 1 : 0);
    auto data = [this](const char* nome, const QDate& d) {
        db::Param& p = Q_Requisicao->paramByName(QString::fromLatin1(nome));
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
    F_PesquisaGlobal->Query->setSql(
        {QStringLiteral("SELECT /*PRG# 2054*/ T.CODIGO_TIPO_MOVIMENTACAO \"Código\","),
         QStringLiteral("       T.DESCRICAO \"Descrição\", T.ESPECIE_RELACIONADA \"Espécie\""),
         QStringLiteral("  FROM ORBEX_MAT.TIPO_MOVIMENTACAO T"),
         QStringLiteral("  JOIN ORBEX_MAT.ESPECIE E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE"),
         QStringLiteral(" WHERE UPPER(T.DESCRICAO) LIKE :WordSearch"),
         QStringLiteral(" ORDER BY T.CODIGO_TIPO_MOVIMENTACAO")});
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open();
    if (codigo.isNull()) return;
    edtTipoMovimentacao->setText(textoDoCodigo(codigo));
    edtTipoMovimentacaoExit();
}

void TF_Requisicao_Novo::edtTipoMovimentacaoExit() {
    QString codigo = edtTipoMovimentacao->text().trimmed();
    if (codigo.isEmpty()) codigo = QStringLiteral("0");
    if (codigo != edtTipoMovimentacao->text()) edtTipoMovimentacao->setText(codigo);
    if (codigo == QLatin1String("0")) {
        lbltipomov->setText(QStringLiteral("<Todos>"));
        return;
    }
    const QVariant descricao = BuscaCampo(QStringLiteral("orbex_mat.tipo_movimentacao"), QStringLiteral("descricao"),
                                          QStringLiteral("codigo_tipo_movimentacao"), QString(), codigo);
    lbltipomov->setText(descricao.isNull() ? QString() : descricao.toString());
}

// ---- new, alter -----------------------------------------------------------------

void TF_Requisicao_Novo::B_NovoClick() {
    if (!F_Requisicao_Novo_Detalhe) return;
    novos_.clear();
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
    for (auto it = novos_.crbegin(); it != novos_.crend(); ++it) {
        auto gravada = abre({QStringLiteral("SELECT 1 FROM ORBEX_MAT.REQUISICAO"),
                             QStringLiteral(" WHERE ANO_REQUISICAO = :ano AND NUMERO_REQUISICAO = :numero")},
                            {{QStringLiteral("ano"), it->first}, {QStringLiteral("numero"), it->second}});
        if (gravada->isEmpty()) continue;
        reabreEm(it->first, it->second);
        break;
    }
}

void TF_Requisicao_Novo::reabreEm(double ano, double numero) {
    Q_Requisicao->close();
    Q_Requisicao->open();
    Q_Requisicao->locate({QStringLiteral("ANO_REQUISICAO"), QStringLiteral("NUMERO_REQUISICAO")}, {ano, numero});
}

void TF_Requisicao_Novo::B_AlteraClick() {
    TF_EntryGrid2::B_AlteraClick();
    if (!F_Requisicao_Novo_Detalhe || !Q_Requisicao->isActive() || Q_Requisicao->isEmpty()) return;
    TF_Requisicao_Novo_Detalhe* detalhe = F_Requisicao_Novo_Detalhe;

    auto situacao = abre({QStringLiteral("SELECT ATENDIDA FROM orbex_mat.requisicao"),
                          QStringLiteral(" WHERE codigo_empresa = :empresa AND ano_requisicao = :ano"),
                          QStringLiteral("   AND numero_requisicao = :requisicao")},
                         {{QStringLiteral("empresa"), empresaEscolhida()},
                          {QStringLiteral("ano"), Q_Requisicao->fieldByName(QStringLiteral("ANO_REQUISICAO")).value()},
                          {QStringLiteral("requisicao"),
                           Q_Requisicao->fieldByName(QStringLiteral("NUMERO_REQUISICAO")).value()}});
    const bool atendida = !situacao->isEmpty() && situacao->field(0).asFloat() == 1;

    if (!atendida) {
        AtivaControles(detalhe, true);
        // The date of an existing requisition does not change.
        if (detalhe->DBDateEdit1) detalhe->DBDateEdit1->setEnabled(false);
        detalhe->AlteraRegistro(Q_Requisicao);
        return;
    }
    if (excluir_requisicao() != 0 || permiteAlterarRequisicao()) {
        // Read-only view: only print, leave and the item delete button.
        AtivaControles(detalhe, false);
        for (ui::SpeedButton* b : {detalhe->B_Print, detalhe->B_Sair, detalhe->SpeedButton5})
            if (b) b->setEnabled(true);
        detalhe->AlteraRegistro(Q_Requisicao);
    } else {
        mensagem(ui::MsgKind::Information, QStringLiteral("Requisição já foi atendida!"));
    }
    localiza();
}

void TF_Requisicao_Novo::DBGrid1DblClick() {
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

    auto itens = abre({QStringLiteral("SELECT /*PRG# 2054*/ COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO I"),
                       QStringLiteral("  JOIN ORBEX_MAT.REQUISICAO R ON R.ANO_REQUISICAO = I.ANO_REQUISICAO"),
                       QStringLiteral("   AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"),
                       QStringLiteral(" WHERE I.ANO_REQUISICAO = :ano AND I.NUMERO_REQUISICAO = :numero")},
                      {{QStringLiteral("ano"), Q_Requisicao->fieldByName(QStringLiteral("ANO_REQUISICAO")).value()},
                       {QStringLiteral("numero"),
                        Q_Requisicao->fieldByName(QStringLiteral("NUMERO_REQUISICAO")).value()}});
    if (itens->field(0).asFloat() > 0)
        recusa(ui::MsgKind::Error,
               QStringLiteral("Operação não Permitida! Para Prosseguir Exclua os itens lançados nesta Requisição."));

    if (ui::MessageDialogs::show(ui::MsgKind::Confirmation, kAtencao, QStringLiteral("Deseja excluir o registro?"),
                                 ui::MsgButton::Yes | ui::MsgButton::No) != ui::MsgButton::Yes)
        return;
    if (Q_Requisicao->isEmpty()) return;

    if (!confirmaUsuario()) return;

    // Without the delete right only the user's own requisitions and those of
    // his subordinates may go.
    if (excluir_requisicao() == 0 && !pertenceAoUsuarioOuSubordinado()) return;

    excluiLinhaAtual();
    Q_Requisicao->close();
    Q_Requisicao->open();
}

void TF_Requisicao_Novo::excluiLinhaAtual() {
    Q_Requisicao->database().runInTransaction(
        [this] {
            Q_Requisicao->remove();
            Q_Requisicao->applyUpdates();
        },
        [this] {
            if (Q_Requisicao->updatesPending()) Q_Requisicao->cancelUpdates();
        });
    Q_Requisicao->commitUpdates();
}

bool TF_Requisicao_Novo::atendidaGravada() {
    auto gravada = abre({QStringLiteral("SELECT NVL(ATENDIDA,0) ATENDIDA, DATA_CANCELAMENTO FROM ORBEX_MAT.REQUISICAO"),
                         QStringLiteral(" WHERE ANO_REQUISICAO = :ano AND NUMERO_REQUISICAO = :numero")},
                        {{QStringLiteral("ano"), Q_Requisicao->fieldByName(QStringLiteral("ANO_REQUISICAO")).oldValue()},
                         {QStringLiteral("numero"),
                          Q_Requisicao->fieldByName(QStringLiteral("NUMERO_REQUISICAO")).oldValue()}});
    return !gravada->isEmpty() && gravada->field(0).asFloat() == 1 &&
           (listaFuncionarios() || gravada->field(1).isNull());
}

void TF_Requisicao_Novo::Q_RequisicaoBeforeDelete() {
    // An attended requisition is never deleted, whichever window deletes it.
    const QString atendida = Q_Requisicao->fieldByName(QStringLiteral("ATENDIDA")).asString();
    if (atendida == QLatin1String(requisicao::kSim) || atendidaGravada()) throw db::Abort();
    if (excluir_requisicao() != 0) return;
    const QString solicitante = Q_Requisicao->fieldByName(QStringLiteral("SOLICITANTE")).asString();
    if (solicitante == usuario_) return;
    if (!usuarioOuSuperiorDe(solicitante)) throw db::Abort();
}

bool TF_Requisicao_Novo::usuarioOuSuperiorDe(const QString& solicitante) {
    Q_Username->close();
    Q_Username->paramByName(QStringLiteral("username")).setAsString(usuario_);
    Q_Username->open();
    for (int i = 0; i < Q_Username->recordCount(); ++i) {
        auto linha = Q_Username->viewRow(i);
        if (Q_Username->field(0).asString() == solicitante) return true;
    }
    return false;
}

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
    if (ParametroConfig(QStringLiteral("UTILIZA_REQUISICAO")).toDouble() != 1) return true;
    struct Libera {
        void operator()(TF_Login_Confirmacao* d) const { d->Free(); }
    };
    std::unique_ptr<TF_Login_Confirmacao, Libera> dialogo(framework::CreateForm<TF_Login_Confirmacao>());
    ui::ModalRunner::exec(dialogo.get());
    return dialogo->conectou;
}

// ---- approve, consult ---------------------------------------------------------------

void TF_Requisicao_Novo::sbAprovarClick() {
    if (!Q_Requisicao->isActive() || Q_Requisicao->isEmpty()) return;
    if (!confirmaUsuario()) return;
    if (!pertenceAoUsuarioOuSubordinado()) return;
    AbreAprovacao(false, UsuarioDoBanco().trimmed().toUpper());
}

void TF_Requisicao_Novo::sbConsultarClick() {
    if (!Q_Requisicao->isActive() || Q_Requisicao->isEmpty()) return;
    AbreAprovacao(true, UsuarioDoBanco().trimmed().toUpper());
}

void TF_Requisicao_Novo::AbreAprovacao(bool, const QString&) {}

// ---- filter, print, sort --------------------------------------------------------------

void TF_Requisicao_Novo::B_FiltroClick() {
    // From now on showing the window keeps the user's filters.
    executa_show = false;
    FormShow();
    TF_EntryGrid2::B_FiltroClick();
}

void TF_Requisicao_Novo::B_PrintClick() {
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
    q.fieldByName(QStringLiteral("TIPO_REQUISICAO"))
        .setAsString(QString::fromLatin1(listaFuncionarios() ? requisicao::kTipoFuncionarios : requisicao::kTipoMateriais));
    novos_.append({double(hoje.year()), numero});

    // Default movement type: the user's preference, else the company's.
    QVariant tipo;
    try {
        auto preferencia = abre({QStringLiteral(" Select TIPO_MOV_REQUISICAO_DEFAULT from orbex.usuario_preferencias t,"
                                                " orbex_rh.funcionario f WHERE f.id_entidade = t.id_entidade AND"
                                                " f.username = TRIM(USER) ")});
        if (!preferencia->isEmpty()) tipo = preferencia->field(0).value();
    } catch (...) {
        // Without a readable preference the company's default applies.
        tipo = QVariant();
    }
    if (tipo.isNull() || tipo.toDouble() == 0) {
        double empresa = empresaEscolhida();
        if (empresa == 0) empresa = EmpresaCorrente();
        tipo = BuscaCampo(QStringLiteral("ORBEX_MAT.PARAMETRO_MATERIAIS"), QStringLiteral("requisicao_saida"),
                          QStringLiteral("CODIGO_EMPRESA"), QString(), empresa);
    }
    if (!tipo.isNull() && tipo.toDouble() != 0) {
        q.fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setValue(tipo.toDouble());
        auto dados = abre({QStringLiteral("SELECT DESCRICAO, REQUER_OBJETO_CUSTO FROM ORBEX_MAT.TIPO_MOVIMENTACAO"),
                           QStringLiteral(" WHERE CODIGO_TIPO_MOVIMENTACAO = :tipo")},
                          {{QStringLiteral("tipo"), tipo.toDouble()}});
        if (!dados->isEmpty()) {
            if (db::Field* f = q.findField(QStringLiteral("DESCRICAO_TIPO_MOVIMENTACAO")))
                f->setValue(dados->field(0).value());
            if (db::Field* f = q.findField(QStringLiteral("REQUER_OBJETO_CUSTO"))) f->setValue(dados->field(1).value());
        }
    }
    const double empresa = empresaEscolhida();
    if (empresa != 0) q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa);
}

void TF_Requisicao_Novo::Q_RequisicaoBeforePost() {
    db::Query& q = *Q_Requisicao;
    const bool inserindo = q.state() == db::DataSetState::Insert;
    auto campo = [&q](const char* nome) -> db::Field& { return q.fieldByName(QString::fromLatin1(nome)); };

    // The destination warehouse of a requisition with items stays.
    if (!inserindo) {
        db::Field& destino = campo("CODIGO_ALMOXARIFADO_DESTINO");
        if (!db::sameValue(destino.value(), destino.oldValue())) {
            auto itens = abre({QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO"),
                               QStringLiteral(" WHERE ano_requisicao = :ano AND numero_requisicao = :numero")},
                              {{QStringLiteral("ano"), campo("ANO_REQUISICAO").oldValue()},
                               {QStringLiteral("numero"), campo("NUMERO_REQUISICAO").oldValue()}});
            if (itens->field(0).asFloat() > 0)
                recusa(ui::MsgKind::Warning,
                       QStringLiteral("O Almoxarifado destino não pode ser modificado, pois existem itens nesta "
                                      "Requisição.\rPara alterar o Almoxarifado Destino é necessário excluir os Itens"));
        }
    }

    // The kind follows the list.
    campo("TIPO_REQUISICAO")
        .setAsString(QString::fromLatin1(listaFuncionarios() ? requisicao::kTipoFuncionarios : requisicao::kTipoMateriais));

    // The movement type as stored (the row's display columns may lag behind
    // a code just typed).
    auto tipo = abre({QStringLiteral("SELECT CODIGO_TIPO_MOVIMENTACAO, OPERACAO, CLASSIFICACAO,"),
                      QStringLiteral("       INFORMAR_DOCUMENTO_INTEGRACAO, INFORMAR_ORDEM_SERVICO, ORDEM_SERVICO"),
                      QStringLiteral("  FROM ORBEX_MAT.TIPO_MOVIMENTACAO"),
                      QStringLiteral(" WHERE CODIGO_TIPO_MOVIMENTACAO = :tipo")},
                     {{QStringLiteral("tipo"), campo("CODIGO_TIPO_MOVIMENTACAO").value()}});
    const bool tipoExiste = !campo("CODIGO_TIPO_MOVIMENTACAO").isNull() && !tipo->isEmpty();
    auto doTipo = [&](const char* nome) { return tipoExiste ? tipo->fieldByName(QString::fromLatin1(nome)).asString() : QString(); };

    // A transfer needs two different warehouses.
    const QString classificacao = tipoExiste ? doTipo("CLASSIFICACAO")
                                  : q.findField(QStringLiteral("CLASSIFICACAO"))
                                      ? campo("CLASSIFICACAO").asString()
                                      : QString();
    if (classificacao == QLatin1String("T")) {
        db::Field& origem = campo("CODIGO_ALMOXARIFADO_ORIGEM");
        db::Field& destino = campo("CODIGO_ALMOXARIFADO_DESTINO");
        const QString texto = QStringLiteral(
            "Para Requisições com o Tipo de Movimentação Configurado como Transferência é Obrigatório Informar o "
            "%1.\r Por favor verifique!");
        if (vazio(&origem)) recusa(ui::MsgKind::Warning, texto.arg(QStringLiteral("Almoxarifado Origem")));
        if (vazio(&destino)) recusa(ui::MsgKind::Warning, texto.arg(QStringLiteral("Almoxarifado Destino")));
        if (db::sameValue(origem.value(), destino.value()))
            recusa(ui::MsgKind::Warning,
                   QStringLiteral("O Almoxarifado origem não pode ser o mesmo do Almoxaridado destino.\r Por favor "
                                  "verifique!"));
    }

    // A new requisition is for its creator unless said otherwise.
    if (inserindo) {
        db::Field& funcionario = campo("CODIGO_FUNCIONARIO");
        if (funcionario.isNull() || funcionario.asFloat() == 0) {
            const QVariant codigo = BuscaCampo(QStringLiteral("ORBEX_RH.FUNCIONARIO"), QStringLiteral("CODIGO_FUNCIONARIO"),
                                               QStringLiteral("USERNAME"), QString(), usuario_);
            funcionario.setValue(codigo.isNull() ? QVariant() : QVariant(codigo.toDouble()));
        }
    }

    // The company of the list.
    campo("CODIGO_EMPRESA").setAsFloat(empresaEscolhida());

    // An output requisition or transfer, with its integration document.
    if (!tipoExiste) recusa(ui::MsgKind::Error, QStringLiteral("Tipo Movimentação não cadastrada ! "));
    if (doTipo("OPERACAO") != QLatin1String("S"))
        recusa(ui::MsgKind::Error,
               QStringLiteral("ATENÇÃO: Deve ser informada um tipo de movimentação de operação = \"Saída\" ! "));
    if (classificacao != QLatin1String("R") && classificacao != QLatin1String("T"))
        recusa(ui::MsgKind::Error, QStringLiteral("ATENÇÃO: Deve ser informada um tipo de movimentação com "
                                                  "classificação = \"Requisição\" ou \"Transferência\" ! "));
    if (tipo->fieldByName(QStringLiteral("INFORMAR_DOCUMENTO_INTEGRACAO")).asFloat() == 1) {
        if (vazio(&campo("DOCUMENTO_INTEGRACAO")))
            recusa(ui::MsgKind::Error, QStringLiteral("ATENÇÃO: Deve ser informado o Documento Integração! "));
    } else {
        campo("DOCUMENTO_INTEGRACAO").clear();
    }

    // The service order the movement type asks for.
    if (tipo->fieldByName(QStringLiteral("INFORMAR_ORDEM_SERVICO")).asFloat() != 1) {
        campo("SEQUENCIAL_ORDEM_SERVICO").clear();
        limpa(q, "DESC_OS_MANUTENCAO_INDUSTRIAL");
        limpa(q, "DESC_OS_FROTAS");
    } else {
        if (doTipo("ORDEM_SERVICO") == QLatin1String("I")) {
            const db::Field* numeroOs = q.findField(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL"));
            auto ordem = abre({QStringLiteral("SELECT SEQUENCIAL_ORDEM_SERVICO FROM ORBEX_MAN.ORDEM_SERVICO"),
                               QStringLiteral(" WHERE NUMERO_ORDEM_SERVICO = :numero AND CODIGO_EMPRESA = :empresa")},
                              {{QStringLiteral("numero"), numeroOs ? numeroOs->value() : QVariant()},
                               {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").value()}});
            if (!ordem->isEmpty() && !ordem->field(0).isNull()) {
                campo("SEQUENCIAL_ORDEM_SERVICO").setValue(ordem->field(0).value());
            } else {
                campo("SEQUENCIAL_ORDEM_SERVICO").clear();
                limpa(q, "DESC_OS_MANUTENCAO_INDUSTRIAL");
            }
        }
        if (campo("SEQUENCIAL_ORDEM_SERVICO").isNull())
            recusa(ui::MsgKind::Warning,
                   QStringLiteral("Atenção!\rOrdem de Serviço não Informada!\rInforme a Ordem de Serviço, ou escolha "
                                  "uma Movimentação que não exija esta informação!"));
    }

    // The industrial order the detail window asks for.
    TF_Requisicao_Novo_Detalhe* detalhe = F_Requisicao_Novo_Detalhe;
    if (detalhe && detalhe->PnlOrdemServicoManutencaoIndustrial &&
        detalhe->PnlOrdemServicoManutencaoIndustrial->isVisibleTo(detalhe)) {
        const db::Field* numeroOs = q.findField(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL"));
        if (!numeroOs || numeroOs->isNull() || numeroOs->asFloat() == 0) {
            mensagem(ui::MsgKind::Warning,
                     QStringLiteral("É necessário informar a Ordem de Serviço de Manutenção Industrial!"));
            if (ui::DBEdit* e = detalhe->DBEdit4; e && !e->hasFocus() && e->isEnabled() && e->isVisible()) e->setFocus();
            throw db::Abort();
        }
        // The order of the requisition's own company.
        auto ordem = abre({QStringLiteral("SELECT SEQUENCIAL_ORDEM_SERVICO FROM ORBEX_MAN.ORDEM_SERVICO"),
                           QStringLiteral(" WHERE NUMERO_ORDEM_SERVICO = :numero AND CODIGO_EMPRESA = :empresa")},
                          {{QStringLiteral("numero"), numeroOs->value()},
                           {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").value()}});
        campo("SEQUENCIAL_ORDEM_SERVICO").setValue(ordem->isEmpty() ? QVariant() : ordem->field(0).value());
    }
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
    if (!temLinhas) regrasDosBotoes();
}

// ---- rights and buttons ---------------------------------------------------------------

int TF_Requisicao_Novo::excluir_requisicao() const {
    if (!Q_Funcionario->isActive() || Q_Funcionario->isEmpty()) return 0;
    return static_cast<int>(Q_Funcionario->fieldByName(QStringLiteral("EXCLUIR_REQUISICAO")).asInteger());
}

bool TF_Requisicao_Novo::permiteAlterarRequisicaoContabil() {
    if (!Q_Funcionario->isActive() || Q_Funcionario->isEmpty()) return false;
    return Q_Funcionario->fieldByName(QStringLiteral("PERMITE_ALTERAR_REQUISICAO")).asFloat() == 1;
}

bool TF_Requisicao_Novo::permiteAlterarRequisicao() {
    if (!permiteAlterarRequisicaoContabil() || !Q_Requisicao->isActive() || Q_Requisicao->isEmpty()) return false;
    return Q_Requisicao->fieldByName(QStringLiteral("ATENDIDA")).asString() == QLatin1String(requisicao::kSim);
}

void TF_Requisicao_Novo::regrasDosBotoes() {
    const bool temLinha = Q_Requisicao->isActive() && !Q_Requisicao->isEmpty();
    const QString atendida = temLinha ? Q_Requisicao->fieldByName(QStringLiteral("ATENDIDA")).asString() : QString();
    const bool criador =
        temLinha && Q_Requisicao->fieldByName(QStringLiteral("SOLICITANTE")).asString() == usuario_;
    const bool sim = atendida == QLatin1String(requisicao::kSim);
    const bool nao = atendida == QString::fromUtf8(requisicao::kNao);
    const int direito = excluir_requisicao();

    const bool exclui = direito == 1 || (!sim && criador);
    // A delete refused by the user's program rights stays refused.
    B_Exclui->setEnabled(temLinha && exclui && !NO_Delete);
    B_Altera->setEnabled(temLinha && (criador || nao || (direito == 1 && sim) || permiteAlterarRequisicao()));
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
}
