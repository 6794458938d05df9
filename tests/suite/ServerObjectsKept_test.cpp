// Figures the suite keeps instead of recomputing them per call: the running
// balances of each company on the stock ledger (average cost, issues), the
// open flag of requisition items behind the reservation indexes, and the
// quota figures of every quota row and month. Each is
// compared with a recomputation from the raw rows on the demo data, on a
// generated history written out of order, changed and deleted, through the
// life of a requisition, and after the upgrade of a folder of the version
// before.
#include <QDate>
#include <random>

#include "KeptFigures.h"
#include "ServerObjectsFixture.h"
#include "suite/DemoData.h"
#include "suite/ScaleData.h"
#include "suite/Installation.h"

namespace {

using servertest::day;
using servertest::num;

class KeptFigures : public servertest::ServerFixture {
protected:
    // A random history of materials 100 and 101 in warehouses 10, 11 (company
    // 1) and 20 (company 2), in random date order, some rows at a time of
    // day; exits valued by the ledger or not, requisitions and transfers;
    // cost objects 7 and 8 or none, each with quotas in both companies.
    void SetUp() override {
        ServerFixture::SetUp();
        exec("INSERT INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, TIPO_COTA,"
             " QUANTIDADE_COTA) VALUES (1, 2026, 7, 100, 'T', 100), (2, 2026, 7, 100, 'M', 100),"
             " (1, 2026, 8, 101, 'A', 50), (2, 2026, 8, 101, 'B', 50), (1, 2026, 8, 100, 'S', 10)");
    }
    void randomHistory(unsigned seed, int rows) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const int warehouses[] = {10, 11, 20};
        for (int i = 0; i < rows; ++i) {
            const bool entry = pick(3) != 0;
            const double date = day(2026, 3, 1) + pick(30) + (pick(4) == 0 ? 0.25 * pick(4) : 0);
            const int costObject = pick(3);
            movement(date, 100 + pick(2), warehouses[pick(3)], entry ? "NFE" : (pick(4) == 0 ? "TRF" : "REQ"),
                     entry ? "E" : "S", 1 + pick(50), entry ? 10.0 * (1 + pick(9)) + 0.37 : (pick(2) ? 0 : 7.5),
                     costObject ? std::optional<double>(6 + costObject) : std::nullopt);
        }
    }
    // Takes the folder back a version with `takeBack`, lets that version
    // write `written` through its own triggers, upgrades it (from `version`)
    // and checks every kept figure: the upgraded folder's session.
    std::unique_ptr<suite::Session> upgraded(void (*takeBack)(const QString&), const std::string& written,
                                             int version) {
        const QString path = folder().path();
        takeBack(path);
        testsupport::execOnFolder(path, written);
        EXPECT_EQ(suite::Installation::initialize(path), version);
        auto s = db::Connection::openOwnerSession(path);
        kept::expectKeptFiguresMatchTheRows(*s);
        return s;
    }
    // Writes `sql` on the upgraded folder, which keeps its figures from there on.
    static void writeAndCheck(suite::Session& s, const char* sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(s.db(), sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        kept::expectKeptFiguresMatchTheRows(s);
    }
    double number(const char* sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(session().db(), sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(session().db());
        const double v = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : -1e300;
        sqlite3_finalize(st);
        return v;
    }
};

// Back-dated rows, changes of every kind (including a warehouse passing to
// another company) and deletions keep every kept figure equal to the ledger.
TEST_F(KeptFigures, CompanyBalancesFollowRowsWrittenInAnyOrderChangedMovedAndDeleted) {
    exec("INSERT INTO ORBEX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, CENTRAL)"
         " VALUES (21, 'Filial 2', 2, 0)");
    randomHistory(20261215, 160);
    kept::expectKeptFiguresMatchTheRows(session());

    const char* changes[] = {
        // A back-dated entry and exits valued by the ledger, before every row.
        "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO, ESPECIE,"
        " OPERACAO, QUANTIDADE, VALOR) VALUES (100, 11, 46070, 'NFE', 'E', 500, 1234.56),"
        " (100, 10, 46071.5, 'REQ', 'S', 7, 0), (101, 21, 46069, 'NFE', 'E', 3, 10)",
        // Balances and a company written by whoever inserts are not taken.
        "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO, ESPECIE,"
        " OPERACAO, QUANTIDADE, VALOR, CODIGO_EMPRESA, EMPRESA_SALDO_QUANTIDADE, EMPRESA_SALDO_VALOR,"
        " EMPRESA_SAIDA_ACUMULADA) VALUES (101, 20, 46085, 'REQ', 'S', 2, 0, 1, 999, 999, 999)",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET DATA_SALDO = DATA_SALDO - 9 WHERE ID_CONTA_CORRENTE_ESTOQUE % 7 = 0",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET QUANTIDADE = QUANTIDADE * 2 WHERE ID_CONTA_CORRENTE_ESTOQUE % 5 = 1",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET OPERACAO = CASE OPERACAO WHEN 'E' THEN 'S' ELSE 'E' END"
        " WHERE ID_CONTA_CORRENTE_ESTOQUE % 13 = 2",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET ESPECIE = CASE ESPECIE WHEN 'REQ' THEN 'TRF' ELSE 'REQ' END"
        " WHERE OPERACAO = 'S' AND ID_CONTA_CORRENTE_ESTOQUE % 4 = 1",
        // Within a company, and to another company.
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET CODIGO_ALMOXARIFADO = 11 WHERE ID_CONTA_CORRENTE_ESTOQUE % 9 = 4",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET CODIGO_ALMOXARIFADO = 21, VALOR = VALOR + 1"
        " WHERE ID_CONTA_CORRENTE_ESTOQUE % 9 = 5",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET CODIGO_MATERIAL = 101, DATA_SALDO = DATA_SALDO + 0.5"
        " WHERE ID_CONTA_CORRENTE_ESTOQUE % 8 = 5",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET ID_CONTA_CORRENTE_ESTOQUE = ID_CONTA_CORRENTE_ESTOQUE + 1000"
        " WHERE ID_CONTA_CORRENTE_ESTOQUE % 10 = 6",
        // Another cost object, none, or one for a row that had none.
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET CODIGO_OBJETO_CUSTO = CASE CODIGO_OBJETO_CUSTO WHEN 7 THEN 8"
        " WHEN 8 THEN NULL ELSE 7 END WHERE ID_CONTA_CORRENTE_ESTOQUE % 5 = 2",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET CODIGO_OBJETO_CUSTO = 8, ESPECIE = 'REQ', DATA_SALDO = DATA_SALDO + 3"
        " WHERE OPERACAO = 'S' AND ID_CONTA_CORRENTE_ESTOQUE % 7 = 3",
        // A warehouse passes to another company, and back.
        "UPDATE ORBEX_MAT.ALMOXARIFADO SET CODIGO_EMPRESA = 2 WHERE CODIGO_ALMOXARIFADO = 11",
        "UPDATE ORBEX_MAT.ALMOXARIFADO SET CODIGO_EMPRESA = 1 WHERE CODIGO_ALMOXARIFADO = 11",
        "DELETE FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE ID_CONTA_CORRENTE_ESTOQUE % 6 = 0",
        "DELETE FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE CODIGO_ALMOXARIFADO = 20 AND DATA_SALDO < 46080",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        exec(change);
        kept::expectKeptFiguresMatchTheRows(session());
    }

    // The company of a row is its warehouse's: written apart, it is refused.
    EXPECT_THROW(exec("UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET CODIGO_EMPRESA = 2 WHERE CODIGO_ALMOXARIFADO = 10"),
                 std::runtime_error);
    kept::expectKeptFiguresMatchTheRows(session());
}

// A company's average cost and issues do not depend on how many of its
// warehouses hold the material: a figure worked out by hand, over three
// warehouses of one company.
TEST_F(KeptFigures, AverageCostAndIssuesOfACompanyOverItsWarehouses) {
    exec("INSERT INTO ORBEX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, CENTRAL)"
         " VALUES (12, 'Pátio', 1, 0)");
    movement(day(2026, 3, 2), 100, 10, "NFE", "E", 100, 200);  // 100 units, 200.00
    movement(day(2026, 3, 3), 100, 11, "NFE", "E", 50, 150);   // 150 units, 350.00
    movement(day(2026, 3, 4), 100, 12, "NFE", "E", 50, 250);   // 200 units, 600.00: 3.00
    movement(day(2026, 3, 5), 100, 12, "REQ", "S", 20);        // valued 60: 180 units, 540.00
    movement(day(2026, 3, 6), 100, 20, "NFE", "E", 10, 1000);  // company 2 only
    movement(day(2026, 3, 7), 100, 11, "TRF", "S", 30);        // a transfer is no issue
    movement(day(2026, 3, 3), 100, 10, "REQ", "S", 10);        // back-dated: valued 10 x 350/150
    const double v5 = 350.0 / 150 * 10;
    EXPECT_NEAR(number("SELECT VALOR FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE ID_CONTA_CORRENTE_ESTOQUE = 7"), v5, 1e-9);
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.CUSTO_MEDIO(100, :d, 1) FROM DUAL", {{"d", QDate(2026, 3, 4)}}),
                  (600 - v5) / 190);
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.CUSTO_MEDIO(100, :d, 2) FROM DUAL", {{"d", QDate(2026, 3, 7)}}), 100);
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.SAIDAS(100, :a, :b, 1) FROM DUAL",
                        {{"a", QDate(2026, 3, 3)}, {"b", QDate(2026, 3, 7)}}),
                  30);
    kept::expectKeptFiguresMatchTheRows(session());
}

// The demo's ledger and requisitions, then a requisition's life: attended,
// cancelled, reopened, items withdrawn, a movement back-dated and deleted.
TEST(KeptFiguresDemo, DemoDataMatchesTheLedgerThroughChanges) {
    testsupport::TempSuiteFolder folder;
    suite::DemoOptions options;
    options.today = QDate(2026, 3, 20);
    suite::DemoData::generate(folder.path(), options);
    auto s = folder.ownerSession();
    kept::expectKeptFiguresMatchTheRows(*s);

    const char* changes[] = {
        "UPDATE ORBEX_MAT.REQUISICAO SET ATENDIDA = 1 WHERE NUMERO_REQUISICAO % 5 = 0 AND DATA_CANCELAMENTO IS NULL",
        "UPDATE ORBEX_MAT.REQUISICAO SET DATA_CANCELAMENTO = DATA + 1 WHERE NUMERO_REQUISICAO % 5 = 1",
        "UPDATE ORBEX_MAT.REQUISICAO SET DATA_CANCELAMENTO = NULL, ATENDIDA = 0 WHERE NUMERO_REQUISICAO % 10 < 2",
        "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_RETIRADA = QUANTIDADE_REQUISITADA"
        " WHERE NUMERO_REQUISICAO % 3 = 0",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET DATA_SALDO = DATA_SALDO - 40 WHERE ID_CONTA_CORRENTE_ESTOQUE % 9 = 1",
        "DELETE FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE ID_CONTA_CORRENTE_ESTOQUE % 11 = 2",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(s->db(), change, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        kept::expectKeptFiguresMatchTheRows(*s);
    }
}

// What one item of 30 reserves of the 100 units of warehouse 10, and whether
// the reservation index holds it, through the states of its requisition.
TEST_F(KeptFigures, ReservationsIndexHoldsOnlyItemsThatStillReserve) {
    movement(day(2026, 3, 1), 100, 10, "NFE", "E", 100, 100);  // the quota of cost object 7: a quarter
    struct Case {
        const char* state;
        const char* change;  // from a fresh open requisition 2026/1 dated 03-10 with the item approved
        double reserved;
        double committed;    // of the quota
    };
    const Case cases[] = {
        {"open", "", 30, 30},
        {"expired long ago, still open", "UPDATE ORBEX_MAT.REQUISICAO SET DATA = DATA - 20", 30, 30},
        {"not approved", "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 0", 30, 0},
        {"partly withdrawn", "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_RETIRADA = 10", 20, 20},
        {"withdrawn", "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_RETIRADA = 30", 0, 0},
        {"attended", "UPDATE ORBEX_MAT.REQUISICAO SET ATENDIDA = 1", 0, 0},
        {"cancelled", "UPDATE ORBEX_MAT.REQUISICAO SET DATA_CANCELAMENTO = 46100", 0, 0},
        {"cancelled and reopened",
         "UPDATE ORBEX_MAT.REQUISICAO SET DATA_CANCELAMENTO = 46100;"
         "UPDATE ORBEX_MAT.REQUISICAO SET DATA_CANCELAMENTO = NULL", 30, 30},
        {"moved to a cancelled requisition",
         "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA,"
         " CODIGO_TIPO_MOVIMENTACAO, DATA_CANCELAMENTO) VALUES (2026, 2, 46091, 'ANA', 1, 1, 46092);"
         "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET NUMERO_REQUISICAO = 2", 0, 0},
        {"flag written by hand", "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET REQUISICAO_ABERTA = 0", 30, 30},
        {"approved beyond what was asked", "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 45", 30, 45},
        {"moved to another company", "UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_EMPRESA = 2", 30, 0},
        {"dated in the next quarter", "UPDATE ORBEX_MAT.REQUISICAO SET DATA = 46113", 30, 0},
        {"dated back into the quarter",
         "UPDATE ORBEX_MAT.REQUISICAO SET DATA = 46113; UPDATE ORBEX_MAT.REQUISICAO SET DATA = 46054", 30, 30},
        {"moved to a requisition of another company",
         "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA,"
         " CODIGO_TIPO_MOVIMENTACAO) VALUES (2026, 2, 46091, 'ANA', 2, 1);"
         "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET NUMERO_REQUISICAO = 2", 30, 0},
        {"its requisition renumbered", "UPDATE ORBEX_MAT.REQUISICAO SET NUMERO_REQUISICAO = 5;"
         "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET NUMERO_REQUISICAO = 5", 30, 30},
        {"copies written by hand",
         "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET CODIGO_EMPRESA_REQUISICAO = 2, DATA_REQUISICAO = 46113", 30, 30},
        {"header written again after its item, in another company",
         "DELETE FROM ORBEX_MAT.REQUISICAO;"
         "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA,"
         " CODIGO_TIPO_MOVIMENTACAO) VALUES (2026, 1, 46091, 'ANA', 2, 1)", 30, 0},
        {"its requisition deleted, the item left behind", "DELETE FROM ORBEX_MAT.REQUISICAO", 0, 0},
        {"header written after its item",
         "DELETE FROM ORBEX_MAT.REQUISICAO; UPDATE ORBEX_MAT.ITEM_REQUISICAO SET REQUISICAO_ABERTA = 1;"
         "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA,"
         " CODIGO_TIPO_MOVIMENTACAO, ATENDIDA) VALUES (2026, 1, 46091, 'ANA', 1, 1, 1)", 0, 0},
    };
    exec("PRAGMA foreign_keys = OFF");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        exec("DELETE FROM ORBEX_MAT.ITEM_REQUISICAO; DELETE FROM ORBEX_MAT.REQUISICAO;");
        requisition(2026, 1, day(2026, 3, 10));
        item(2026, 1, 100, 10, 30, 0, 30, 7);
        exec(c.change);
        EXPECT_FIGURE(value("SELECT ORBEX_MAT.PKG_REQUISICAO_RESERVADO.SALDO_DISPONIVEL(100, 10, :d) FROM DUAL",
                            {{"d", QDate(2026, 3, 20)}}),
                      100 - c.reserved);
        EXPECT_FIGURE(value("SELECT ORBEX_MAT.PKG_COTA_CONSUMO.REQUISITADO(1, 7, 100, 2026, 3) FROM DUAL"),
                      c.committed);
        // The index's entries: items whose flag says open and that have something to take.
        EXPECT_EQ(number("SELECT COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO INDEXED BY IX_ITEM_REQUISICAO_A_RETIRAR"
                         " WHERE CODIGO_MATERIAL = 100 AND REQUISICAO_ABERTA = 1 AND DATA_REQUISICAO IS NOT NULL"
                         "   AND QUANTIDADE_REQUISITADA - COALESCE(QUANTIDADE_RETIRADA, 0) > 0"),
                  c.reserved > 0 ? 1 : 0);
        kept::expectKeptFiguresMatchTheRows(session());
    }
}

// A folder of the version before, whose ledger and requisitions were written
// by that version's triggers, gets the kept figures computed on upgrade.
TEST_F(KeptFigures, UpgradeOfAFolderOfTheVersionBeforeComputesTheKeptFigures) {
    randomHistory(7, 80);
    requisition(2026, 1, day(2026, 3, 10));
    requisition(2026, 2, day(2026, 3, 11), 1, /*attended*/ true);
    requisition(2026, 3, day(2026, 3, 12), 1, false, /*cancelled*/ true);
    for (int n = 1; n <= 3; ++n) item(2026, n, 100, 10, 5 * n, 0, 5 * n, 7);
    // The version before goes on writing: a back-dated row through its own
    // triggers, and a requisition cancelled.
    auto s = upgraded(testsupport::makeFolderBeforeKeptFigures,
                      "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO,"
                      " ESPECIE, OPERACAO, QUANTIDADE, VALOR) VALUES (100, 11, " + num(day(2026, 3, 2)) +
                          ", 'NFE', 'E', 40, 99.5);"
                          "UPDATE ORBEX_MAT.REQUISICAO SET DATA_CANCELAMENTO = DATA WHERE NUMERO_REQUISICAO = 1;",
                      4);
    writeAndCheck(*s,
                  "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
                  " DATA_SALDO, ESPECIE, OPERACAO, QUANTIDADE, VALOR) VALUES (101, 20, 46083, 'REQ', 'S', 3, 0);"
                  "UPDATE ORBEX_MAT.REQUISICAO SET DATA_CANCELAMENTO = NULL WHERE NUMERO_REQUISICAO = 3;");
}

// A folder of the version before the quota commitment index, whose items
// carry no copy of their requisition yet, gets them on upgrade; the version
// before wrote on in the meantime (an item, a requisition moved to another
// company and date).
TEST_F(KeptFigures, UpgradeOfAFolderBeforeTheQuotaCommitmentIndexCopiesTheRequisitions) {
    randomHistory(11, 60);
    requisition(2026, 1, day(2026, 3, 10));
    requisition(2026, 2, day(2026, 3, 11), 2);
    requisition(2026, 3, day(2026, 3, 12), 1, false, /*cancelled*/ true);
    for (int n = 1; n <= 3; ++n) item(2026, n, 100, 10, 5 * n, 0, 5 * n, 7);
    auto s = upgraded(testsupport::makeFolderBeforeQuotaFigures,
                      "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
                      " CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA, CODIGO_OBJETO_CUSTO)"
                      " VALUES (2026, 1, 101, 10, 4, 4, 8);"
                      "UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_EMPRESA = 1, DATA = " + num(day(2026, 2, 20)) +
                          " WHERE NUMERO_REQUISICAO = 2;",
                      5);
    auto committed = [&] {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(s->db(), "SELECT \"orbex_mat.pkg_cota_consumo.requisitado\"(1, 7, 100, 2026, 3)",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        const double v = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : -1;
        sqlite3_finalize(st);
        return v;
    };
    EXPECT_EQ(committed(), 5 + 10);
    writeAndCheck(*s, "UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_EMPRESA = 2 WHERE NUMERO_REQUISICAO = 1");
    EXPECT_EQ(committed(), 10);
}

// Quota rows written, changed in every column, replaced and deleted keep
// their months, with requisitions of both companies holding commitments.
TEST_F(KeptFigures, QuotaMonthsFollowTheirQuotaRows) {
    randomHistory(31, 120);
    requisition(2026, 1, day(2026, 3, 10));
    requisition(2026, 2, day(2026, 1, 20), 2);
    item(2026, 1, 100, 10, 12, 0, 12, 7);
    item(2026, 1, 101, 11, 5, 0, 5, 8);
    item(2026, 2, 100, 20, 6, 0, 6, 7);
    kept::expectKeptFiguresMatchTheRows(session());
    const std::string into = " INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO,"
                             " CODIGO_MATERIAL, TIPO_COTA, QUANTIDADE_COTA) VALUES ";
    const std::string changes[] = {
        "UPDATE ORBEX_MAT.COTA_CONSUMO SET TIPO_COTA = 'B' WHERE TIPO_COTA = 'T'",
        "UPDATE ORBEX_MAT.COTA_CONSUMO SET QUANTIDADE_COTA = QUANTIDADE_COTA + 0.5",
        "UPDATE ORBEX_MAT.COTA_CONSUMO SET ANO = 2027 WHERE CODIGO_EMPRESA = 2",
        "UPDATE ORBEX_MAT.COTA_CONSUMO SET CODIGO_MATERIAL = 101 WHERE CODIGO_OBJETO_CUSTO = 7 AND CODIGO_EMPRESA = 1",
        "UPDATE ORBEX_MAT.COTA_CONSUMO SET CODIGO_EMPRESA = 2, ANO = 2026 WHERE CODIGO_MATERIAL = 100",
        // A row replaced in place: its old months go without a delete of their own.
        "INSERT OR REPLACE" + into + "(1, 2026, 8, 101, 'T', 4)",
        "INSERT" + into + "(1, 2026, 8, 101, 'S', 7) ON CONFLICT DO UPDATE SET TIPO_COTA = 'M'",
        "INSERT" + into + "(1, 2026, 7, 100, 'A', 3), (1, 2026, 8, 100, 'S', 9)",
        "DELETE FROM ORBEX_MAT.COTA_CONSUMO WHERE TIPO_COTA = 'M'",
        "DELETE FROM ORBEX_MAT.COTA_CONSUMO",
    };
    for (const std::string& change : changes) {
        SCOPED_TRACE(change);
        exec(change);
        kept::expectKeptFiguresMatchTheRows(session());
    }
}

// A month's period starts and ends on the calendar's days, over leap years,
// a century that is not one, and the first and last years a quota takes.
TEST_F(KeptFigures, QuotaPeriodsStartAndEndOnTheCalendarsDays) {
    exec("DELETE FROM ORBEX_MAT.COTA_CONSUMO");
    struct Case {
        int year;
        const char* type;
        int month;
        QDate first;
        QDate last;
    };
    const Case cases[] = {
        {2024, "B", 2, QDate(2024, 1, 1), QDate(2024, 2, 29)}, {2100, "M", 2, QDate(2100, 2, 1), QDate(2100, 2, 28)},
        {2000, "T", 3, QDate(2000, 1, 1), QDate(2000, 3, 31)}, {2026, "T", 5, QDate(2026, 4, 1), QDate(2026, 5, 31)},
        {2026, "S", 7, QDate(2026, 7, 1), QDate(2026, 7, 31)}, {2026, "A", 12, QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {1, "A", 1, QDate(1, 1, 1), QDate(1, 1, 31)},          {9999, "S", 12, QDate(9999, 7, 1), QDate(9999, 12, 31)},
    };
    int costObject = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year * 100 + c.month);
        const std::string key = "CODIGO_EMPRESA = 1 AND ANO = " + std::to_string(c.year) +
                                " AND CODIGO_OBJETO_CUSTO = " + std::to_string(++costObject) +
                                " AND CODIGO_MATERIAL = 100";
        exec("INSERT INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, TIPO_COTA,"
             " QUANTIDADE_COTA) VALUES (1, " + std::to_string(c.year) + ", " + std::to_string(costObject) + ", 100, '" +
             c.type + "', 25)");
        const std::string month = " FROM ORBEX_MAT.COTA_CONSUMO_MES WHERE " + key + " AND MES = " + std::to_string(c.month);
        EXPECT_EQ(number(("SELECT INICIO" + month).c_str()), day(c.first.year(), c.first.month(), c.first.day()));
        EXPECT_EQ(number(("SELECT FIM" + month).c_str()), day(c.last.year(), c.last.month(), c.last.day()) + 1);
        EXPECT_EQ(number(("SELECT \"orbex_mat.pkg_cota_consumo.saldo_disponivel\"(1, " + std::to_string(costObject) +
                          ", 100, " + std::to_string(c.year) + ", " + std::to_string(c.month) + ")").c_str()),
                  25);
    }
}

// A folder of the version before the quota months gets them worked out on
// upgrade, after that version wrote on (a quota row, an item approved, an
// exit for a cost object), and keeps them from there on.
TEST_F(KeptFigures, UpgradeOfAFolderBeforeTheQuotaMonthsWorksThemOut) {
    randomHistory(13, 60);
    requisition(2026, 1, day(2026, 3, 10));
    item(2026, 1, 100, 10, 8, 0, 8, 7);
    auto s = upgraded(testsupport::makeFolderBeforeQuotaMonths,
                      "INSERT INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL,"
                      " TIPO_COTA, QUANTIDADE_COTA) VALUES (1, 2026, 7, 101, 'S', 30);"
                      "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 3;"
                      "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO,"
                      " ESPECIE, OPERACAO, QUANTIDADE, VALOR, CODIGO_OBJETO_CUSTO) VALUES (101, 10, " +
                          num(day(2026, 3, 5)) + ", 'REQ', 'S', 2, 0, 7);",
                      7);
    writeAndCheck(*s,
                  "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 8;"
                  "DELETE FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE CODIGO_MATERIAL = 101"
                  " AND ESPECIE = 'REQ' AND ID_CONTA_CORRENTE_ESTOQUE % 2 = 0;");
}

}  // namespace

namespace {

// The scale generator writes the ledger's balances itself, with the insert
// trigger set aside, and the quota months with their quota rows, written
// last: they are what the triggers would have kept, and the triggers are
// back for the ledger rows and approvals written after the load.
TEST(KeptFiguresScale, ScaleDataWritesTheBalancesTheTriggersKeep) {
    testsupport::TempSuiteFolder folder;
    suite::ScaleOptions options;
    options.factor = 0.002;
    options.today = QDate(2026, 3, 20);
    suite::ScaleData::generate(folder.path(), options);
    auto s = folder.ownerSession();
    kept::expectKeptFiguresMatchTheRows(*s);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(s->db(),
                           "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
                           " DATA_SALDO, ESPECIE, OPERACAO, QUANTIDADE, VALOR)"
                           " SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO - 100, 'NFE', 'E', 5, 12.5"
                           "   FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE ID_CONTA_CORRENTE_ESTOQUE % 97 = 0;"
                           "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
                           " DATA_SALDO, ESPECIE, OPERACAO, QUANTIDADE, VALOR, CODIGO_OBJETO_CUSTO)"
                           " SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO - 30, 'REQ', 'S', 1, 0,"
                           "        CODIGO_OBJETO_CUSTO"
                           "   FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE"
                           "  WHERE CODIGO_OBJETO_CUSTO IS NOT NULL AND ID_CONTA_CORRENTE_ESTOQUE % 5 = 0;"
                           "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = QUANTIDADE_REQUISITADA"
                           " WHERE CODIGO_OBJETO_CUSTO IS NOT NULL AND rowid % 3 = 0;",
                           nullptr, nullptr, &err),
              SQLITE_OK)
        << (err ? err : "");
    kept::expectKeptFiguresMatchTheRows(*s);
}

}  // namespace
