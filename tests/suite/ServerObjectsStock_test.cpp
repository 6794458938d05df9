// Stock server objects against a small ledger whose figures are worked out by
// hand: stock on hand before and after a date, available stock with and
// without a requisition left out, the moving average cost after receipts and
// exits, unit conversion, consumption over periods; and the running balances
// behind them, after rows written in any order, changed and deleted, and
// after an upgrade of a folder that already had a ledger.
#include <QDir>
#include <QTemporaryDir>
#include <random>
#include <vector>

#include "ServerObjectsFixture.h"
#include "suite/Installation.h"
#include "suite/SchemaScripts.h"
#include "suite/ServerClock.h"
#include "suite/SuiteSchemas.h"

namespace {

using servertest::at;
using servertest::day;

// Material 100 in company 1 (warehouses 10 and 11) and company 2 (20):
//   03-02        E 100 at 200  (w10)   company 1: 100 units, 200.00, average 2.00
//   03-03        E 100 at 300  (w11)   200 units, 500.00, average 2.50
//   03-04        E 500 at 5000 (w20)   company 2: average 10.00
//   03-05        S  40         (w10)   valued 40 x 2.50 = 100: 160 units, 400.00, still 2.50
//   03-06 15:00  E  40 at 160  (w10)   200 units, 560.00, average 2.80 (entries alone: 660/240 = 2.75)
//   03-07        S  10         (w20)   valued at company 2's 10.00, not company 1's
//   03-09        S  60         (w10)   valued 60 x 2.80 = 168: 140 units, 392.00, still 2.80
// Warehouse 10 holds 100 from 03-02, 60 from 03-05, 100 from 03-06, 40 from 03-09.
class ServerObjectsStock : public servertest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        movement(day(2026, 3, 2), 100, 10, "NFE", "E", 100, 200);
        movement(day(2026, 3, 3), 100, 11, "NFE", "E", 100, 300);
        movement(day(2026, 3, 4), 100, 20, "NFE", "E", 500, 5000);
        movement(day(2026, 3, 5), 100, 10, "REQ", "S", 40, 0, 500, 1);
        movement(at(2026, 3, 6, 15), 100, 10, "NFE", "E", 40, 160);
        movement(day(2026, 3, 7), 100, 20, "REQ", "S", 10);
        movement(day(2026, 3, 9), 100, 10, "REQ", "S", 60, 0, 500, 2);
    }

    QVariant stock(int material, int warehouse, const QVariant& date) {
        return value("SELECT ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(:m, :a, :d) FROM DUAL",
                     {{"m", material}, {"a", warehouse}, {"d", date}});
    }
    QVariant cost(int material, const QVariant& date, int company) {
        return value("SELECT ORBEX_MAT.CUSTO_MEDIO(:m, :d, :e) FROM DUAL", {{"m", material}, {"d", date}, {"e", company}});
    }

    // Open, attended, cancelled and fully taken requisitions of material 100.
    void reserve() {
        requisition(2026, 1, day(2026, 3, 1));
        item(2026, 1, 100, 10, 25, 5);  // still to take: 20
        requisition(2026, 2, day(2026, 3, 8));
        item(2026, 2, 100, 10, 15);  // 15
        requisition(2026, 3, day(2026, 3, 1), 1, /*attended*/ true);
        item(2026, 3, 100, 10, 50);
        requisition(2026, 4, day(2026, 3, 1), 1, false, /*cancelled*/ true);
        item(2026, 4, 100, 10, 40);
        requisition(2026, 5, day(2026, 3, 1));
        item(2026, 5, 100, 11, 7);  // another warehouse
        requisition(2026, 6, day(2026, 3, 1));
        item(2026, 6, 100, 10, 8, 8);  // all taken
    }
};

TEST_F(ServerObjectsStock, StockOnHandCountsEveryMovementUpToTheEndOfTheDay) {
    struct Case {
        int warehouse;
        QDateTime date;
        double expected;
    };
    const Case cases[] = {
        {10, QDateTime(QDate(2026, 3, 1), QTime(23, 59)), 0},
        {10, QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 100},  // the day's entry counts from midnight on
        {10, QDateTime(QDate(2026, 3, 4), QTime(12, 0)), 100},
        {10, QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 60},
        {10, QDateTime(QDate(2026, 3, 6), QTime(9, 0)), 100},  // the 15:00 entry of that day counts
        {10, QDateTime(QDate(2026, 3, 8), QTime(0, 0)), 100},
        {10, QDateTime(QDate(2026, 3, 9), QTime(0, 0)), 40},
        {10, QDateTime(QDate(2027, 1, 1), QTime(0, 0)), 40},
        {11, QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 0},
        {11, QDateTime(QDate(2026, 3, 9), QTime(0, 0)), 100},
        {20, QDateTime(QDate(2026, 3, 9), QTime(0, 0)), 490},
        {99, QDateTime(QDate(2026, 3, 9), QTime(0, 0)), 0},  // no movement at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warehouse);
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_FIGURE(stock(100, c.warehouse, c.date), c.expected);
    }
}

TEST_F(ServerObjectsStock, ModuleReadsStockAvailabilityAndNegativeFlagOfToday) {
    reserve();
    suite::ServerClock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
    auto st = connection().prepare(QStringLiteral(
        "SELECT /*PRG# 2055*/ orbex_mat.pkg_requisicao_reservado.saldo_disponivel(:material,:almoxarifado,"
        "trunc(sysdate),:ano_requisicao, :numero_requisicao) ESTOQUE_DISPONIVEL,\n"
        "       orbex_mat.estoque_atual_almoxarifado (:material,:almoxarifado,trunc(sysdate)) ESTOQUE_MATERIAL,\n"
        "       orbex_mat.permite_estoque_negativo(:material) PERMITE_ESTOQUE_NEGATIVO FROM Dual"));
    st->bind(QStringLiteral("material"), 100);
    st->bind(QStringLiteral("almoxarifado"), 10);
    st->bind(QStringLiteral("ano_requisicao"), 2026);
    st->bind(QStringLiteral("numero_requisicao"), 1);
    ASSERT_TRUE(st->next());
    EXPECT_FIGURE(st->value(0), 40 - 15);  // requisition 2026/1 is the one being saved
    EXPECT_FIGURE(st->value(1), 40);
    EXPECT_FIGURE(st->value(2), 0);
    suite::ServerClock::reset();
}

TEST_F(ServerObjectsStock, AvailableStockLeavesOutOnlyOpenReservationsAndTheGivenRequisition) {
    reserve();
    struct Case {
        const char* sql;
        double expected;
    };
    const Case cases[] = {
        // 40 on hand less 20 (2026/1) and 15 (2026/2); attended, cancelled, taken and other warehouses do not count.
        {"SALDO_DISPONIVEL(100, 10, :d)", 40 - 20 - 15},
        {"SALDO_DISPONIVEL(100, 10, :d, 2026, 1)", 40 - 15},
        {"SALDO_DISPONIVEL(100, 10, :d, 2026, 2)", 40 - 20},
        {"SALDO_DISPONIVEL(100, 10, :d, 2026, 3)", 40 - 20 - 15},  // leaving out what reserves nothing
        {"SALDO_DISPONIVEL(100, 10, :d, 2025, 1)", 40 - 20 - 15},  // same number, another year
        {"SALDO_DISPONIVEL(100, 10, :d, NULL, NULL)", 40 - 20 - 15},
        {"SALDO_DISPONIVEL(100, 11, :d)", 100 - 7},
        {"SALDO_DISPONIVEL(100, 10, :d - 8)", 0 - 20 - 15},  // 03-01: reservations outrun the stock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QStringLiteral("SELECT ORBEX_MAT.PKG_REQUISICAO_RESERVADO.%1 FROM DUAL").arg(QLatin1String(c.sql));
        EXPECT_FIGURE(value(sql, {{"d", QDate(2026, 3, 9)}}), c.expected);
    }
    // The same reservations as the view of open requisitions holds.
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(100, 10, :d) - SUM(QUANTIDADE)"
                        "  FROM ORBEX_MAT.REQUISICAO_RESERVADO WHERE CODIGO_MATERIAL = 100 AND CODIGO_ALMOXARIFADO = 10",
                        {{"d", QDate(2026, 3, 9)}}),
                  40 - 20 - 15);
}

TEST_F(ServerObjectsStock, MovingAverageCostAfterReceiptsAndExits) {
    struct Case {
        QDate date;
        int company;
        double expected;
    };
    const Case cases[] = {
        {QDate(2026, 3, 1), 1, 0},     // nothing received yet
        {QDate(2026, 3, 2), 1, 2.00},  // 200 / 100
        {QDate(2026, 3, 3), 1, 2.50},  // 500 / 200, both warehouses of the company
        {QDate(2026, 3, 5), 1, 2.50},  // the exit leaves at the average and does not move it
        {QDate(2026, 3, 6), 1, 2.80},  // (160 x 2.50 + 160) / 200, not the entries' 660 / 240
        {QDate(2026, 3, 9), 1, 2.80},
        {QDate(2026, 3, 9), 2, 10.00},
        {QDate(2026, 3, 9), 3, 0},  // a company without the material
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        SCOPED_TRACE(c.company);
        EXPECT_FIGURE(cost(100, c.date, c.company), c.expected);
    }
    // The exits written without a value carry the average of their company and date.
    auto exits = connection().prepare(QStringLiteral(
        "SELECT VALOR FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE CODIGO_MATERIAL = 100 AND OPERACAO = 'S'"
        " ORDER BY DATA_SALDO"));
    std::vector<double> values;
    while (exits->next()) values.push_back(exits->value(0).toDouble());
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 100, 1e-9);  // 40 x 2.50
    EXPECT_NEAR(values[1], 100, 1e-9);  // 10 x 10.00 in company 2
    EXPECT_NEAR(values[2], 168, 1e-9);  // 60 x 2.80
}

TEST_F(ServerObjectsStock, AverageCostWithoutStockIsTheLastReceiptsAndAGivenExitValueStays) {
    movement(day(2026, 3, 2), 102, 10, "NFE", "E", 10, 50);
    movement(day(2026, 3, 4), 102, 11, "REQ", "S", 10);  // valued 10 x 5.00 from the company's stock
    movement(day(2026, 3, 6), 102, 10, "NFE", "E", 4, 24);
    movement(day(2026, 3, 7), 102, 10, "REQ", "S", 4, 99);  // a value of its own stays
    EXPECT_FIGURE(cost(102, QDate(2026, 3, 3), 1), 5.00);
    EXPECT_FIGURE(cost(102, QDate(2026, 3, 4), 1), 5.00);  // no stock: the last receipt's 50 / 10
    EXPECT_FIGURE(cost(102, QDate(2026, 3, 6), 1), 6.00);  // 24 / 4 on an empty stock
    EXPECT_FIGURE(cost(102, QDate(2026, 3, 8), 1), 6.00);  // stock 0 again: the last receipt's 24 / 4
    EXPECT_FIGURE(value("SELECT VALOR FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE CODIGO_MATERIAL = 102"
                        " AND DATA_SALDO = :d",
                        {{"d", QDate(2026, 3, 4)}}),
                  50);
    EXPECT_FIGURE(value("SELECT VALOR FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE CODIGO_MATERIAL = 102"
                        " AND DATA_SALDO = :d",
                        {{"d", QDate(2026, 3, 7)}}),
                  99);
}

TEST_F(ServerObjectsStock, AverageCostAndConsumptionDefaultToTheSessionsCompany) {
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.CUSTO_MEDIO(100, :d) FROM DUAL", {{"d", QDate(2026, 3, 9)}}), 2.80);
    connection().exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(2); END;"));
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.CUSTO_MEDIO(100, :d) FROM DUAL", {{"d", QDate(2026, 3, 9)}}), 10.00);
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.CUSTO_MEDIO(100, :d, NULL) FROM DUAL", {{"d", QDate(2026, 3, 9)}}), 10.00);
    // Company 2 issued 10 in the twelve weeks up to 03-09.
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.CONSUMO_MEDIO(100, :d) FROM DUAL", {{"d", QDate(2026, 3, 9)}}), 10.0 / 12);
}

TEST_F(ServerObjectsStock, NegativeStockFlagOfTheMaterial) {
    const std::pair<int, double> cases[] = {{100, 0}, {101, 1}, {102, 0}, {999, 0}};
    for (const auto& [material, expected] : cases) {
        SCOPED_TRACE(material);
        EXPECT_FIGURE(value("SELECT ORBEX_MAT.PERMITE_ESTOQUE_NEGATIVO(:m) FROM DUAL", {{"m", material}}), expected);
    }
}

TEST_F(ServerObjectsStock, QuantityInTheStockUnitThroughTheMaterialsUnits) {
    struct Case {
        int material;
        double quantity;
        const char* unit;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {100, 3, "UN", 3},         // the stock unit itself
        {100, 2, "CX", 100},       // an equivalent unit of 50
        {100, 2, "DZ", 24},        // a sales box; the smaller of the two products sharing the unit
        {100, 0.5, "CX", 25},
        {100, 1, "KG", {}},        // a unit the material is not known in
        {104, 1, "UN", {}},        // another material's unit
        {999, 1, "UN", {}},        // no such material
        {100, 1, nullptr, {}},     // no unit typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        SCOPED_TRACE(c.unit ? c.unit : "(null)");
        const QVariant v = value(
            "select /*PRG# 2055*/ orbex_mat.pkg_conta_corrente_estoque.quantidade_convertida(:codigo_material,"
            ":quantidade,:codigo_unidade_medida) quantidade_convertida from dual",
            {{"codigo_material", c.material},
             {"quantidade", c.quantity},
             {"codigo_unidade_medida", c.unit ? QVariant(QString::fromLatin1(c.unit)) : QVariant()}});
        if (c.expected) {
            EXPECT_FIGURE(v, *c.expected);
        } else {
            EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
        }
    }
}

// Material 103, company 1 unless noted:
//   01-10 E 1000 (w10)   01-15 S 30 (w10)   02-10 S 60 (w11)   02-20 transfer S 45 (w10) / E 45 (w11)
//   03-05 S 90 (w10)     03-31 18:00 S 12 (w10)   04-01 S 24 (w10)   03-10 S 1000 (w20, company 2)
class ServerObjectsConsumption : public servertest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        movement(day(2026, 1, 10), 103, 10, "NFE", "E", 1000, 1000);
        movement(day(2026, 1, 15), 103, 10, "REQ", "S", 30);
        movement(day(2026, 2, 10), 103, 11, "REQ", "S", 60);
        movement(day(2026, 2, 20), 103, 10, "TRF", "S", 45);
        movement(day(2026, 2, 20), 103, 11, "TRF", "E", 45, 45);
        movement(day(2026, 3, 5), 103, 10, "REQ", "S", 90);
        movement(at(2026, 3, 31, 18), 103, 10, "REQ", "S", 12);
        movement(day(2026, 4, 1), 103, 10, "REQ", "S", 24);
        movement(day(2026, 2, 1), 103, 20, "NFE", "E", 2000, 2000);
        movement(day(2026, 3, 10), 103, 20, "REQ", "S", 1000);
    }
};

TEST_F(ServerObjectsConsumption, IssuesOfAPeriodCountWholeDaysAndLeaveTransfersOut) {
    struct Case {
        QDate from;
        QVariant to;
        int company;
        double expected;
    };
    const Case cases[] = {
        {QDate(2026, 3, 1), QDate(2026, 3, 31), 1, 90 + 12},  // the 18:00 exit of the last day counts
        {QDate(2026, 3, 1), QDateTime(QDate(2026, 3, 31), QTime(8, 0)), 1, 90 + 12},
        {QDate(2026, 3, 1), QDate(2026, 3, 30), 1, 90},
        {QDate(2026, 2, 1), QDate(2026, 2, 28), 1, 60},  // the transfer is no issue
        {QDate(2026, 1, 1), QDate(2026, 12, 31), 1, 30 + 60 + 90 + 12 + 24},
        {QDate(2026, 3, 1), QDate(2026, 3, 31), 2, 1000},
        {QDate(2026, 5, 1), QDate(2026, 5, 31), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        SCOPED_TRACE(c.to.toString().toStdString());
        EXPECT_FIGURE(value("SELECT ORBEX_MAT.SAIDAS(103, :de, :ate, :e) FROM DUAL",
                            {{"de", c.from}, {"ate", c.to}, {"e", c.company}}),
                      c.expected);
    }
}

TEST_F(ServerObjectsConsumption, WeeklyAverageOfTheTwelveWeeksEndingWithTheDate) {
    struct Case {
        QDate date;
        double expected;
    };
    const Case cases[] = {
        // 03-31 looks back to 01-07: 30 + 60 + 90 + 12.
        {QDate(2026, 3, 31), (30 + 60 + 90 + 12) / 12.0},
        // 04-08 looks back to 01-15, the first exit's day: + 24.
        {QDate(2026, 4, 8), (30 + 60 + 90 + 12 + 24) / 12.0},
        // 04-09 looks back to 01-16: the 01-15 exit has left the window.
        {QDate(2026, 4, 9), (60 + 90 + 12 + 24) / 12.0},
        {QDate(2026, 1, 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_FIGURE(value("SELECT ORBEX_MAT.CONSUMO_MEDIO(103, :d, 1) FROM DUAL", {{"d", c.date}}), c.expected);
    }
}

TEST_F(ServerObjectsConsumption, QuarterlyUseIsTheMonthlyAverageOfTheThreeMonthsBefore) {
    struct Case {
        QDate date;
        int company;
        double expected;
    };
    const Case cases[] = {
        {QDate(2026, 4, 15), 1, (30 + 60 + 102) / 3.0},  // January to March; April's own exit not
        {QDate(2026, 4, 1), 1, (30 + 60 + 102) / 3.0},
        {QDate(2026, 3, 31), 1, (0 + 30 + 60) / 3.0},   // December to February
        {QDate(2026, 4, 15), 2, 1000 / 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_FIGURE(value("SELECT ORBEX_MAT.PKG_SOLICITACAO_COMPRA.CONSUMO_MEDIO_TRIMESTRE(103, :d, :e) FROM DUAL",
                            {{"d", c.date}, {"e", c.company}}),
                      c.expected);
    }
}

TEST_F(ServerObjectsConsumption, StockConsultationShowsStockCostConsumptionAndCoverage) {
    suite::ServerClock::setFixed(QDateTime(QDate(2026, 3, 31), QTime(20, 0)));
    exec("INSERT INTO ORBEX_MAT.IDENTIFICACAO (CODIGO_IDENTIFICACAO, DESCRICAO) VALUES (1, 'Estoque');"
         "UPDATE ORBEX_MAT.MATERIAL SET CODIGO_IDENTIFICACAO = 1;"
         "INSERT INTO ORBEX_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO) VALUES (103, 10), (103, 11), (103, 20);");
    auto st = connection().prepare(QStringLiteral(
        "SELECT sum(Estoque_Atual) Estoque_Atual, Consumo_Medio, Custo_Medio\n"
        "  FROM (SELECT ORBEX_MAT.Estoque_Atual_Almoxarifado(Estoque.Codigo_Material, Estoque.Codigo_Almoxarifado, Sysdate) Estoque_Atual,\n"
        "               ORBEX_MAT.Consumo_Medio(Estoque.Codigo_Material, Sysdate) Consumo_Medio,\n"
        "               ORBEX_MAT.Custo_Medio(Estoque.Codigo_Material, Sysdate, almoxarifado.codigo_empresa) Custo_Medio\n"
        "          FROM ORBEX_MAT.Almoxarifado, orbex_mat.estoque\n"
        "         WHERE Almoxarifado.Codigo_Almoxarifado = Estoque.Codigo_Almoxarifado\n"
        "           And Almoxarifado.Codigo_Empresa = DECODE(:Empresa, 0, Almoxarifado.Codigo_Empresa, :Empresa)\n"
        "           and Estoque.Codigo_Material = :material)\n"
        "GROUP BY Consumo_Medio, Custo_Medio"));
    st->bind(QStringLiteral("Empresa"), 1);
    st->bind(QStringLiteral("material"), 103);
    ASSERT_TRUE(st->next());
    // Company 1 holds 1000 - 30 - 60 - 45 + 45 - 90 - 12 = 808 units; every exit left at 1.00.
    EXPECT_FIGURE(st->value(0), 808);
    EXPECT_FIGURE(st->value(1), (30 + 60 + 90 + 12) / 12.0);
    EXPECT_FIGURE(st->value(2), 1.00);
    EXPECT_FALSE(st->next());
    suite::ServerClock::reset();
}

// ---------------------------------------------------------------------------
// Running balances

// Every row's running balances against a sum over the ledger, and the stock
// function against a direct sum at every day of the period.
void expectBalancesMatchTheLedger(suite::Session& s, db::Connection& c) {
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(
                  s.db(),
                  "SELECT COUNT(*) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE R"
                  " WHERE ABS(R.SALDO_QUANTIDADE - (SELECT SUM(CASE P.OPERACAO WHEN 'E' THEN P.QUANTIDADE"
                  "        ELSE -P.QUANTIDADE END) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE P"
                  "        WHERE P.CODIGO_MATERIAL = R.CODIGO_MATERIAL AND P.CODIGO_ALMOXARIFADO = R.CODIGO_ALMOXARIFADO"
                  "          AND (P.DATA_SALDO < R.DATA_SALDO OR (P.DATA_SALDO = R.DATA_SALDO AND P.rowid <= R.rowid))))"
                  "       > 1e-6"
                  "    OR ABS(R.SALDO_VALOR - (SELECT SUM(CASE P.OPERACAO WHEN 'E' THEN P.VALOR ELSE -P.VALOR END)"
                  "        FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE P"
                  "        WHERE P.CODIGO_MATERIAL = R.CODIGO_MATERIAL AND P.CODIGO_ALMOXARIFADO = R.CODIGO_ALMOXARIFADO"
                  "          AND (P.DATA_SALDO < R.DATA_SALDO OR (P.DATA_SALDO = R.DATA_SALDO AND P.rowid <= R.rowid))))"
                  "       > 1e-6"
                  "    OR ABS(R.SAIDA_ACUMULADA - (SELECT SUM(CASE WHEN P.OPERACAO = 'S' AND P.ESPECIE <> 'TRF'"
                  "        THEN P.QUANTIDADE ELSE 0 END) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE P"
                  "        WHERE P.CODIGO_MATERIAL = R.CODIGO_MATERIAL AND P.CODIGO_ALMOXARIFADO = R.CODIGO_ALMOXARIFADO"
                  "          AND (P.DATA_SALDO < R.DATA_SALDO OR (P.DATA_SALDO = R.DATA_SALDO AND P.rowid <= R.rowid))))"
                  "       > 1e-6"
                  "    OR R.SALDO_QUANTIDADE IS NULL OR R.SALDO_VALOR IS NULL OR R.SAIDA_ACUMULADA IS NULL",
                  -1, &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(s.db());
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0) << "rows whose running balances disagree with the ledger";
    sqlite3_finalize(st);

    // Stock of a warehouse at every day, and a company's issues of every week.
    auto direct = c.prepare(QStringLiteral(
        "SELECT ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(:m, :a, :d),"
        "       (SELECT COALESCE(SUM(CASE OPERACAO WHEN 'E' THEN QUANTIDADE ELSE -QUANTIDADE END), 0)"
        "          FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE"
        "         WHERE CODIGO_MATERIAL = :m AND CODIGO_ALMOXARIFADO = :a AND DATA_SALDO < TRUNC(:d) + 1),"
        "       ORBEX_MAT.SAIDAS(:m, :d - 6, :d, :a / 10),"
        "       (SELECT COALESCE(SUM(C.QUANTIDADE), 0) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C, ORBEX_MAT.ALMOXARIFADO A"
        "         WHERE A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO AND A.CODIGO_EMPRESA = :a / 10"
        "           AND C.CODIGO_MATERIAL = :m AND C.OPERACAO = 'S' AND C.ESPECIE <> 'TRF'"
        "           AND C.DATA_SALDO >= TRUNC(:d) - 6 AND C.DATA_SALDO < TRUNC(:d) + 1)"
        "  FROM DUAL"));
    for (int material : {100, 101}) {
        for (int warehouse : {10, 11, 20}) {
            for (int d = 0; d <= 40; ++d) {
                direct->bind(QStringLiteral("m"), material);
                direct->bind(QStringLiteral("a"), warehouse);
                direct->bind(QStringLiteral("d"), day(2026, 2, 25) + d + 0.5);
                ASSERT_TRUE(direct->next());
                EXPECT_NEAR(direct->value(0).toDouble(), direct->value(1).toDouble(), 1e-6)
                    << material << "/" << warehouse << " day " << d;
                EXPECT_NEAR(direct->value(2).toDouble(), direct->value(3).toDouble(), 1e-6)
                    << material << " company " << warehouse / 10 << " week to day " << d;
                direct->reset();
            }
        }
    }
}

class ServerObjectsLedger : public servertest::ServerFixture {};

TEST_F(ServerObjectsLedger, RunningBalancesFollowRowsWrittenInAnyOrderChangedAndDeleted) {
    std::mt19937 random(20260309);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int materials[] = {100, 101};
    const int warehouses[] = {10, 11, 20};
    // Rows in random date order, several on one day, some at a time of day;
    // exits are requisitions or transfers, valued by the ledger or not.
    for (int i = 0; i < 150; ++i) {
        const bool entry = pick(3) != 0;
        const double date = day(2026, 3, 1) + pick(30) + (pick(4) == 0 ? 0.25 * pick(4) : 0);
        movement(date, materials[pick(2)], warehouses[pick(3)], entry ? "NFE" : (pick(4) == 0 ? "TRF" : "REQ"),
                 entry ? "E" : "S", 1 + pick(50), entry ? 10.0 * (1 + pick(9)) : (pick(2) ? 0 : 7.5));
    }
    expectBalancesMatchTheLedger(session(), connection());

    // Changes of every kind: date, quantity, operation, warehouse, material, value, id; and deletions.
    const char* changes[] = {
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET DATA_SALDO = DATA_SALDO - 9 WHERE ID_CONTA_CORRENTE_ESTOQUE % 7 = 0",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET DATA_SALDO = DATA_SALDO + 4.5 WHERE ID_CONTA_CORRENTE_ESTOQUE % 11 = 3",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET QUANTIDADE = QUANTIDADE * 2 WHERE ID_CONTA_CORRENTE_ESTOQUE % 5 = 1",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET OPERACAO = CASE OPERACAO WHEN 'E' THEN 'S' ELSE 'E' END"
        " WHERE ID_CONTA_CORRENTE_ESTOQUE % 13 = 2",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET ESPECIE = CASE ESPECIE WHEN 'REQ' THEN 'TRF' ELSE 'REQ' END"
        " WHERE OPERACAO = 'S' AND ID_CONTA_CORRENTE_ESTOQUE % 4 = 1",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET CODIGO_ALMOXARIFADO = 11 WHERE ID_CONTA_CORRENTE_ESTOQUE % 9 = 4",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET DATA_SALDO = DATA_SALDO + 1, QUANTIDADE = QUANTIDADE + 1,"
        " ESPECIE = 'TRF' WHERE OPERACAO = 'S' AND ID_CONTA_CORRENTE_ESTOQUE % 12 = 7",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET CODIGO_MATERIAL = 101, VALOR = VALOR + 3"
        " WHERE ID_CONTA_CORRENTE_ESTOQUE % 8 = 5",
        "UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE SET ID_CONTA_CORRENTE_ESTOQUE = ID_CONTA_CORRENTE_ESTOQUE + 1000"
        " WHERE ID_CONTA_CORRENTE_ESTOQUE % 10 = 6",
        "DELETE FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE ID_CONTA_CORRENTE_ESTOQUE % 6 = 0",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        exec(change);
        expectBalancesMatchTheLedger(session(), connection());
    }
}

// A folder made before the running balances existed, with a ledger, gets
// them on upgrade.
TEST(ServerObjectsUpgrade, LedgerOfAnOlderFolderGetsItsRunningBalances) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("db"));
    QDir().mkpath(folder);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder).filePath(QString::fromLatin1(suite::kMainFile)).toUtf8().constData(), &db),
                  SQLITE_OK);
        auto run = [&](const std::string& sql) {
            char* err = nullptr;
            const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
            EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << "\n" << sql.substr(0, 200);
            sqlite3_free(err);
        };
        for (const QString& schema : suite::schemaNames())
            run("ATTACH DATABASE '" + QDir(folder).filePath(suite::schemaFileName(schema)).toStdString() + "' AS \"" +
                schema.toStdString() + "\"");
        run("BEGIN");
        for (const auto& s : suite::schemaScripts())
            if (s.version <= 2) run(s.sql);
        run("INSERT INTO ORBEX_MAT.UNIDADE_MEDIDA VALUES ('UN', 'Unidade');"
            "INSERT INTO ORBEX_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (1, 'F');"
            "INSERT INTO ORBEX_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (1, 1, 'G');"
            "INSERT INTO ORBEX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA) VALUES (10, 'A', 1), (11, 'B', 1);"
            "INSERT INTO ORBEX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO)"
            " VALUES (100, 'M', 'UN', 1, 1);"
            "INSERT INTO ORBEX_MAT.ESPECIE VALUES ('REQ', 'Requisição'), ('TRF', 'Transferência'), ('NFE', 'Nota');"
            "INSERT INTO ORBEX_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO, CLASSIFICACAO,"
            " CODIGO_ESPECIE) VALUES (2, 'Transferência', 'S', 'T', 'TRF');"
            // Written out of date order, in warehouse 10: 03-05 E 10 at 30, 03-02 E 20 at 40, 03-09 S 5 at 9,
            // 03-06 transfer S 4 at 8; in warehouse 11: 03-03 E 7 at 7.
            "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO, ESPECIE,"
            " OPERACAO, QUANTIDADE, VALOR) VALUES"
            " (100, 10, " + servertest::num(day(2026, 3, 5)) + ", 'NFE', 'E', 10, 30),"
            " (100, 10, " + servertest::num(day(2026, 3, 2)) + ", 'NFE', 'E', 20, 40),"
            " (100, 10, " + servertest::num(day(2026, 3, 9)) + ", 'REQ', 'S', 5, 9),"
            " (100, 10, " + servertest::num(day(2026, 3, 6)) + ", 'TRF', 'S', 4, 8),"
            " (100, 11, " + servertest::num(day(2026, 3, 3)) + ", 'NFE', 'E', 7, 7);"
            "PRAGMA main.user_version = 2;");
        run("COMMIT");
        sqlite3_close(db);
    }
    ASSERT_EQ(suite::Installation::initialize(folder), 2);
    auto s = db::Connection::openOwnerSession(folder);
    db::Connection c(s.get());
    const std::pair<QDate, double> stock[] = {
        {QDate(2026, 3, 1), 0}, {QDate(2026, 3, 2), 20}, {QDate(2026, 3, 5), 30}, {QDate(2026, 3, 6), 26},
        {QDate(2026, 3, 9), 21}};
    for (const auto& [date, expected] : stock) {
        auto st = c.prepare(QStringLiteral("SELECT ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(100, 10, :d) FROM DUAL"));
        st->bind(QStringLiteral("d"), date);
        ASSERT_TRUE(st->next());
        EXPECT_NEAR(st->value(0).toDouble(), expected, 1e-9) << date.toString(Qt::ISODate).toStdString();
    }
    // Company 1 at the end: 21 + 7 units worth 30 + 40 - 9 - 8 + 7 = 60; of March's exits only
    // the requisition's 5 is an issue.
    auto cost = c.prepare(QStringLiteral(
        "SELECT ORBEX_MAT.CUSTO_MEDIO(100, :d, 1), ORBEX_MAT.SAIDAS(100, :d - 8, :d, 1) FROM DUAL"));
    cost->bind(QStringLiteral("d"), QDate(2026, 3, 9));
    ASSERT_TRUE(cost->next());
    EXPECT_NEAR(cost->value(0).toDouble(), 60.0 / 28, 1e-9);
    EXPECT_NEAR(cost->value(1).toDouble(), 5, 1e-9);
    // And new rows keep them from there on.
    sqlite3_exec(s->db(),
                 ("INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO,"
                  " ESPECIE, OPERACAO, QUANTIDADE, VALOR) VALUES (100, 10, " +
                  servertest::num(day(2026, 3, 4)) + ", 'NFE', 'E', 100, 100)")
                     .c_str(),
                 nullptr, nullptr, nullptr);
    auto after = c.prepare(QStringLiteral("SELECT ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(100, 10, :d) FROM DUAL"));
    after->bind(QStringLiteral("d"), QDate(2026, 3, 9));
    ASSERT_TRUE(after->next());
    EXPECT_NEAR(after->value(0).toDouble(), 121, 1e-9);
}

}  // namespace
