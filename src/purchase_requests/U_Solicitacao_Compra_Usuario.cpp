#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"

#include <QCheckBox>
#include <QDateTime>

#include "database/U_Rotinas.h"
#include "framework/Legendas.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SpeedButton.h"
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/U_Solicitacao_Compra2_Novo_Legenda.h"
#include "purchase_requests/U_Solicitacao_Compra_Sql.h"
#include "purchase_requests/VerificaSolicitacao.h"

TF_Detalhe_Solicitacao_Compra_Usuario* F_Detalhe_Solicitacao_Compra_Usuario = nullptr;

namespace solicitacao {

CorSituacao corDaSituacao(const LinhaSituacao& l, bool baixadasVisivel) {
    // Process 0 is no process, as for the list's filter: an approved
    // request listed under "Aprovadas" is drawn in its colour.
    const bool semProcesso = l.numeroProcesso.isNull() || l.numeroProcesso.toDouble() == 0;
    if (baixadasVisivel && l.baixada) return CorSituacao::Baixada;
    if (l.aprovado == QLatin1String("N")) return CorSituacao::NaoAprovada;
    if (l.aprovado == QLatin1String("S") && semProcesso) return CorSituacao::Aprovada;
    if (l.aprovado == QLatin1String("P")) return CorSituacao::Aguardando;
    if (l.numeroProcesso.toDouble() > 0) return l.ordemCompra > 0 ? CorSituacao::Comprada : CorSituacao::EmCompra;
    return CorSituacao::Normal;
}

}  // namespace solicitacao

namespace {

QString sn(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); }

// A whole day as the period's bound (the statement adds the last day's
// 0.99999 itself).
void dataDoPeriodo(db::Query& q, const char* nome, const QDate& d) {
    db::Param& p = q.paramByName(QString::fromLatin1(nome));
    p.setDataType(db::FieldType::DateTime);
    if (d.isValid()) p.setAsDateTime(QDateTime(d, QTime(0, 0)));
    else p.clear();
}

}  // namespace

// ---- life ------------------------------------------------------------------

TF_Solicitacao_Compra_Usuario::~TF_Solicitacao_Compra_Usuario() = default;

void TF_Solicitacao_Compra_Usuario::FormCreate() {
    TF_EntryGrid5::FormCreate();
    // A top-level window of the application that edits this list's rows.
    detalhe_ = framework::CreateForm<TF_Detalhe_Solicitacao_Compra_Usuario>(this);
    F_Detalhe_Solicitacao_Compra_Usuario = detalhe_;
}

void TF_Solicitacao_Compra_Usuario::FormShow() {
    TF_EntryGrid5::FormShow();

    Q_Empresa->close();
    Q_Empresa->open();
    // The current company; one the user may not work in is not offered, and
    // the first company of the list is chosen instead.
    const double corrente = EmpresaCorrente();
    if (Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), corrente)) DBComboBoxEmpresa->setKeyValue(corrente);
    else if (!Q_Empresa->isEmpty()) DBComboBoxEmpresa->setKeyValue(Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());

    const QDate hoje = DataHoraDoServidor().date();
    edtDataInicial->setValue(hoje.addDays(-365));
    edtDataFinal->setValue(hoje);

    utiliza_baixa = ParametroConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toInt();
    ckbBaixadas->setVisible(utiliza_baixa == 1);
    ckbBaixadas->setEnabled(utiliza_baixa == 1);

    B_LocalizaClick();

    db::GridColumn empenho = cxGridPrincipalDBTV->column(kColunaEmpenho);
    empenho.caption = legenda::em(
        legenda::empenhoOuConta(ParametroConfig(QStringLiteral("plano_contas_unificado")).toDouble() == 1),
        siLang_Solicitacao_Compra_Usuario->language());
    cxGridPrincipalDBTV->setColumn(kColunaEmpenho, empenho);
}

void TF_Solicitacao_Compra_Usuario::FormDestroy() {
    TF_EntryGrid5::FormDestroy();
    if (!detalhe_) return;
    TF_Detalhe_Solicitacao_Compra_Usuario* detalhe = detalhe_;
    detalhe_ = nullptr;
    if (F_Detalhe_Solicitacao_Compra_Usuario == detalhe) F_Detalhe_Solicitacao_Compra_Usuario = nullptr;
    detalhe->Free();
}

// ---- list --------------------------------------------------------------------

double TF_Solicitacao_Compra_Usuario::empresaEscolhida() const {
    const QVariant k = DBComboBoxEmpresa->keyValue();
    return k.isNull() ? 0 : k.toDouble();
}

void TF_Solicitacao_Compra_Usuario::B_LocalizaClick() {
    TF_EntryGrid5::B_LocalizaClick();
    // A date left empty or mistyped would list nothing without a word; the
    // list stays as it was.
    for (ui::DateEdit* data : {edtDataInicial, edtDataFinal})
        if (!data->value().isValid())
            throw ui::Refusal(ui::MsgKind::Warning, ui::MessageDialogs::defaultCaption(ui::MsgKind::Warning),
                              QStringLiteral("Informe uma data válida para o período."), data);
    MainTable->close();
    atribuiParametros();
    MainTable->open();
}

void TF_Solicitacao_Compra_Usuario::atribuiParametros() {
    db::Query& q = *MainTable;
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresaEscolhida());
    q.paramByName(QStringLiteral("AGUARDANDO")).setAsString(sn(ckbAguardandoAprovacao));
    q.paramByName(QStringLiteral("APROVADA")).setAsString(sn(ckbAprovadas));
    q.paramByName(QStringLiteral("NAO_APROVADA")).setAsString(sn(ckbNaoAprovado));
    q.paramByName(QStringLiteral("EM_COMPRA")).setAsString(sn(ckbEmCompra));
    q.paramByName(QStringLiteral("COMPRADA")).setAsString(sn(ckbCompradas));
    // A hidden box lists nothing, whatever it was left at.
    q.paramByName(QStringLiteral("BAIXADA"))
        .setAsString(!ckbBaixadas->isHidden() && ckbBaixadas->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    q.paramByName(QStringLiteral("UTILIZA_BAIXA")).setAsInteger(utiliza_baixa == 1 ? 1 : 0);
    dataDoPeriodo(q, "DATA_INICIAL", edtDataInicial->value());
    dataDoPeriodo(q, "DATA_FINAL", edtDataFinal->value());
}

void TF_Solicitacao_Compra_Usuario::DBComboBoxEmpresaCloseUp() {
    MainTable->close();
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresaEscolhida());
    MainTable->open();
}

QColor TF_Solicitacao_Compra_Usuario::corDe(solicitacao::CorSituacao s) const {
    using solicitacao::CorSituacao;
    switch (s) {
    case CorSituacao::Aguardando: return QColor(0x80, 0x00, 0x80);   // purple
    case CorSituacao::Aprovada: return QColor(0x00, 0x80, 0x00);     // green
    case CorSituacao::NaoAprovada: return QColor(0xFF, 0x00, 0x00);  // red
    case CorSituacao::EmCompra: return QColor(0x00, 0x00, 0xFF);     // blue
    case CorSituacao::Comprada: return palette().color(QPalette::WindowText);
    case CorSituacao::Baixada: return QColor(0x80, 0x80, 0x80);      // gray
    case CorSituacao::Normal: break;
    }
    return {};
}

ui::GridCellColors TF_Solicitacao_Compra_Usuario::corDaLinha(const ui::GridCell& c) const {
    ui::GridCellColors cores;
    if (c.selected) return cores;
    auto valor = [this](const char* campo) {
        const db::Field* f = MainTable->findField(QString::fromLatin1(campo));
        return f ? f->value() : QVariant();
    };
    solicitacao::LinhaSituacao linha;
    linha.baixada = !valor("DATA_BAIXA").isNull();
    linha.aprovado = valor("APROVADO").toString();
    linha.numeroProcesso = valor("NUMERO_PROCESSO");
    linha.ordemCompra = valor("ORDEM_COMPRA").toDouble();
    cores.foreground = corDe(solicitacao::corDaSituacao(linha, !ckbBaixadas->isHidden()));
    return cores;
}

// ---- new, alter, delete, print, legend ------------------------------------------

void TF_Solicitacao_Compra_Usuario::B_NovoClick() {
    if (!detalhe_) return;
    detalhe_->NovoRegistro(MainTable);
    mostraGravada();
}

void TF_Solicitacao_Compra_Usuario::B_AlteraClick() {
    TF_EntryGrid5::B_AlteraClick();
    if (!detalhe_ || !MainTable->isActive() || MainTable->isEmpty()) return;
    detalhe_->AlteraRegistro(MainTable);
    mostraGravada();
}

void TF_Solicitacao_Compra_Usuario::B_ExcluiClick() {
    TF_EntryGrid5::B_ExcluiClick();
    if (!detalhe_) return;
    detalhe_->ExcluiRegistro(MainTable);
}

void TF_Solicitacao_Compra_Usuario::mostraGravada() {
    // The row as the database holds it (names from the view, the approval
    // state the save set), unless a save is still pending.
    if (!MainTable->isActive() || MainTable->isEmpty() || MainTable->updatesPending() ||
        MainTable->state() != db::DataSetState::Browse)
        return;
    const QVariant ano = MainTable->fieldByName(QStringLiteral("ANO_SOLICITACAO")).value();
    const QVariant numero = MainTable->fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).value();
    MainTable->close();
    MainTable->open();
    MainTable->locate({QStringLiteral("ANO_SOLICITACAO"), QStringLiteral("NUMERO_SOLICITACAO")}, {ano, numero});
}

void TF_Solicitacao_Compra_Usuario::cxGridPrincipalDBTVDblClick() {
    if (B_Altera->isEnabled()) B_AlteraClick();
}

void TF_Solicitacao_Compra_Usuario::B_PrintClick() {
    cxGridTV = cxGridPrincipalDBTV;
    TF_EntryGrid5::B_PrintClick();
}

void TF_Solicitacao_Compra_Usuario::b_legendaClick() {
    auto* legenda = framework::CreateForm<TF_Solicitacao_Compra2_Novo_Legenda>(this);
    struct Libera {
        TF_Solicitacao_Compra2_Novo_Legenda* w;
        ~Libera() { w->Free(); }
    } libera{legenda};
    ui::ModalRunner::exec(legenda);
}

// ---- rules of the requests ----------------------------------------------------------

bool TF_Solicitacao_Compra_Usuario::Material_Bloqueado(const QVariant& codigo_material) {
    return solicitacao::materialBloqueado(codigo_material);
}

void TF_Solicitacao_Compra_Usuario::MainTableAfterInsert() {
    // The company chosen in the list; none chosen (also when the window only
    // serves a request raised from a requisition item) or "<Todos>" gives
    // the connection's current company.
    solicitacao::ContextoNova contexto;
    contexto.empresaDaLista = empresaEscolhida();
    contexto.usuario = UsuarioDoBanco();
    solicitacao::preencheSolicitacaoNova(*MainTable, contexto);
}

void TF_Solicitacao_Compra_Usuario::MainTableBeforePost() {
    if (detalhe_) {
        solicitacao::verificaSolicitacao(*MainTable, detalhe_->contextoVerificacao());
        return;
    }
    // Without the detail window (never in use: it lives as long as this
    // window) the flags come from the configuration and no field is focused.
    solicitacao::ContextoSolicitacao contexto;
    contexto.utilizaBaixa = ParametroConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toDouble() == 1;
    contexto.planoContasUnificado = ParametroConfig(QStringLiteral("plano_contas_unificado")).toDouble() == 1;
    contexto.usuario = UsuarioDoBanco();
    solicitacao::verificaSolicitacao(*MainTable, contexto);
}

void TF_Solicitacao_Compra_Usuario::MainTableBeforeDelete() {
    // Runs inside the transaction that deletes the request, so the files and
    // the request go, or stay, together.
    db::Query anexos;
    anexos.setDatabaseName(QStringLiteral("Data_Base"));
    anexos.setSql(solicitacao::sql::kExcluiAnexos);
    anexos.paramByName(QStringLiteral("ano_solicitacao"))
        .setValue(MainTable->fieldByName(QStringLiteral("ANO_SOLICITACAO")).value());
    anexos.paramByName(QStringLiteral("numero_solicitacao"))
        .setValue(MainTable->fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).value());
    anexos.execSql();
}
