// The defaults of a new purchase request and the checks it passes before it
// is written, run on the list dataset's row without a window.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <functional>

#include "platform/db/Field.h"
#include "platform/ui/LocalClock.h"
#include "platform/ui/Refusal.h"
#include "purchase_requests/SolicitacaoFixture.h"
#include "purchase_requests/VerificaSolicitacao.h"

namespace {

using solicitacao::ContextoSolicitacao;

// Each test gets a fresh fixture, points linhaAtual at a new or reloaded row, changes the row or
// contexto, and then calls verificaSolicitacao on both. The helpers and contexto are public
// because the lambdas in recusas() are free code that works on the fixture from outside.
class VerificaSolicitacaoTest : public SolicitacaoTest {
public:
    // The base SetUp comes first. What follows prepares only the context, so linhaAtual is still
    // null afterwards and a test must assign it before calling set, get or valores.
    void SetUp() override {
        SolicitacaoTest::SetUp();
        // The names matter to Recusas, which compares object names: a focused widget without a
        // name would look the same as no focus at all.
        for (auto* w : {&material, &almoxarifado, &quantidade, &empenho, &objetoCusto, &previsao, &solicitante})
            w->setObjectName(nomes_.at(static_cast<int>(w - &material)));
        // The context receives plain pointers to widgets of the same fixture. They stand in for
        // the window's input boxes, so a refusal can name the box to return to although no window
        // is open.
        contexto.campoMaterial = &material;
        contexto.campoAlmoxarifado = &almoxarifado;
        contexto.campoQuantidade = &quantidade;
        contexto.campoEmpenho = &empenho;
        contexto.campoObjetoCusto = &objetoCusto;
        contexto.campoPrevisao = &previsao;
        contexto.campoSolicitante = &solicitante;
    }

    // Writes to whatever row linhaAtual points at. An empty QVariant clears the field, which is
    // how the cases express "not filled in".
    void set(const char* campo, const QVariant& v) { linhaAtual->fieldByName(QString::fromLatin1(campo)).setValue(v); }
    QVariant get(const char* campo) const { return linhaAtual->fieldByName(QString::fromLatin1(campo)).value(); }
    // Copies the values in field order, so two snapshots of the same row can be compared index by
    // index, as Recusas does before and after the checks.
    QVariantList valores() const {
        QVariantList v;
        for (int i = 0; i < linhaAtual->fieldCount(); ++i) v << linhaAtual->field(i).value();
        return v;
    }

    // Plain widgets are enough, because the tests look only at which one a refusal points to and
    // not at its content.
    QWidget material, almoxarifado, quantidade, empenho, objetoCusto, previsao, solicitante;
    // Same order as the widgets declared above: SetUp picks the name by a widget's distance from
    // material, so quantidade, two places on, takes index 2. A widget added or moved must be added
    // or moved here too.
    const QStringList nomes_{"material", "almoxarifado", "quantidade", "empenho", "objetoCusto", "previsao", "solicitante"};
    ContextoSolicitacao contexto;
    // Not owned. It refers to the row returned by linhaNova or linhaGravada and has to be assigned
    // again whenever a test starts another row or reloads a stored one.
    db::Query* linhaAtual = nullptr;
};

// One refusal of the save checks: how the case differs from a valid request,
// and what the user is told.
struct Recusa {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* nome;
    // Turns the valid new row into the refused one. It gets the whole fixture because some cases
    // change the context instead of, or as well as, the row.
    std::function<void(VerificaSolicitacaoTest&)> prepara;
    QString texto;
    ui::MsgKind tipo;
    const char* foco;  // object name, or nullptr when the focus stays
    const char* usuario = nullptr;  // the database user, when not ANA
};

// Shared by cases 05 and 10, which differ only in the group put in place of %1, for example "3 -
// Descontinuados" for material 207.
const QString kGrupoDesativado = QStringLiteral(
    "Não será possível comprar este material, pois o grupo do mesmo está desativado! \r(FAMILIA = 1 - "
    "Material de Escritório; GRUPO = %1)");

// The table is built when gtest registers the tests, before a fixture or row exists. That is why
// each entry carries a lambda to run later instead of a prepared row. An entry should spoil one
// thing only, or an earlier check may answer in place of the one it is meant for.
std::vector<Recusa> recusas() {
    using T = VerificaSolicitacaoTest;
    // TIPO 2 goes with the unified chart here because a stock request has its account and cost
    // object replaced by the save, which would hide the values these cases enter. The entries
    // capture this lambda by value, since they outlive the call to recusas().
    auto unificado = [](T& t) {
        t.contexto.planoContasUnificado = true;
        t.set("TIPO", 2);
    };
    return {
        {"01_MaterialForaDoAlmoxarifado",
         [](T& t) {
             // This switch decides which check speaks. Material 100 with warehouse 11 is refused
             // here on the material, while case 21 uses the same warehouse without the switch and
             // is refused much later, with another text and the focus on the warehouse.
             t.contexto.utilizaBaixa = true;
             t.set("CODIGO_ALMOXARIFADO", 11);
         },
         QStringLiteral("Material não pertence ao almoxarifado informado, verifique!"), ui::MsgKind::Information, "material"},
        {"01_AplicacaoDiretaEmEstoque",
         [](T& t) {
             // The same material 206 appears in case 06 without the switch, where the text about
             // the request type is expected instead.
             t.contexto.utilizaBaixa = true;
             t.set("CODIGO_MATERIAL", 206);
         },
         QStringLiteral("Material não pertence ao almoxarifado informado, verifique!"), ui::MsgKind::Information, "material"},
        {"02_AlmoxarifadoDeOutraEmpresa", [](T& t) { t.set("CODIGO_ALMOXARIFADO", 20); },
         QStringLiteral("O Almoxarifado deve pertencer a Empresa selecionada !"), ui::MsgKind::Error, nullptr},
        {"03_BloqueadoPeloHistorico", [](T& t) { t.set("CODIGO_MATERIAL", 209); },
         QStringLiteral("Não é possível realizar esta operação com um material bloqueado !"), ui::MsgKind::Error, "material"},
        {"03_BloqueadoSemHistorico", [](T& t) { t.set("CODIGO_MATERIAL", 211); },
         QStringLiteral("Não é possível realizar esta operação com um material bloqueado !"), ui::MsgKind::Error, "material"},
        {"04_GrupoSemPermissao", [](T& t) { t.set("CODIGO_MATERIAL", 208); },
         QStringLiteral("Material inexistente ou não permitido!"), ui::MsgKind::Error, "material"},
        {"04_MaterialInexistente", [](T& t) { t.set("CODIGO_MATERIAL", 999); },
         QStringLiteral("Material inexistente ou não permitido!"), ui::MsgKind::Error, "material"},
        {"05_GrupoDesativado", [](T& t) { t.set("CODIGO_MATERIAL", 207); },
         kGrupoDesativado.arg(QStringLiteral("3 - Descontinuados")), ui::MsgKind::Error, "material"},
        {"06_AplicacaoDiretaEmEstoque", [](T& t) { t.set("CODIGO_MATERIAL", 206); },
         QStringLiteral("Material imcompatível com o tipo de solicitação\rPara o tipo de soliticação:\r1) ESTOQUE: "
                        "somente serão aceitos materiais de estoque\r2) APLICAÇÃO DIRETA: Aceita materiais de estoque "
                        "e materiais de aplicação direta"),
         ui::MsgKind::Error, "material"},
        {"07_SemUnidadeDeCompra", [](T& t) { t.set("CODIGO_MATERIAL", 205); },
         QStringLiteral("ATENÇÃO: Este material não possui uma unidade conversão default !"), ui::MsgKind::Error, "material"},
        {"08_NaoLiberado", [](T& t) { t.set("CODIGO_MATERIAL", 204); },
         QStringLiteral("ATENÇÃO: Este material não está liberado para compra.\rPor favor entre em contato com o "
                        "Departamento de Compras."),
         ui::MsgKind::Error, "material"},
        {"09_IdentificacaoSemCompra", [](T& t) { t.set("CODIGO_MATERIAL", 203); },
         QStringLiteral("ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! "),
         ui::MsgKind::Error, "material"},
        {"10_GrupoSemSituacao", [](T& t) { t.set("CODIGO_MATERIAL", 212); },
         kGrupoDesativado.arg(QStringLiteral("4 - Avulsos")), ui::MsgKind::Error, "material"},
        {"12_FuncionarioSemObjetoCusto",
         [unificado](T& t) {
             // The row has no cost object and the user of this case has none to offer either. For
             // the default user the same gap is filled with 500, as
             // UnifiedChartTakesTheEmployeesCostObjectWhenNoneIsGiven shows.
             unificado(t);
             t.set("CODIGO_OBJETO_CUSTO_ORCAMENTO", QVariant());
         },
         QStringLiteral("ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!"), ui::MsgKind::Error,
         "objetoCusto", "BRUNO"},
        {"13_ObjetoCustoNaoPermitido",
         [](T& t) {
             // Direct application keeps the entered cost object, so 504 reaches the permission
             // check. On a stock request the warehouse's cost object would take its place.
             t.set("TIPO", 2);
             t.set("CODIGO_OBJETO_CUSTO_ORCAMENTO", 504);
         },
         QStringLiteral("ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo informado !"),
         ui::MsgKind::Error, "objetoCusto"},
        {"14_QuantidadeZero", [](T& t) { t.set("QUANTIDADE", 0); },
         QStringLiteral("A quantidade deve ser maior ZERO !"), ui::MsgKind::Error, "quantidade"},
        {"14_QuantidadeNegativa", [](T& t) { t.set("QUANTIDADE", -2); },
         QStringLiteral("A quantidade deve ser maior ZERO !"), ui::MsgKind::Error, "quantidade"},
        {"15a_ObjetoCustoForaDoRateio",
         [unificado](T& t) {
             // The new row comes with cost object 500, which is not among those linked to account
             // 3102. With 502 the same account passes, as
             // UnifiedChartAppliesTheAccountRulesToTheCostObject shows.
             unificado(t);
             t.set("CODIGO_EMPENHO", 3102);
         },
         QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
         ui::MsgKind::Error, "objetoCusto"},
        {"15c_ContaSintetica",
         [unificado](T& t) {
             // This case and the next two enter different accounts but expect the same text, kind
             // and focus, so the user is not told which condition the account failed.
             unificado(t);
             t.set("CODIGO_EMPENHO", 3100);
         },
         QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                        "cadastro de Plano de Contas! "),
         ui::MsgKind::Error, "empenho"},
        {"15c_EmpenhoNaoFinanceiro",
         [unificado](T& t) {
             // Differs from the case before only in the account, which covers a second way to
             // reach the same refusal.
             unificado(t);
             t.set("CODIGO_EMPENHO", 3106);
         },
         QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                        "cadastro de Plano de Contas! "),
         ui::MsgKind::Error, "empenho"},
        {"15c_ContaDeOutraEmpresa",
         [unificado](T& t) {
             unificado(t);
             t.set("CODIGO_EMPENHO", 3201);
         },
         QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                        "cadastro de Plano de Contas! "),
         ui::MsgKind::Error, "empenho"},
        {"17_SaidaDoEmpenho",
         [](T& t) {
             // Only the text of the box is changed, not CODIGO_EMPENHO. The refusal therefore
             // comes from what stands in the box, even though the row's own code was left alone.
             t.set("TIPO", 2);
             t.contexto.textoEmpenho = QStringLiteral("9999");
         },
         QStringLiteral("Empenho Inexistente !"), ui::MsgKind::Error, "empenho"},
        {"18_PrevisaoAntesDaData", [](T& t) { t.set("PREVISAO_ENTREGA", QDateTime(QDate(2026, 12, 9), QTime())); },
         QStringLiteral("A data de solicitação (10/12/2026)\rnão pode ser maior do que a\rdata prevista para entrega "
                        "(09/12/2026)."),
         ui::MsgKind::Warning, "previsao"},
        {"18_PrevisaoVazia", [](T& t) { t.set("PREVISAO_ENTREGA", QVariant()); },
         QStringLiteral("A data de solicitação (10/12/2026)\rnão pode ser maior do que a\rdata prevista para entrega ()."),
         ui::MsgKind::Warning, "previsao"},
        {"19_SemEmpenho",
         [](T& t) {
             // TIPO 2 is needed for the empty account to count: on a stock request the save fills
             // in the group's account, so nothing would be missing.
             t.set("TIPO", 2);
             t.set("CODIGO_EMPENHO", QVariant());
         },
         QStringLiteral("É necessário informar o Empenho !"), ui::MsgKind::Error, "empenho"},
        {"19_SemContaContabil",
         [unificado](T& t) {
             // The same gap as in the case before, but under the unified chart, where the text
             // speaks of the "Conta contábil" instead of the "Empenho".
             unificado(t);
             t.set("CODIGO_EMPENHO", QVariant());
         },
         QStringLiteral("É necessário informar a Conta contábil!"), ui::MsgKind::Error, "empenho"},
        {"20_SemSolicitante", [](T& t) { t.set("CODIGO_FUNCIONARIO", QVariant()); },
         QStringLiteral("Precisa digitar Solicitante !"), ui::MsgKind::Error, "solicitante"},
        {"20_SolicitanteZero", [](T& t) { t.set("CODIGO_FUNCIONARIO", 0); },
         QStringLiteral("Precisa digitar Solicitante !"), ui::MsgKind::Error, "solicitante"},
        {"21_AlmoxarifadoSemEstoque", [](T& t) { t.set("CODIGO_ALMOXARIFADO", 11); },
         QStringLiteral("ATENÇÃO: Almoxarifado não Cadastrado para este Material, Verifique o cadastro de Materiais!"),
         ui::MsgKind::Error, "almoxarifado"},
    };
}

// Failures name the case, not its bytes.
void PrintTo(const Recusa& r, std::ostream* os) { *os << r.nome; }

// Joins the fixture with a table entry as parameter. Each entry runs as a test of its own with its
// own fixture, so a switch set in contexto by one case does not reach the next.
class Recusas : public VerificaSolicitacaoTest, public ::testing::WithParamInterface<Recusa> {};

// Prepares a new row, spoils it as the entry says and runs the checks once. Besides the refusal
// itself, it requires that the row is left exactly as it was before the call.
TEST_P(Recusas, RefusesWithItsMessageKindAndFocus) {
    const Recusa& r = GetParam();
    // Must come before linhaNova, because the defaults of a new request, such as requester and
    // cost object, are taken from the current user's employee.
    if (r.usuario) entraComo(QString::fromLatin1(r.usuario));
    linhaAtual = &linhaNova();
    r.prepara(*this);
    // Taken after prepara, so the case's own changes belong to the state that has to survive the
    // refusal.
    const QVariantList antes = valores();
    try {
        solicitacao::verificaSolicitacao(*linhaAtual, contexto);
        // FAIL leaves the test at once. The comparison below applies only to a refused save, since
        // an accepted one is meant to keep the values the checks filled in.
        FAIL() << "not refused";
    } catch (const ui::Refusal& e) {
        EXPECT_EQ(e.text(), r.texto);
        EXPECT_EQ(e.kind(), r.tipo);
        // A missing focus and a null foco both become an empty QString, so "the focus stays" can
        // be compared in the same way as a named widget.
        EXPECT_EQ(e.focus() ? e.focus()->objectName() : QString(), r.foco ? QString::fromLatin1(r.foco) : QString());
    }
    // A refusal neither writes nor cancels the row: the user can correct it and save again.
    EXPECT_EQ(linhaAtual->state(), db::DataSetState::Insert);
    // Nothing the checks filled in stays: the row is as the user left it.
    const QVariantList depois = valores();
    // Compared field by field with db::sameValue, so that a failure names the field with its old
    // and new value.
    for (int i = 0; i < linhaAtual->fieldCount(); ++i)
        EXPECT_TRUE(db::sameValue(antes.at(i), depois.at(i)))
            << linhaAtual->field(i).fieldName().toStdString() << ": " << antes.at(i).toString().toStdString() << " -> "
            << depois.at(i).toString().toStdString();
}

// The case name replaces gtest's running number, so a failing entry can be found and run by name.
// A repeated name would stop the test program at registration.
INSTANTIATE_TEST_SUITE_P(Checks, Recusas, ::testing::ValuesIn(recusas()),
                         [](const auto& info) { return std::string(info.param.nome); });

// The counterpart to Recusas: the untouched row from linhaNova has to pass, otherwise the table's
// cases would not prove that their one change caused the refusal.
TEST_F(VerificaSolicitacaoTest, AValidRequestPassesEveryCheckAndIsWrittenOnce) {
    linhaAtual = &linhaNova();
    // Kept from the row before the save, as the queries below need it to find the stored request.
    const double numero = get("NUMERO_SOLICITACAO").toDouble();
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    EXPECT_EQ(get("CODIGO_UNIDADE_MEDIDA").toString(), QStringLiteral("CX"));
    grava(*linhaAtual);
    // Counts by year and number, so a second insert of the same request would show as 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE ANO_SOLICITACAO = 2026 "
                                   "AND NUMERO_SOLICITACAO = %1").arg(numero)).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_OBJETO_CUSTO FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE "
                                   "NUMERO_SOLICITACAO = %1").arg(numero)).toInt(), 500);
    // With nothing pending in the context, the user is not asked or told anything.
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Approval state of the first save, from the material's identification.
struct Aprovacao {
    // The material selects the identification, and through it the state expected after the first
    // save.
    double material;
    const char* aprovado;
    // True when DATA_APROVACAO is to be filled with the current day at midnight, false when it
    // must stay null.
    bool comData;
};

// Lets gtest show the material code beside the running number of a failing case.
void PrintTo(const Aprovacao& a, std::ostream* os) { *os << a.material; }

class Aprovacoes : public VerificaSolicitacaoTest, public ::testing::WithParamInterface<Aprovacao> {};

// The first save must set the state. CONFIRMA is then flipped for all identifications, with null
// counting as 0 and so becoming 1, and the request is saved again. A state worked out anew on the
// second save would follow the flip, so an unchanged one shows that it is set once.
TEST_P(Aprovacoes, FirstSaveSetsTheStateAndASecondSaveKeepsIt) {
    const Aprovacao& a = GetParam();
    linhaAtual = &linhaNova();
    set("CODIGO_MATERIAL", a.material);
    const double numero = get("NUMERO_SOLICITACAO").toDouble();
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    EXPECT_EQ(get("APROVADO").toString(), QString::fromLatin1(a.aprovado));
    const QVariant data = get("DATA_APROVACAO");
    if (a.comData)
        EXPECT_EQ(data.toDateTime(), QDateTime(hoje(), QTime(0, 0)));
    else
        EXPECT_TRUE(data.isNull());
    grava(*linhaAtual);

    // The identification changes afterwards: the stored state stays.
    exec(QStringLiteral("UPDATE ORBEX_MAT.IDENTIFICACAO SET CONFIRMA = 1 - NVL(CONFIRMA, 0)"));
    // Loaded from the database again, so the second save runs on an existing request and not on
    // the row that was just inserted.
    linhaAtual = &linhaGravada(2026, numero);
    set("QUANTIDADE", 7);
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    grava(*linhaAtual);
    // Read from the table and not from the row, because what was written is what counts here.
    EXPECT_EQ(valor(QStringLiteral("SELECT APROVADO FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE NUMERO_SOLICITACAO = %1")
                        .arg(numero)).toString(), QString::fromLatin1(a.aprovado));
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_APROVACAO FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE "
                                   "NUMERO_SOLICITACAO = %1").arg(numero)).isNull(), !a.comData);
}

// Covers both outcomes: 100 and 202 are approved with a date, 201 waits as "P" without one.
INSTANTIATE_TEST_SUITE_P(Identificacoes, Aprovacoes,
                         ::testing::Values(Aprovacao{100, "S", true}, Aprovacao{201, "P", false},
                                           Aprovacao{202, "S", true}));

// Imitates an approval given while the request is open for editing. The save must not write the
// older "P" back over the newer "S".
TEST_F(VerificaSolicitacaoTest, AnEditedRequestTakesTheStateStoredMeanwhile) {
    linhaAtual = &linhaNova();
    set("CODIGO_MATERIAL", 201);
    const double numero = get("NUMERO_SOLICITACAO").toDouble();
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    grava(*linhaAtual);
    // Has to be loaded before the update below, or the row would already hold "S" and the test
    // would prove nothing.
    linhaAtual = &linhaGravada(2026, numero);
    exec(QStringLiteral("UPDATE ORBEX_MAT.SOLICITACAO_COMPRA SET APROVADO = 'S' WHERE NUMERO_SOLICITACAO = %1").arg(numero));
    // Confirms that the open row is still out of date, so the "S" found after the checks can only
    // have come through them.
    EXPECT_EQ(get("APROVADO").toString(), QStringLiteral("P"));
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    EXPECT_EQ(get("APROVADO").toString(), QStringLiteral("S"));
}

// A stock request is charged to its group's account and its warehouse's cost
// object, whatever was entered.
TEST_F(VerificaSolicitacaoTest, StockRequestTakesTheGroupAccountAndTheWarehouseCostObject) {
    // The setting chooses the account: 0 gives 1150 and 1 gives 1160. The cost object is 500 in
    // both passes, so the entered 3103 and 502 must be gone each time.
    for (const auto& [grupoContas, conta] : {std::pair{0, 1150}, std::pair{1, 1160}}) {
        SCOPED_TRACE(grupoContas);
        config(QStringLiteral("UTILIZA_GRUPO_CONTAS"), grupoContas);
        linhaAtual = &linhaNova();
        set("CODIGO_EMPENHO", 3103);
        set("CODIGO_OBJETO_CUSTO_ORCAMENTO", 502);
        solicitacao::verificaSolicitacao(*linhaAtual, contexto);
        EXPECT_EQ(get("CODIGO_EMPENHO").toInt(), conta);
        EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO").toInt(), 500);
        // Both cost object fields are checked: the one the user edits and the one charged by the
        // request have to agree after the save.
        EXPECT_EQ(get("CODIGO_OBJETO_CUSTO").toInt(), 500);
        // The names beside the codes follow them.
        EXPECT_EQ(get("DESCRICAO_EMPENHO").toString(), conta == 1150 ? QStringLiteral("Estoque de Materiais")
                                                                    : QStringLiteral("Estoque do Almoxarifado"));
        EXPECT_EQ(get("DESC_OBJETO_CUSTO_ORCAMENTO").toString(), QStringLiteral("Administração"));
    }
}

// The warehouse's cost object is the save's choice, not the user's: a user
// who may not use it still saves the request, refused once or not, and saves
// it again once stored.
TEST_F(VerificaSolicitacaoTest, StockRequestChargedToACostObjectTheUserMayNotUseSavesAgain) {
    // 504 is the cost object that case 13 refuses when the user enters it. Here it comes from the
    // warehouse.
    exec(QStringLiteral("UPDATE ORBEX_MAT.ALMOXARIFADO SET CODIGO_OBJETO_CUSTO = 504 WHERE CODIGO_ALMOXARIFADO = 10"));
    linhaAtual = &linhaNova();
    set("CODIGO_MATERIAL", 201);  // waits for approval: stays editable
    const double numero = get("NUMERO_SOLICITACAO").toDouble();
    set("PREVISAO_ENTREGA", QVariant());
    // The empty delivery date is refused only after the cost object has been dealt with, which
    // gives the check a chance to leave 504 behind.
    EXPECT_THROW(solicitacao::verificaSolicitacao(*linhaAtual, contexto), ui::Refusal);
    // Back to the default 500. If 504 stayed on the row, the next attempt would meet it as if the
    // user had entered it.
    EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO").toInt(), 500);
    set("PREVISAO_ENTREGA", QDateTime(hoje().addDays(10), QTime()));
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO").toInt(), 504);
    grava(*linhaAtual);

    linhaAtual = &linhaGravada(2026, numero);
    // The stored request now carries 504 itself, so the next save must recognise it as the
    // warehouse's cost object and not refuse it as a forbidden choice.
    EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO").toInt(), 504);
    set("QUANTIDADE", 8);
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    grava(*linhaAtual);
    EXPECT_EQ(valor(QStringLiteral("SELECT QUANTIDADE FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE NUMERO_SOLICITACAO = %1")
                        .arg(numero)).toDouble(), 8);

    // Where the warehouse has no cost object, the user's own choice is
    // checked as before.
    exec(QStringLiteral("UPDATE ORBEX_MAT.ALMOXARIFADO SET CODIGO_OBJETO_CUSTO = NULL WHERE CODIGO_ALMOXARIFADO = 10"));
    // The row still holds 504, but the warehouse no longer supplies it, so it is now judged as the
    // user's own entry and refused.
    linhaAtual = &linhaGravada(2026, numero);
    set("QUANTIDADE", 9);
    try {
        solicitacao::verificaSolicitacao(*linhaAtual, contexto);
        FAIL() << "not refused";
    } catch (const ui::Refusal& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo informado !"));
    }
}

// Enters the same account and cost object as the stock request test above. There they became 1150
// and 500; with TIPO 2 they stay 3103 and 502, and 502 is also copied to CODIGO_OBJETO_CUSTO.
TEST_F(VerificaSolicitacaoTest, DirectApplicationKeepsWhatWasEntered) {
    linhaAtual = &linhaNova();
    set("TIPO", 2);
    set("CODIGO_EMPENHO", 3103);
    set("CODIGO_OBJETO_CUSTO_ORCAMENTO", 502);
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    EXPECT_EQ(get("CODIGO_EMPENHO").toInt(), 3103);
    EXPECT_EQ(get("CODIGO_OBJETO_CUSTO").toInt(), 502);
}

// Under the unified chart a stock request hides the classification box: an
// unusable cost object and no account pass, and the save charges the group.
TEST_F(VerificaSolicitacaoTest, UnifiedChartStockRequestSkipsTheClassificationChecks) {
    // TIPO is left at its default of 1, which makes this a stock request.
    linhaAtual = &linhaNova();
    contexto.planoContasUnificado = true;
    // Set by hand because no window is there to hide the box. The empty account and 504 correspond
    // to what cases 19 and 13 refuse for direct application; here they end up as 1150 and 500.
    contexto.classificacaoVisivel = false;
    set("CODIGO_EMPENHO", QVariant());
    set("CODIGO_OBJETO_CUSTO_ORCAMENTO", 504);
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    EXPECT_EQ(get("CODIGO_EMPENHO").toInt(), 1150);
    EXPECT_EQ(get("CODIGO_OBJETO_CUSTO").toInt(), 500);
}

// The account decides what happens to the entered cost object: 3101 turns an empty one into 500,
// 3102 keeps 502, and 3103 drops the same 502.
TEST_F(VerificaSolicitacaoTest, UnifiedChartAppliesTheAccountRulesToTheCostObject) {
    contexto.planoContasUnificado = true;
    struct Caso {
        double conta;
        QVariant objeto;
        QVariant esperado;
    };
    for (const Caso& c : {Caso{3101, QVariant(), 500},            // one linked: filled
                          Caso{3102, 502, 502},                   // several: the one chosen among them
                          Caso{3103, 502, QVariant()}}) {         // none needed: cleared
        SCOPED_TRACE(c.conta);
        linhaAtual = &linhaNova();
        set("TIPO", 2);
        set("CODIGO_EMPENHO", c.conta);
        set("CODIGO_OBJETO_CUSTO_ORCAMENTO", c.objeto);
        solicitacao::verificaSolicitacao(*linhaAtual, contexto);
        // Compared as QVariant because toInt() would turn a cleared value into 0 and hide the
        // difference between "none" and a code.
        EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO"), c.esperado);
        EXPECT_EQ(get("CODIGO_OBJETO_CUSTO"), c.esperado);
    }
}

// An account that needs no cost object but has split links is saved without
// a cost object rather than refused for the one its rules just cleared.
TEST_F(VerificaSolicitacaoTest, UnifiedChartAccountWithoutCostObjectIgnoresItsSplitLinks) {
    // Builds the conflicting setup: commitment 3107 leads to account 1009, which is marked as
    // needing no cost object and yet has a link to 501. The test then enters 501 itself, so even a
    // linked cost object must be cleared.
    exec(QStringLiteral(
        "INSERT INTO ORBEX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
        "POSSUI_CENTRO_CUSTO) VALUES (1009, 3107, 'Serviços Rateados', 1, 0);"
        "INSERT INTO ORBEX_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (1009, 501);"
        "INSERT INTO ORBEX_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, "
        "CODIGO_CONTA_CONTABIL) VALUES (3107, 'Serviços Rateados', 1, 1, 1009);"));
    linhaAtual = &linhaNova();
    contexto.planoContasUnificado = true;
    set("TIPO", 2);
    set("CODIGO_EMPENHO", 3107);
    set("CODIGO_OBJETO_CUSTO_ORCAMENTO", 501);
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    EXPECT_TRUE(get("CODIGO_OBJETO_CUSTO").isNull());
}

// When several checks would refuse, the first in order speaks.
TEST_F(VerificaSolicitacaoTest, TheFirstFailingCheckIsTheOneShown) {
    // The rows drop the earliest fault step by step. Material 209, warehouse 20 and quantity 0
    // break three rules and the warehouse's company speaks. With warehouse 10 the blocked material
    // speaks, with 205 the missing unit, and with 100 the quantity, ahead of the warehouse without
    // stock.
    struct Caso {
        double material, almoxarifado, quantidade;
        QString mensagem;
    };
    const Caso casos[] = {
        {209, 20, 0, QStringLiteral("O Almoxarifado deve pertencer a Empresa selecionada !")},
        {209, 10, 0, QStringLiteral("Não é possível realizar esta operação com um material bloqueado !")},
        {205, 11, 0, QStringLiteral("ATENÇÃO: Este material não possui uma unidade conversão default !")},
        {100, 11, 0, QStringLiteral("A quantidade deve ser maior ZERO !")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        linhaAtual = &linhaNova();
        set("CODIGO_MATERIAL", c.material);
        set("CODIGO_ALMOXARIFADO", c.almoxarifado);
        set("QUANTIDADE", c.quantidade);
        try {
            solicitacao::verificaSolicitacao(*linhaAtual, contexto);
            // Reports without leaving the test, so the remaining combinations still run.
            ADD_FAILURE() << "not refused";
        } catch (const ui::Refusal& e) {
            EXPECT_EQ(e.text(), c.mensagem);
        }
    }
}

// The counterpart to case 12: the account needs a cost object and offers none, so the 500 of the
// current user's employee is used.
TEST_F(VerificaSolicitacaoTest, UnifiedChartTakesTheEmployeesCostObjectWhenNoneIsGiven) {
    linhaAtual = &linhaNova();
    contexto.planoContasUnificado = true;
    set("TIPO", 2);
    set("CODIGO_EMPENHO", 3104);  // needs one, none linked
    set("CODIGO_OBJETO_CUSTO_ORCAMENTO", QVariant());
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO").toInt(), 500);
}

// Both callbacks belong to the window and are optional: the other tests leave them unset and still
// save. When they are set, each must be called exactly once per save.
TEST_F(VerificaSolicitacaoTest, TheWindowsAccountRuleAndCommitmentExitAreCalled) {
    linhaAtual = &linhaNova();
    contexto.planoContasUnificado = true;
    set("TIPO", 2);
    set("CODIGO_EMPENHO", 3103);
    QVariantList contas;
    int saidas = 0;
    contexto.verificaContaContabil = [&](const QVariant& v) { contas << v; };
    // Matches the account on the row, unlike the 9999 of case 17, so leaving the box raises no
    // refusal.
    contexto.textoEmpenho = QStringLiteral("3103");
    contexto.saidaEmpenho = [&] { ++saidas; };
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    // One entry means one call, and its value is the account from the row, not the text of the
    // box.
    EXPECT_EQ(contas, QVariantList{3103.0});
    EXPECT_EQ(saidas, 1);
}

// The pending question: only for a new request, only with something pending.
TEST_F(VerificaSolicitacaoTest, PendingQuestionIsAskedOnlyForANewRequestWithSomethingPending) {
    // The totals are passed as the texts shown in the window, so the check has to read them as
    // numbers. "0,00" and "0.00" both mean nothing is pending, while "1.234,00" has a thousands
    // separator and counts. Either total alone is enough to ask.
    struct Caso {
        const char* solicitacoes;
        const char* ordens;
        bool pergunta;
    };
    for (const Caso& c : {Caso{"0,00", "0.00", false}, Caso{"", "", false}, Caso{"1,50", "0,00", true},
                          Caso{"0,00", "1.234,00", true}}) {
        SCOPED_TRACE(c.solicitacoes + std::string("/") + c.ordens);
        // Messages pile up over the passes, so without this the count below would include earlier
        // questions.
        messages.clear();
        // A new row in each pass, because a request that is already stored is not asked about.
        linhaAtual = &linhaNova();
        contexto.solicitacoesPendentes = QString::fromLatin1(c.solicitacoes);
        contexto.ordensPendentes = QString::fromLatin1(c.ordens);
        // The answer must be waiting before the checks run, as the question is asked in the middle
        // of the call.
        if (c.pergunta) messages.answer(ui::MsgButton::Yes);
        solicitacao::verificaSolicitacao(*linhaAtual, contexto);
        EXPECT_EQ(messages.texts().size(), c.pergunta ? 1 : 0);
        if (c.pergunta)
            EXPECT_EQ(messages.texts().first(), QStringLiteral("Já existem Solicitações de Compra/Ordens de Compra "
                                                               "pendentes deste material. Realmente deseja continuar? "));
    }
}

// Answering No is the user's own decision, so the save ends with db::Abort and without a further
// message, unlike the refusals that explain themselves.
TEST_F(VerificaSolicitacaoTest, NoToThePendingQuestionAbandonsTheSave) {
    linhaAtual = &linhaNova();
    contexto.solicitacoesPendentes = QStringLiteral("3,00");
    messages.answer(ui::MsgButton::No);
    // Needed because a call that throws nothing would otherwise pass the test unnoticed.
    bool abandonou = false;
    try {
        solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    } catch (const ui::Refusal&) {
        // This handler stands first so that a refusal is told apart before the one for db::Abort
        // is tried.
        FAIL() << "a refusal instead of a silent abort";
    } catch (const db::Abort&) {
        abandonou = true;
    }
    EXPECT_TRUE(abandonou);
}

TEST_F(VerificaSolicitacaoTest, SavingAStoredRequestAgainAsksNothing) {
    linhaAtual = &linhaNova();
    const double numero = get("NUMERO_SOLICITACAO").toDouble();
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    grava(*linhaAtual);
    // Reloading makes it an existing request. The pending total of 5,00 set next would raise the
    // question on a new one.
    linhaAtual = &linhaGravada(2026, numero);
    contexto.solicitacoesPendentes = QStringLiteral("5,00");
    solicitacao::verificaSolicitacao(*linhaAtual, contexto);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// The clock is fixed before the row is created because the defaults read it. The 750 milliseconds
// are there to be dropped: DATA must come out as 10:00:05.
TEST_F(VerificaSolicitacaoTest, NewRequestDefaults) {
    ui::LocalClock::setFixed(QDateTime(hoje(), QTime(10, 0, 5, 750)));
    linhaAtual = &linhaNova();
    const double primeiro = get("NUMERO_SOLICITACAO").toDouble();
    EXPECT_EQ(get("CODIGO_FUNCIONARIO").toInt(), 1);
    EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO").toInt(), 500);
    EXPECT_EQ(get("DESC_OBJETO_CUSTO_ORCAMENTO").toString(), QStringLiteral("Administração"));
    EXPECT_EQ(get("PRIORIDADE").toInt(), 0);
    EXPECT_EQ(get("CODIGO_EMPRESA").toInt(), 1);
    EXPECT_EQ(get("TIPO").toInt(), 1);
    EXPECT_EQ(get("ANO_SOLICITACAO").toInt(), 2026);
    EXPECT_EQ(get("FORMA").toInt(), 1);
    EXPECT_EQ(get("DATA").toDateTime(), QDateTime(hoje(), QTime(10, 0, 5)));
    // The number is held as a floating-point value, so it is checked to be whole.
    EXPECT_EQ(primeiro, std::floor(primeiro));

    // A company chosen in the list wins over the connection's; the number is
    // drawn anew for every insert.
    lista_->query.cancel();
    // The first row was cancelled, yet the next number is one higher: a number once drawn is not
    // handed out again.
    lista_->query.insert();
    // The 2 stands for the company chosen in the list and must win over company 1, which the
    // earlier row took from the connection.
    solicitacao::preencheSolicitacaoNova(lista_->query, {2, QString()});
    EXPECT_EQ(lista_->query.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 2);
    EXPECT_EQ(lista_->query.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asFloat(), primeiro + 1);
}

// With the user name removed, no employee matches the current user. Requester and cost object must
// then be null and not 0, and filling the defaults must not fail.
TEST_F(VerificaSolicitacaoTest, NewRequestOfAUserWithoutEmployeeHasNoRequester) {
    exec(QStringLiteral("UPDATE ORBEX_RH.FUNCIONARIO SET USERNAME = NULL WHERE CODIGO_FUNCIONARIO = 1"));
    db::Query& q = listaVazia();
    q.insert();
    // Called directly on a row just inserted, with an empty context, so the result depends only on
    // the missing employee.
    solicitacao::preencheSolicitacaoNova(q, {});
    EXPECT_TRUE(q.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).isNull());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).isNull());
}

// A code that does not exist, 999, counts as not blocked. The save therefore goes on to refuse it
// as "inexistente", as case 04 expects, and not as blocked.
TEST_F(VerificaSolicitacaoTest, BlockedMaterials) {
    for (const auto& [codigo, bloqueado] :
         {std::pair{209, true}, std::pair{210, false}, std::pair{211, true}, std::pair{100, false}, std::pair{999, false}}) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(solicitacao::materialBloqueado(codigo), bloqueado);
    }
}

}  // namespace
