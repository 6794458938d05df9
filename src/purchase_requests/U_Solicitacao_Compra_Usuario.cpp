#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"

#include <QCheckBox>
#include <QDateTime>
#include <cmath>

#include "database/U_Rotinas.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/LocalClock.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SpeedButton.h"
#include "purchase_requests/U_Solicitacao_Compra2_Novo_Legenda.h"
#include "purchase_requests/U_Solicitacao_Compra_Sql.h"

TF_Detalhe_Solicitacao_Compra_Usuario* F_Detalhe_Solicitacao_Compra_Usuario = nullptr;

namespace solicitacao {

CorSituacao corDaSituacao(const LinhaSituacao& l, bool baixadasVisivel) {
    if (baixadasVisivel && l.baixada) return CorSituacao::Baixada;
    if (l.aprovado == QLatin1String("N")) return CorSituacao::NaoAprovada;
    if (l.aprovado == QLatin1String("S") && l.numeroProcesso.isNull()) return CorSituacao::Aprovada;
    if (l.aprovado == QLatin1String("P")) return CorSituacao::Aguardando;
    if (!l.numeroProcesso.isNull() && l.numeroProcesso.toDouble() > 0)
        return l.ordemCompra > 0 ? CorSituacao::Comprada : CorSituacao::EmCompra;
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
}

void TF_Solicitacao_Compra_Usuario::FormShow() {
    TF_EntryGrid5::FormShow();

    Q_Empresa->close();
    Q_Empresa->open();
    DBComboBoxEmpresa->setKeyValue(EmpresaCorrente());

    const QDate hoje = DataHoraDoServidor().date();
    edtDataInicial->setValue(hoje.addDays(-365));
    edtDataFinal->setValue(hoje);

    utiliza_baixa = ParametroConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toInt();
    ckbBaixadas->setVisible(utiliza_baixa == 1);
    ckbBaixadas->setEnabled(utiliza_baixa == 1);

    B_LocalizaClick();

    db::GridColumn empenho = cxGridPrincipalDBTV->column(kColunaEmpenho);
    empenho.caption = ParametroConfig(QStringLiteral("plano_contas_unificado")).toDouble() == 1
                          ? QStringLiteral("Conta Contábil")
                          : QStringLiteral("Empenho");
    cxGridPrincipalDBTV->setColumn(kColunaEmpenho, empenho);
}

void TF_Solicitacao_Compra_Usuario::FormDestroy() {
    TF_EntryGrid5::FormDestroy();
}

// ---- list --------------------------------------------------------------------

double TF_Solicitacao_Compra_Usuario::empresaEscolhida() const {
    const QVariant k = DBComboBoxEmpresa->keyValue();
    return k.isNull() ? 0 : k.toDouble();
}

void TF_Solicitacao_Compra_Usuario::B_LocalizaClick() {
    TF_EntryGrid5::B_LocalizaClick();
    db::Query& q = *MainTable;
    q.close();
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
    q.open();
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

void TF_Solicitacao_Compra_Usuario::B_NovoClick() {}

void TF_Solicitacao_Compra_Usuario::B_AlteraClick() {
    TF_EntryGrid5::B_AlteraClick();
}

void TF_Solicitacao_Compra_Usuario::B_ExcluiClick() {
    TF_EntryGrid5::B_ExcluiClick();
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
    auto q = AbreConsulta(solicitacao::sql::kMaterialBloqueado, {{QStringLiteral("CODIGO_MATERIAL"), codigo_material}});
    return !q->isEmpty() && q->field(0).asString() == QLatin1String("B");
}

void TF_Solicitacao_Compra_Usuario::MainTableAfterInsert() {
    db::Query& q = *MainTable;
    auto funcionario = AbreConsulta(solicitacao::sql::kFuncionario, {{QStringLiteral("username"), UsuarioDoBanco()}});
    if (!funcionario->isEmpty()) {
        q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).setValue(funcionario->field(0).value());
        q.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).setValue(funcionario->field(1).value());
    }
    q.fieldByName(QStringLiteral("PRIORIDADE")).setAsInteger(0);
    const double empresa = empresaEscolhida();
    q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa != 0 ? empresa : EmpresaCorrente());
    q.fieldByName(QStringLiteral("TIPO")).setAsInteger(1);
    q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO"))
        .setAsFloat(std::floor(ProximoSequencial(QStringLiteral("ORBEX_MAT.SQ_SOLICITACAO_COMPRA"))));
    const QDateTime agora = ui::LocalClock::now();
    q.fieldByName(QStringLiteral("ANO_SOLICITACAO")).setAsInteger(agora.date().year());
    q.fieldByName(QStringLiteral("FORMA")).setAsInteger(1);
    q.fieldByName(QStringLiteral("DATA")).setAsDateTime(QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second())));
}

void TF_Solicitacao_Compra_Usuario::MainTableBeforePost() {}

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
