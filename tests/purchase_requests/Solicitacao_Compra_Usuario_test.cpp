// The purchase request list window: the situation filter with and without
// write-off, the company choice "<Todos>", whole days of the period, the
// colour of each row, a request deleted with its attachments in one
// transaction, the colour legend, a request raised from a requisition item
// and a new request saved in the detail window shown as stored.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/Refusal.h"
#include "purchase_requests/SolicitacaoDoItem.h"
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/U_Solicitacao_Compra2_Novo_Legenda.h"
#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/SolicitacaoFixture.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/RequisicaoFixture.h"
#include "suite/DayNumber.h"

namespace {

using solicitacao::CorSituacao;

// A moment as a stored day number.
QString momento(const QDateTime& t) { return QString::number(suite::dayNumberFromDateTime(t), 'f', 8); }
// Counts back from 10 December 2026, at nine in the morning: diaAtras(10) is 30 November 2026
// 09:00. The eight decimals momento keeps are enough to tell seconds apart, as one second is about
// 0.0000116 of a day.
QString diaAtras(int dias) { return momento(QDateTime(QDate(2026, 12, 10).addDays(-dias), QTime(9, 0))); }

// Requests of company 1, all ten days before the fixture's today, one per
// combination of states the filter and the colouring tell apart.
//   1 awaiting                      2 approved
//   3 not approved                  4 approved, in process 50 (no order)
//   5 approved, bought (order 60)   6 approved, written off
//   7 awaiting, in process 70       8 not approved, bought (order 80)
//   9 approved, process 0 (none)   10 awaiting, written off
//  11 not approved, in process 85 (no order)
struct Estado {
    int numero;
    // Stored approval code: P awaiting, S approved, N not approved.
    const char* aprovado;
    // Goes into the SQL unquoted, which is why a missing process is the word NULL and not a null
    // pointer.
    const char* processo;  // NULL or a number
    bool baixada;
};
// The expected lists of the tests below are built from these rows, so a new or changed row alters
// many of them. Rows 9 and 11 guard edges: process 0 must count as no process, and a refused
// request with a process but no order must not be listed as in purchase.
const Estado kEstados[] = {
    {1, "P", "NULL", false}, {2, "S", "NULL", false}, {3, "N", "NULL", false}, {4, "S", "50", false},
    {5, "S", "60", false},   {6, "S", "NULL", true},  {7, "P", "70", false},   {8, "N", "80", false},
    {9, "S", "0", false},    {10, "P", "NULL", true}, {11, "N", "85", false},
};

// Builds on RequisicaoTest directly, so the extra materials and accounts of SolicitacaoTest are
// absent here. The requests are stored before a test opens the window, and so its first reading
// already finds them.
class ListaSolicitacao : public RequisicaoTest {
protected:
    void SetUp() override {
        RequisicaoTest::SetUp();
        QString sql;
        for (const Estado& e : kEstados)
            sql += linha(e.numero, 1, diaAtras(10), e.aprovado, e.processo, e.baixada ? diaAtras(2) : QStringLiteral("NULL"));
        // Orders 60 and 80 carry the year and number of the processes of requests 5 and 8, which
        // makes those two count as bought. Processes 50, 70 and 85 get no order and stay unbought.
        sql += QStringLiteral(
            "INSERT INTO ORBEX_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, DATA_EMISSAO)"
            " VALUES (2026, 60, 1, %1), (2026, 80, 1, %1);")
                   .arg(diaAtras(5));
        exec(sql);
    }
    // The window goes first, since its dataset is open on the database that the base fixture looks
    // after. A test that never opened it leaves the pointer null.
    void TearDown() override {
        if (janela) janela->Free();
        RequisicaoTest::TearDown();
    }

    // The number serves as request number and as ID, so it must be unique within a test; 1 to 11
    // are taken by kEstados. Dates are passed as SQL text, either a day number or NULL.
    static QString linha(int numero, int empresa, const QString& data, const char* aprovado = "P",
                         const char* processo = "NULL", const QString& baixa = QStringLiteral("NULL")) {
        // The first arg() fills both %1 places, the next two the company and its warehouse (10 for
        // company 1, otherwise 20), and the last one %4 to %7 in a single pass. The process year
        // is 2026 even without a process, so the process number alone tells whether there is one.
        return QStringLiteral(
                   "INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO,"
                   " ID_SOLICITACAO_COMPRA, CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, QUANTIDADE, DATA,"
                   " TIPO, APROVADO, ANO_PROCESSO, NUMERO_PROCESSO, DATA_BAIXA) VALUES"
                   " (2026, %1, %1, %2, %3, 100, 1, %4, 1, '%5', 2026, %6, %7);")
            .arg(numero)
            .arg(empresa)
            .arg(empresa == 1 ? 10 : 20)
            .arg(data, QString::fromLatin1(aprovado), QString::fromLatin1(processo), baixa);
    }

    // Frees the window of an earlier call, so a test can loop over settings and get a fresh window
    // for each. Settings and the current company are set before the call, so that the new window
    // starts with them.
    TF_Solicitacao_Compra_Usuario* abre() {
        if (janela) janela->Free();
        janela = framework::CreateForm<TF_Solicitacao_Compra_Usuario>();
        janela->show();
        return janela;
    }

    db::Query& q() { return *janela->MainTable; }

    // Request numbers of the list, ascending.
    QList<int> numeros() {
        // Walks the rows through viewRow and reads the field while the returned object is still
        // held, so the value belongs to row i. Sorting makes the comparison independent of the
        // order in which the list shows its rows.
        QList<int> n;
        for (int i = 0; i < q().recordCount(); ++i) {
            auto linha = q().viewRow(i);
            n << int(q().fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asInteger());
        }
        std::sort(n.begin(), n.end());
        return n;
    }

    // Runs a single statement on a query of its own, apart from the window's dataset. The tests
    // use it to switch the current company before the window opens.
    static void executa(const QString& sql) {
        db::Query c;
        c.setDatabaseName(QStringLiteral("Data_Base"));
        c.setSql({sql});
        c.execSql();
    }

    // Owned by the fixture and released with Free(), in abre() or in TearDown().
    TF_Solicitacao_Compra_Usuario* janela = nullptr;
};

// ---- situations -----------------------------------------------------------

enum Caixa { AG = 1, AP = 2, NA = 4, EC = 8, CO = 16, BA = 32 };

struct CasoSituacao {
    const char* nome;
    int baixa;  // Utiliza_Baixa_Solicit_Compra
    // Sum of the Caixa bits of the checked boxes: awaiting and in purchase is 1 + 8 = 9.
    int caixas;
    QList<int> esperados;
};

// Checked boxes add up, and a request can belong to two of them: 7 is awaiting and in process, so
// it is found under either box. Request 4 is approved, yet its process moves it from approved to
// in purchase.
TEST_F(ListaSolicitacao, ListsTheRequestsOfTheCheckedSituationsOnly) {
    // Write-off changes where requests 6 and 10 belong. Out of use, they are listed by approval,
    // so approved gives 2, 6 and 9; in use, approved gives 2 and 9, and the two appear under
    // written off alone.
    const CasoSituacao casos[] = {
        {"awaiting", 0, AG, {1, 7, 10}},
        {"approved", 0, AP, {2, 6, 9}},
        {"not approved", 0, NA, {3, 8, 11}},
        {"in purchase", 0, EC, {4, 7}},
        {"bought", 0, CO, {5, 8}},
        {"written off without write-off in use", 0, BA, {}},
        {"awaiting and in purchase", 0, AG | EC, {1, 4, 7, 10}},
        {"all without write-off", 0, AG | AP | NA | EC | CO | BA, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"awaiting with write-off", 1, AG, {1, 7}},
        {"approved with write-off", 1, AP, {2, 9}},
        {"not approved with write-off", 1, NA, {3, 8, 11}},
        {"in purchase with write-off", 1, EC, {4, 7}},
        {"bought with write-off", 1, CO, {5, 8}},
        {"written off", 1, BA, {6, 10}},
        {"approved and written off", 1, AP | BA, {2, 6, 9, 10}},
        {"all with write-off", 1, AG | AP | NA | EC | CO | BA, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"none", 1, 0, {}},
    };
    for (const CasoSituacao& c : casos) {
        SCOPED_TRACE(c.nome);
        config(QStringLiteral("UTILIZA_BAIXA_SOLICIT_COMPRA"), c.baixa);
        abre();
        // The box is hidden when write-off is not in use, but the loop below still checks it. The
        // case that expects an empty list proves that a hidden box finds nothing.
        EXPECT_EQ(janela->ckbBaixadas->isVisibleTo(janela), c.baixa == 1);
        const QList<QPair<QCheckBox*, int>> caixas{
            {janela->ckbAguardandoAprovacao, AG}, {janela->ckbAprovadas, AP}, {janela->ckbNaoAprovado, NA},
            {janela->ckbEmCompra, EC},            {janela->ckbCompradas, CO}, {janela->ckbBaixadas, BA}};
        // Sets each box either way, because the window opens with some already checked.
        for (const auto& [caixa, bit] : caixas) caixa->setChecked((c.caixas & bit) != 0);
        janela->B_LocalizaClick();
        EXPECT_EQ(numeros(), c.esperados);
    }
}

TEST_F(ListaSolicitacao, StartsWithTheDefaultSituationsOverTheLastYear) {
    config(QStringLiteral("UTILIZA_BAIXA_SOLICIT_COMPRA"), 1);
    // Request 20 falls on 10 December 2025 at 09:00, the first day of the default period, and 21
    // on the day before.
    exec(linha(20, 1, diaAtras(365)) + linha(21, 1, diaAtras(366)));
    abre();
    EXPECT_EQ(janela->edtDataInicial->value(), QDate(2025, 12, 10));
    EXPECT_EQ(janela->edtDataFinal->value(), QDate(2026, 12, 10));
    // Awaiting, approved and in purchase; 21 is a day too old.
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 4, 7, 9, 20}));
}

// The setting changes the caption alone; the column stays bound to the same field.
TEST_F(ListaSolicitacao, CommitmentColumnFollowsTheChartOfAccounts) {
    // The column is found by position, so inserting or moving a column before it means changing
    // this number.
    const int coluna = 14;
    for (const auto& [plano, titulo] : {std::pair{0, "Empenho"}, std::pair{1, "Conta Contábil"}}) {
        config(QStringLiteral("PLANO_CONTAS_UNIFICADO"), plano);
        abre();
        EXPECT_EQ(janela->cxGridPrincipalDBTV->column(coluna).fieldName, QStringLiteral("CODIGO_EMPENHO"));
        EXPECT_EQ(janela->cxGridPrincipalDBTV->column(coluna).caption, QString::fromUtf8(titulo));
    }
}

// ---- company and period -----------------------------------------------------

TEST_F(ListaSolicitacao, AllCompaniesListsEveryCompanyAndANewRequestTakesTheCurrentOne) {
    config(QStringLiteral("UTILIZA_BAIXA_SOLICIT_COMPRA"), 1);
    exec(linha(30, 2, diaAtras(3)));
    // The current company is switched to 2 while most requests belong to company 1, so a list that
    // ignored it would show more than request 30.
    executa(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(2); END;"));
    abre();
    EXPECT_EQ(janela->empresaEscolhida(), 2);
    EXPECT_EQ(numeros(), QList<int>{30});

    janela->DBComboBoxEmpresa->setKeyValue(0);
    janela->DBComboBoxEmpresaCloseUp();
    EXPECT_EQ(janela->DBComboBoxEmpresa->currentText(), QStringLiteral("<Todos>"));
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 4, 7, 9, 30}));

    // With every company listed there is no chosen company to copy, so the new row must take the
    // current one, 2, and not the key 0.
    q().insert();
    EXPECT_EQ(q().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 2);
    // Drops the trial row, so that it cannot show up in the next list of numbers.
    q().cancel();

    janela->DBComboBoxEmpresa->setKeyValue(1);
    janela->DBComboBoxEmpresaCloseUp();
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 4, 7, 9}));
    // A chosen company goes before the current one: the row gets 1 although the current company is
    // still 2.
    q().insert();
    EXPECT_EQ(q().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 1);
    q().cancel();
}

TEST_F(ListaSolicitacao, ThePeriodTakesWholeDays) {
    config(QStringLiteral("UTILIZA_BAIXA_SOLICIT_COMPRA"), 1);
    const QDate inicio(2026, 11, 1), fim(2026, 11, 30);
    // Five moments around the limits of November: 40 is its first instant, 42 its last second, 43
    // the midnight that follows and 44 the last minute of October. A comparison with the bare end
    // date would lose 41 and 42, and one that included the next midnight would let 43 in.
    exec(linha(40, 1, momento(QDateTime(inicio, QTime(0, 0)))) +
         linha(41, 1, momento(QDateTime(fim, QTime(23, 59)))) +
         linha(42, 1, momento(QDateTime(fim, QTime(23, 59, 59)))) +
         linha(43, 1, momento(QDateTime(fim.addDays(1), QTime(0, 0)))) +
         linha(44, 1, momento(QDateTime(inicio.addDays(-1), QTime(23, 59)))));
    abre();
    janela->edtDataInicial->setValue(inicio);
    janela->edtDataFinal->setValue(fim);
    janela->B_LocalizaClick();
    // The requests of kEstados appear too, since ten days before the fixture's today is 30
    // November, the last day of the period.
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 4, 7, 9, 40, 41, 42}));
}

TEST_F(ListaSolicitacao, AnEmptyDateIsRefusedAndTheListStays) {
    config(QStringLiteral("UTILIZA_BAIXA_SOLICIT_COMPRA"), 1);
    abre();
    const QList<int> antes = numeros();
    // Without rows beforehand, the final comparison would also hold for a list that had been
    // emptied.
    ASSERT_FALSE(antes.isEmpty());
    janela->edtDataFinal->clear();
    // The exception is caught by hand because the test looks inside it: the refusal must be a
    // warning and must point to the date field left empty.
    try {
        janela->B_LocalizaClick();
        ADD_FAILURE() << "an empty date was accepted";
    } catch (const ui::Refusal& r) {
        EXPECT_EQ(r.kind(), ui::MsgKind::Warning);
        EXPECT_EQ(r.focus(), janela->edtDataFinal);
    }
    EXPECT_EQ(numeros(), antes);
}

// ---- colours ------------------------------------------------------------------

TEST(CorDaSituacao, FirstTestThatHoldsInItsOrder) {
    // One row state with the colour it must get. The rule is tested as a plain function here,
    // without window or database.
    struct Caso {
        const char* nome;
        bool baixada;
        const char* aprovado;
        QVariant processo;
        // Number of the purchase order, 0 when there is none.
        double ordem;
        // Whether the written-off box is shown, that is, whether write-off is in use.
        bool baixadasVisivel;
        CorSituacao esperada;
    };
    const QVariant nulo;
    // Together the cases fix the order of precedence: written off if its box is shown, then not
    // approved or awaiting, then bought, in purchase, approved and finally no state. With the box
    // hidden, a written-off request falls through to its approval, so S gives the approved colour.
    const Caso casos[] = {
        {"written off, shown", true, "S", nulo, 0, true, CorSituacao::Baixada},
        {"written off, box hidden", true, "S", nulo, 0, false, CorSituacao::Aprovada},
        {"written off before not approved", true, "N", nulo, 0, true, CorSituacao::Baixada},
        {"written off before bought", true, "S", 60, 60, true, CorSituacao::Baixada},
        {"not approved before bought", false, "N", 80, 80, true, CorSituacao::NaoAprovada},
        {"approved", false, "S", nulo, 0, true, CorSituacao::Aprovada},
        {"approved, process 0 is none", false, "S", 0, 0, true, CorSituacao::Aprovada},
        {"awaiting before in process", false, "P", 70, 0, true, CorSituacao::Aguardando},
        {"awaiting before bought", false, "P", 70, 70, true, CorSituacao::Aguardando},
        {"approved in process", false, "S", 50, 0, true, CorSituacao::EmCompra},
        {"approved and bought", false, "S", 60, 60, true, CorSituacao::Comprada},
        {"no state", false, "", nulo, 0, true, CorSituacao::Normal},
        {"no state in process", false, "", 50, 0, true, CorSituacao::EmCompra},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        solicitacao::LinhaSituacao l;
        l.baixada = c.baixada;
        l.aprovado = QString::fromLatin1(c.aprovado);
        l.numeroProcesso = c.processo;
        l.ordemCompra = c.ordem;
        EXPECT_EQ(solicitacao::corDaSituacao(l, c.baixadasVisivel), c.esperada);
    }
}

// Takes the rule through the real grid: rows come from the database, and the colour is asked of
// the delegate that draws the cells.
TEST_F(ListaSolicitacao, EachRowIsDrawnInTheColourOfItsSituationsBox) {
    config(QStringLiteral("UTILIZA_BAIXA_SOLICIT_COMPRA"), 1);
    abre();
    for (QCheckBox* c : {janela->ckbAguardandoAprovacao, janela->ckbAprovadas, janela->ckbNaoAprovado,
                         janela->ckbEmCompra, janela->ckbCompradas, janela->ckbBaixadas})
        c->setChecked(true);
    janela->B_LocalizaClick();
    // Request 7 is awaiting and in process but takes the awaiting colour, and 8 is bought but
    // keeps the colour of a refusal.
    const QMap<int, CorSituacao> esperadas{
        {1, CorSituacao::Aguardando}, {2, CorSituacao::Aprovada},    {3, CorSituacao::NaoAprovada},
        {4, CorSituacao::EmCompra},   {5, CorSituacao::Comprada},    {6, CorSituacao::Baixada},
        {7, CorSituacao::Aguardando}, {8, CorSituacao::NaoAprovada}, {9, CorSituacao::Aprovada},
        {10, CorSituacao::Baixada},   {11, CorSituacao::NaoAprovada}};
    // Bought rows use the normal text colour of the palette, so that one is read from the window
    // instead of being fixed here.
    const QMap<CorSituacao, QColor> cores{{CorSituacao::Aguardando, QColor(128, 0, 128)},
                                          {CorSituacao::Aprovada, QColor(0, 128, 0)},
                                          {CorSituacao::NaoAprovada, QColor(255, 0, 0)},
                                          {CorSituacao::EmCompra, QColor(0, 0, 255)},
                                          {CorSituacao::Comprada, janela->palette().color(QPalette::WindowText)},
                                          {CorSituacao::Baixada, QColor(128, 128, 128)}};
    ui::GridDelegate* d = janela->cxGridPrincipalDBTV->gridDelegate();
    // Stops the test if rows are missing, since the loop checks just the rows that are there.
    ASSERT_EQ(q().recordCount(), esperadas.size());
    for (int i = 0; i < q().recordCount(); ++i) {
        int numero = 0;
        {
            // Held in a block of its own, so that the view of row i has ended before the delegate
            // is asked for its colours.
            auto linha = q().viewRow(i);
            numero = int(q().fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asInteger());
        }
        SCOPED_TRACE(numero);
        // Two lookups: the number gives the situation and the situation the colour, so 4 gives in
        // purchase and then blue. Column 8 stands for the whole row.
        EXPECT_EQ(d->colorsFor(i, 8, false).foreground, cores.value(esperadas.value(numero)));
        // A selected cell keeps the grid's selection colours.
        EXPECT_FALSE(d->colorsFor(i, 8, true).foreground.isValid());
    }
}

// ---- delete ---------------------------------------------------------------------

class ExclusaoSolicitacao : public ListaSolicitacao {
protected:
    // Request 1 gets two attachments and request 2 one, which serves as a control that a delete
    // does not reach too far. If request 1 is not found, the fatal assertion keeps the test body
    // from running on another row.
    void SetUp() override {
        ListaSolicitacao::SetUp();
        exec(QStringLiteral(
            "INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS (ID_SOLICITACAO_COMPRA_ANEXOS, ANO_SOLICITACAO,"
            " NUMERO_SOLICITACAO, NOME_ARQUIVO, ANEXO) VALUES (1, 2026, 1, 'a.pdf', X'0102'),"
            " (2, 2026, 1, 'b.png', X'0304'), (3, 2026, 2, 'c.txt', X'05');"));
        abre();
        ASSERT_TRUE(q().locate(QStringLiteral("NUMERO_SOLICITACAO"), 1));
    }
    // Deletes the current request through the list's delete button,
    // confirming the question.
    void excluiAtual() {
        // The answer has to be ready before the click, because the question comes up during it.
        messages.answer(ui::MsgButton::Yes);
        janela->B_ExcluiClick();
    }
    static int anexos(int numero) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS"
                                    " WHERE ANO_SOLICITACAO = 2026 AND NUMERO_SOLICITACAO = %1")
                         .arg(numero))
            .toInt();
    }
    static bool solicitacaoExiste(int numero) {
        // Compares with exactly one row, so a request stored twice would fail as well.
        return valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.SOLICITACAO_COMPRA"
                                    " WHERE ANO_SOLICITACAO = 2026 AND NUMERO_SOLICITACAO = %1")
                         .arg(numero))
                   .toInt() == 1;
    }
};

TEST_F(ExclusaoSolicitacao, DeletingARequestDeletesItsAttachmentsOnly) {
    excluiAtual();
    EXPECT_FALSE(solicitacaoExiste(1));
    EXPECT_EQ(anexos(1), 0);
    EXPECT_TRUE(solicitacaoExiste(2));
    EXPECT_EQ(anexos(2), 1);
}

// The trigger blocks the delete of the request but not of its attachments. Both attachments must
// still be there afterwards, so whatever was deleted before the error has to be rolled back with
// it.
TEST_F(ExclusaoSolicitacao, AFailedDeleteKeepsTheRequestAndItsAttachments) {
    exec(QStringLiteral("CREATE TRIGGER ORBEX_MAT.TG_PROTEGE BEFORE DELETE ON SOLICITACAO_COMPRA"
                        " BEGIN SELECT RAISE(ABORT, 'protegida'); END;"));
    EXPECT_THROW(excluiAtual(), db::DatabaseError);
    EXPECT_TRUE(solicitacaoExiste(1));
    EXPECT_EQ(anexos(1), 2);
    // The refused delete must also leave the cache, or a later save would try it again.
    EXPECT_FALSE(q().updatesPending());
    EXPECT_TRUE(q().locate(QStringLiteral("NUMERO_SOLICITACAO"), 1));  // back in the list
}

// The counterpart of excluiAtual: same button, but the question is answered with No.
TEST_F(ExclusaoSolicitacao, AnsweringNoDeletesNothing) {
    messages.answer(ui::MsgButton::No);
    janela->B_ExcluiClick();
    EXPECT_TRUE(solicitacaoExiste(1));
    EXPECT_EQ(anexos(1), 2);
}

// ---- a request raised from a requisition item ------------------------------------

TEST_F(ListaSolicitacao, ARequestRaisedFromAnItemOpensFilledForTheCurrentCompanyAndLeavesNoWindow) {
    // Company 2 is made current so that the company of the new request can be told from a fixed 1.
    executa(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(2); END;"));
    const int antes = valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.SOLICITACAO_COMPRA")).toInt();
    QVariantMap linha;
    // The driver is called with the modal window and its return value closes it. What the test
    // needs is copied into linha here, because the window is gone once the call below returns.
    modal.setDriver([&](QWidget* w) {
        auto* detalhe = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
        EXPECT_NE(detalhe, nullptr);
        // EXPECT_NE does not stop the function, so this return keeps a wrong window from being
        // used through a null pointer.
        if (!detalhe) return 2;
        db::Query& r = *detalhe->lista()->MainTable;
        for (const char* c : {"CODIGO_MATERIAL", "QUANTIDADE", "CODIGO_OBJETO_CUSTO_ORCAMENTO", "CODIGO_FUNCIONARIO",
                              "CODIGO_EMPRESA", "TIPO"})
            linha.insert(QString::fromLatin1(c), r.fieldByName(QString::fromLatin1(c)).value());
        return 2;  // closed without saving
    });
    // Material 100, quantity 3 and cost object 7 are values that differ from one another, so a
    // mix-up of the arguments would show in the checks.
    solicitacao::abreSolicitacaoDoItem(nullptr, 100, 3, 7);
    EXPECT_EQ(linha.value(QStringLiteral("CODIGO_MATERIAL")).toInt(), 100);
    EXPECT_EQ(linha.value(QStringLiteral("QUANTIDADE")).toDouble(), 3);
    EXPECT_EQ(linha.value(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).toInt(), 7);
    EXPECT_EQ(linha.value(QStringLiteral("CODIGO_FUNCIONARIO")).toInt(), 1);  // ANA's employee
    EXPECT_EQ(linha.value(QStringLiteral("CODIGO_EMPRESA")).toInt(), 2);
    EXPECT_EQ(linha.value(QStringLiteral("TIPO")).toInt(), 1);
    // Closing without saving must leave the table as it was, so the row filled in the window was
    // never stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.SOLICITACAO_COMPRA")).toInt(), antes);
    // The global pointer must be cleared too, otherwise later code could reach a destroyed window.
    EXPECT_EQ(F_Detalhe_Solicitacao_Compra_Usuario, nullptr);
}

// ---- legend -----------------------------------------------------------------------

TEST_F(ListaSolicitacao, CtrlLShowsTheSixColoursOfTheLegend) {
    // Reads the legend while it is open and compares texts and colours in the order of their
    // numbered names.
    abre();
    QStringList textos;
    QList<QColor> cores;
    modal.setDriver([&](QWidget* w) {
        EXPECT_NE(qobject_cast<TF_Solicitacao_Compra2_Novo_Legenda*>(w), nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Legenda"));
        for (int i = 1; i <= 6; ++i) {
            auto* rotulo = w->findChild<QLabel*>(QStringLiteral("Label%1").arg(i));
            auto* quadro = w->findChild<QFrame*>(QStringLiteral("Shape%1").arg(i));
            // A missing label or frame is skipped instead of crashing the test; the lists then
            // come out short and the comparisons at the end fail.
            if (!rotulo || !quadro) continue;
            textos << rotulo->text();
            const QString estilo = quadro->styleSheet();
            // The colour is taken from the style sheet as the # and the six digits after it, seven
            // characters in all: #800080 gives (128, 0, 128).
            const int ini = estilo.indexOf(QLatin1Char('#'));
            cores << QColor(estilo.mid(ini, 7));
        }
        return 2;
    });
    // The key is checked as a property of the action and the action is then triggered directly, so
    // the test does not depend on keyboard focus.
    EXPECT_EQ(janela->Legenda1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    janela->Legenda1->trigger();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Aguardando Aprovação"), QStringLiteral("Aprovadas"),
                                   QStringLiteral("Não Aprovadas"), QStringLiteral("Em Compra"),
                                   QStringLiteral("Compradas"), QStringLiteral("Baixadas")}));
    EXPECT_EQ(cores, (QList<QColor>{QColor(128, 0, 128), QColor(0, 128, 0), QColor(255, 0, 0), QColor(0, 0, 255),
                                    QColor(0, 0, 0), QColor(192, 192, 192)}));
}

}  // namespace

namespace {

// ---- new and alter through the detail window ---------------------------------------

class NovaSolicitacao : public SolicitacaoTest {
protected:
    // Same order as in the list tests: the window is freed before the fixture beneath it is taken
    // down.
    void TearDown() override {
        if (janela) janela->Free();
        SolicitacaoTest::TearDown();
    }
    // Reads the current row of the list's dataset, which is also the row the detail window edits.
    db::Field& campo(const char* nome) { return janela->MainTable->fieldByName(QString::fromLatin1(nome)); }

    TF_Solicitacao_Compra_Usuario* janela = nullptr;
};

// Follows one request from the New button through the detail window and back into the list. It
// needs SolicitacaoTest, whose data give the user cost object 500 and make material 100
// purchasable.
TEST_F(NovaSolicitacao, ANewRequestSavedInTheDetailIsListedAsStored) {
    janela = framework::CreateForm<TF_Solicitacao_Compra_Usuario>();
    janela->show();
    const int antes = janela->MainTable->recordCount();
    double numero = 0;
    modal.setDriver([&](QWidget* w) {
        auto* detalhe = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(w);
        EXPECT_EQ(detalhe, F_Detalhe_Solicitacao_Compra_Usuario);
        if (!detalhe) return 2;
        // The number already exists when the detail opens, before anything is saved. It is kept to
        // find the stored request later.
        numero = campo("NUMERO_SOLICITACAO").asFloat();
        // The user's cost object shows with its name from the start.
        EXPECT_EQ(detalhe->DBEdit12->text(), QStringLiteral("500"));
        EXPECT_EQ(detalhe->DBText4->text(), QStringLiteral("Administração"));
        // Naming the pair type on the first element settles the type of the list, so the others
        // can be plain braces. The four values complete what the defaults leave open.
        for (const auto& [nome, valor] : {std::pair<const char*, QVariant>{"CODIGO_MATERIAL", 100},
                                          {"CODIGO_ALMOXARIFADO", 10},
                                          {"QUANTIDADE", 5},
                                          {"PREVISAO_ENTREGA", QDateTime(hoje().addDays(10), QTime(0, 0))}})
            campo(nome).setValue(valor);
        // Saving happens while the window is still open, so the driver's return value afterwards
        // just closes it.
        detalhe->B_Grava->click();
        return 1;
    });
    janela->B_Novo->click();
    // A zero here means the driver never reached the number, and the checks below would have no
    // request to look for.
    ASSERT_GT(numero, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE NUMERO_SOLICITACAO = %1")
                        .arg(numero))
                  .toInt(),
              1)
        << messages.texts().join(QLatin1Char('|')).toStdString();
    // The list was read again and stands on the new request, with what only
    // the database gives it: the material's name and the approval state.
    EXPECT_EQ(janela->MainTable->recordCount(), antes + 1);
    // The dataset must stand on the new request after being read again, as the next checks read
    // the current row.
    EXPECT_EQ(campo("NUMERO_SOLICITACAO").asFloat(), numero);
    EXPECT_EQ(campo("MATERIAL").asString(), QStringLiteral("Papel A4"));
    // Material 100 has identification 1, whose CONFIRMA is 0, so the request is approved at once
    // and reads S instead of P.
    EXPECT_EQ(campo("APROVADO").asString(), QStringLiteral("S"));
    EXPECT_FALSE(janela->MainTable->updatesPending());
}

}  // namespace
