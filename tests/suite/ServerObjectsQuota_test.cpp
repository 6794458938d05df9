// Quota and purchase server objects against hand-built quotas, requisitions,
// purchase orders and purchase requests, with the figures worked out by hand.
#include "ServerObjectsFixture.h"

namespace {

using servertest::day;

// Material 104 of company 1 in 2026; requisition exits (REQ) charged to cost objects:
//   cost object 500, quarterly quota of 100:
//     01-20 S 10 (w10)   02-15 S 15 (w11)   03-31 S 5 (w10)   04-02 S 7 (w10)
//     not counted: 02-10 transfer S 8, 03-01 return E 3, 02-12 S 11 in company 2's warehouse
//   cost object 600, half-yearly quota of 300:   01-05 S 50   06-30 S 25   07-01 S 40
//   cost object 700: 02-11 S 9, and no quota.
// Approved items of open requisitions still to take, by requisition date:
//   500: 2026/10 of 02-01 approved 12, taken 2 -> 10;  2026/17 of 03-12 approved 5 of 8 -> 5;
//        2026/13 of 05-05 approved 4 -> 4
//        not counted: 2026/11 (03-15, not approved), 2026/12 (attended), 2026/15 (cancelled),
//        2026/16 (company 2), 2025/14 (another year)
//   600: 2026/20 of 06-10 approved 30.
class ServerObjectsQuota : public servertest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        exec("INSERT INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL,"
             " TIPO_COTA, QUANTIDADE_COTA) VALUES (1, 2026, 500, 104, 'T', 100), (1, 2026, 600, 104, 'S', 300)");
        movement(day(2026, 1, 2), 104, 10, "NFE", "E", 1000, 1000);
        movement(day(2026, 1, 20), 104, 10, "REQ", "S", 10, 0, 500, 10);
        movement(day(2026, 2, 15), 104, 11, "REQ", "S", 15, 0, 500, 10);
        movement(day(2026, 3, 31), 104, 10, "REQ", "S", 5, 0, 500, 10);
        movement(day(2026, 4, 2), 104, 10, "REQ", "S", 7, 0, 500, 10);
        movement(day(2026, 2, 10), 104, 10, "TRF", "S", 8, 0, 500);
        movement(day(2026, 3, 1), 104, 10, "REQ", "E", 3, 3, 500, 10);
        movement(day(2026, 2, 12), 104, 20, "REQ", "S", 11, 0, 500, 16);
        movement(day(2026, 1, 5), 104, 10, "REQ", "S", 50, 0, 600, 20);
        movement(day(2026, 6, 30), 104, 10, "REQ", "S", 25, 0, 600, 20);
        movement(day(2026, 7, 1), 104, 10, "REQ", "S", 40, 0, 600, 20);
        movement(day(2026, 2, 11), 104, 10, "REQ", "S", 9, 0, 700, 10);

        requisition(2026, 10, day(2026, 2, 1));
        item(2026, 10, 104, 10, 12, 2, 12, 500);
        requisition(2026, 11, day(2026, 3, 15));
        item(2026, 11, 104, 10, 6, 0, 0, 500);
        requisition(2026, 12, day(2026, 3, 20), 1, /*attended*/ true);
        item(2026, 12, 104, 10, 20, 0, 20, 500);
        requisition(2026, 13, day(2026, 5, 5));
        item(2026, 13, 104, 10, 4, 0, 4, 500);
        requisition(2025, 14, day(2025, 12, 28));
        item(2025, 14, 104, 10, 30, 0, 30, 500);
        requisition(2026, 15, day(2026, 3, 10), 1, false, /*cancelled*/ true);
        item(2026, 15, 104, 10, 9, 0, 9, 500);
        requisition(2026, 16, day(2026, 3, 11), 2);
        item(2026, 16, 104, 20, 13, 0, 13, 500);
        requisition(2026, 17, day(2026, 3, 12));
        item(2026, 17, 104, 10, 8, 0, 5, 500);
        requisition(2026, 20, day(2026, 6, 10));
        item(2026, 20, 104, 10, 30, 0, 30, 600);
    }
};

TEST_F(ServerObjectsQuota, QuarterlyAndHalfYearlyFiguresFromTheStartOfThePeriodToTheMonth) {
    struct Case {
        int costObject;
        int month;
        double cota, requisitado, consumido, saldo;
    };
    const Case cases[] = {
        // Quarterly: January alone, then January to February, January to March; May is April to May.
        {500, 1, 100, 0, 10, 100 - 10 - 0},
        {500, 2, 100, 10, 10 + 15, 100 - 25 - 10},
        {500, 3, 100, 10 + 5, 10 + 15 + 5, 100 - 30 - 15},
        {500, 5, 100, 4, 7, 100 - 7 - 4},
        // Half-yearly: March is January to March, June January to June, July July alone.
        {600, 3, 300, 0, 50, 300 - 50},
        {600, 6, 300, 30, 50 + 25, 300 - 75 - 30},
        {600, 7, 300, 0, 40, 300 - 40},
    };
    // The approval window's quota query, as the module writes it.
    auto st = connection().prepare(QStringLiteral(
        "  SELECT /*PRG# 2055*/ c.codigo_material,\n"
        "         orbex_mat.pkg_cota_consumo.cota(c.codigo_empresa, c.codigo_objeto_custo, c.codigo_material, c.ano, :mes) cota,\n"
        "         orbex_mat.pkg_cota_consumo.requisitado(c.codigo_empresa, c.codigo_objeto_custo, c.codigo_material, c.ano, :mes) requisitado,\n"
        "         orbex_mat.pkg_cota_consumo.consumido(c.codigo_empresa, c.codigo_objeto_custo, c.codigo_material, c.ano, :mes) consumido,\n"
        "         orbex_mat.pkg_cota_consumo.saldo_disponivel(c.codigo_empresa,c.codigo_objeto_custo, c.codigo_material, c.ano, :mes) saldo\n"
        "    FROM orbex_mat.cota_consumo c\n"
        "   WHERE c.codigo_empresa = :codigo_empresa\n"
        "     AND c.ano = :ano\n"
        "     AND c.codigo_objeto_custo = :codigo_objeto_custo\n"
        "     AND c.codigo_material = :codigo_material"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costObject);
        SCOPED_TRACE(c.month);
        st->bind(QStringLiteral("mes"), c.month);
        st->bind(QStringLiteral("codigo_empresa"), 1);
        st->bind(QStringLiteral("ano"), 2026);
        st->bind(QStringLiteral("codigo_objeto_custo"), c.costObject);
        st->bind(QStringLiteral("codigo_material"), 104);
        ASSERT_TRUE(st->next());
        EXPECT_FIGURE(st->value(1), c.cota);
        EXPECT_FIGURE(st->value(2), c.requisitado);
        EXPECT_FIGURE(st->value(3), c.consumido);
        EXPECT_FIGURE(st->value(4), c.saldo);
        st->reset();
    }
}

TEST_F(ServerObjectsQuota, ConsumedFigureIsWhatTheConsumptionDetailsList) {
    // The approval window lists the exits behind "Consumido" for January to March.
    auto details = connection().prepare(QStringLiteral(
        "SELECT SUM(C.QUANTIDADE)\n"
        "  FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C, ORBEX_MAT.REQUISICAO R, ORBEX_MAT.MATERIAL M, ORBEX_MAT.ALMOXARIFADO A\n"
        " WHERE C.ESPECIE = 'REQ'\n"
        "   AND C.OPERACAO = 'S'\n"
        "   AND M.CODIGO_MATERIAL = C.CODIGO_MATERIAL\n"
        "   AND M.TIPO_MATERIAL = 'M'\n"
        "   AND C.CODIGO_OBJETO_CUSTO IS NOT NULL\n"
        "   AND A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO\n"
        "   AND A.CODIGO_EMPRESA = :codigo_empresa\n"
        "   AND R.NUMERO_REQUISICAO = c.documento\n"
        "   AND c.data_saldo BETWEEN ADD_MONTHS(TO_DATE('01/01/' || :ano, 'DD/MM/YYYY'), :mes_inicial - 1)\n"
        "       AND LAST_DAY(ADD_MONTHS(TO_DATE('01/01/' || :ano, 'DD/MM/YYYY'), :mes_final - 1))\n"
        "   AND C.CODIGO_OBJETO_CUSTO = :codigo_objeto_custo\n"
        "   AND C.CODIGO_MATERIAL = :codigo_material"));
    details->bind(QStringLiteral("codigo_empresa"), 1);
    details->bind(QStringLiteral("ano"), 2026);
    details->bind(QStringLiteral("mes_inicial"), 1);
    details->bind(QStringLiteral("mes_final"), 3);
    details->bind(QStringLiteral("codigo_objeto_custo"), 500);
    details->bind(QStringLiteral("codigo_material"), 104);
    ASSERT_TRUE(details->next());
    EXPECT_FIGURE(details->value(0), 30);
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.PKG_COTA_CONSUMO.CONSUMIDO(1, 500, 104, 2026, 3) FROM DUAL"), 30);
}

TEST_F(ServerObjectsQuota, EachQuotaTypeStartsItsPeriodWhereTheApprovalWindowDoes) {
    // Cost object 900 consumes 2^(k-1) in month k, so the figure for month m
    // names the months it covers: from the first month f it is 2^m - 2^(f-1).
    for (int month = 1; month <= 12; ++month)
        movement(day(2026, month, 14), 104, 10, "REQ", "S", 1 << (month - 1), 0, 900);
    exec("INSERT INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, TIPO_COTA,"
         " QUANTIDADE_COTA) VALUES (1, 2026, 900, 104, 'M', 10000)");
    struct Case {
        const char* type;
        int month;
        int firstMonth;
    };
    const Case cases[] = {
        {"M", 1, 1},  {"M", 7, 7},  {"M", 12, 12},
        {"B", 1, 1},  {"B", 2, 1},  {"B", 3, 3},  {"B", 12, 11},
        {"T", 3, 1},  {"T", 4, 4},  {"T", 9, 7},  {"T", 11, 10},
        {"S", 6, 1},  {"S", 7, 7},  {"S", 12, 7},
        {"A", 1, 1},  {"A", 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.month);
        exec(std::string("UPDATE ORBEX_MAT.COTA_CONSUMO SET TIPO_COTA = '") + c.type + "' WHERE CODIGO_OBJETO_CUSTO = 900");
        const double expected = (1 << c.month) - (1 << (c.firstMonth - 1));
        EXPECT_FIGURE(value("SELECT ORBEX_MAT.PKG_COTA_CONSUMO.CONSUMIDO(1, 900, 104, 2026, :mes) FROM DUAL",
                            {{"mes", c.month}}),
                      expected);
        EXPECT_FIGURE(value("SELECT ORBEX_MAT.PKG_COTA_CONSUMO.SALDO_DISPONIVEL(1, 900, 104, 2026, :mes) FROM DUAL",
                            {{"mes", c.month}}),
                      10000 - expected);
    }
}

TEST_F(ServerObjectsQuota, WithoutAQuotaRowEveryFigureIsNull) {
    const char* calls[] = {
        "COTA(1, 700, 104, 2026, 2)",        "CONSUMIDO(1, 700, 104, 2026, 2)",
        "REQUISITADO(1, 700, 104, 2026, 2)", "SALDO_DISPONIVEL(1, 700, 104, 2026, 2)",
        "SALDO_DISPONIVEL(1, 500, 104, 2025, 12)",  // the quota is of 2026
        "SALDO_DISPONIVEL(2, 500, 104, 2026, 2)",   // and of company 1
        "CONSUMIDO(1, 500, 104, 2026, NULL)",
    };
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        const QVariant v = value(QStringLiteral("SELECT ORBEX_MAT.PKG_COTA_CONSUMO.%1 FROM DUAL").arg(QLatin1String(call)));
        EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
    }
}

// ---------------------------------------------------------------------------
// Purchase orders and purchase requests of material 100.
//
// Orders (company, issue date, situation; item ordered / received / cancelled at unit price):
//   2026/1  1  01-10  open       100 / 30 / 10  at 2.10  -> 60 to arrive
//   2026/2  1  02-10  open        50 / 60 / 0   at 2.20  -> over-received: 0, not -10
//   2026/3  1  03-01  closed      40 / 0 / 0    at 2.40  -> 0
//   2026/4  1  03-05  cancelled   70 / 0 / 0    at 9.99  -> 0, and no purchase price
//   2026/6  1  03-20  open        10 / 0 / 10   at 7.77  -> 0, a wholly cancelled item
//   2026/5  2  02-01  open        80 / 0 / 0    at 3.00  -> company 2
class ServerObjectsPurchase : public servertest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        order(2026, 1, 1, day(2026, 1, 10), "A", 100, 30, 10, 2.10);
        order(2026, 2, 1, day(2026, 2, 10), "A", 50, 60, 0, 2.20);
        order(2026, 3, 1, day(2026, 3, 1), "E", 40, 0, 0, 2.40);
        order(2026, 4, 1, day(2026, 3, 5), "C", 70, 0, 0, 9.99);
        order(2026, 6, 1, day(2026, 3, 20), "A", 10, 0, 10, 7.77);
        order(2026, 5, 2, day(2026, 2, 1), "A", 80, 0, 0, 3.00);
    }

    void order(int year, int number, int company, double issued, const char* situation, double quantity,
               double received, double cancelled, double price) {
        using servertest::num;
        exec("INSERT INTO ORBEX_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, DATA_EMISSAO,"
             " SITUACAO) VALUES (" + num(year) + ", " + num(number) + ", " + num(company) + ", " + num(issued) + ", '" +
             situation + "');"
             "INSERT INTO ORBEX_MAT.ITEM_ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL,"
             " QUANTIDADE, QUANTIDADE_RECEBIDA, QUANTIDADE_CANCELADA, VALOR_UNITARIO) VALUES (" +
             num(year) + ", " + num(number) + ", 100, " + num(quantity) + ", " + num(received) + ", " +
             num(cancelled) + ", " + num(price) + ")");
    }

    // A purchase request of material 100 for company 1 unless told otherwise.
    void request(int number, double date, const char* approved, double quantity, int warehouse = 10,
                 int company = 1, const char* more = "", const char* moreValues = "") {
        using servertest::num;
        exec(std::string("INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO,"
                         " CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, QUANTIDADE, DATA, APROVADO") +
             more + ") VALUES (2026, " + num(number) + ", " + num(company) + ", " + num(warehouse) + ", 100, " +
             num(quantity) + ", " + num(date) + ", '" + approved + "'" + moreValues + ")");
    }
};

TEST_F(ServerObjectsPurchase, PendingQuantityOfOpenOrdersOfTheCompany) {
    EXPECT_FIGURE(value("select nvl(orbex_mat.pkg_ordem_compra.quantidade_pendente(100, :codigo_empresa),0) from dual",
                        {{"codigo_empresa", 1}}),
                  60);
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(100, 2) FROM DUAL"), 80);
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(100, 3) FROM DUAL"), 0);
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(101, 1) FROM DUAL"), 0);
}

TEST_F(ServerObjectsPurchase, LastPurchasePriceUpToTheDate) {
    struct Case {
        QDate date;
        int company;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {QDate(2026, 1, 5), 1, {}},      // nothing ordered yet
        {QDate(2026, 1, 10), 1, 2.10},   // issued that day
        {QDate(2026, 2, 15), 1, 2.20},
        {QDate(2026, 3, 10), 1, 2.40},   // the closed order counts, the cancelled one of 03-05 not
        {QDate(2026, 12, 31), 1, 2.40},  // nor the wholly cancelled item of 03-20
        {QDate(2026, 12, 31), 2, 3.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const QVariant v = value("SELECT ORBEX_MAT.PKG_SOLICITACAO_COMPRA.VALOR_ULTIMA_COMPRA(100, :d, :e) FROM DUAL",
                                 {{"d", c.date}, {"e", c.company}});
        if (c.expected) {
            EXPECT_FIGURE(v, *c.expected);
        } else {
            EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
        }
    }
}

// Requests of material 100 (company 1, warehouse 10 unless noted), base date 03-10:
//   1  03-01 approved   10      2  03-02 awaiting 20      3  03-03 refused 40
//   4  03-04 approved   80 taken by a purchase item       5  03-20 approved 160 (after the base date)
//   6  03-05 approved    5 in warehouse 11
//   7  03-06 approved    3 whose process is purchase order 2026/1
//   8  03-07 awaiting    7 written off on 03-08
//   9  03-01 approved 1000 in company 2, warehouse 20
TEST_F(ServerObjectsPurchase, QuantityOnOtherOpenRequests) {
    request(1, day(2026, 3, 1), "S", 10);
    request(2, day(2026, 3, 2), "P", 20);
    request(3, day(2026, 3, 3), "N", 40);
    request(4, day(2026, 3, 4), "S", 80, 10, 1, ", ID_ITEM_COMPRA", ", 9");
    request(5, day(2026, 3, 20), "S", 160);
    request(6, day(2026, 3, 5), "S", 5, 11);
    request(7, day(2026, 3, 6), "S", 3, 10, 1, ", ANO_PROCESSO, NUMERO_PROCESSO", ", 2026, 1");
    request(8, day(2026, 3, 7), "P", 7, 10, 1, ", DATA_BAIXA", (", " + servertest::num(day(2026, 3, 8))).c_str());
    request(9, day(2026, 3, 1), "S", 1000, 20, 2);

    struct Case {
        int writeOff;  // CONFIG_ORBEX.UTILIZA_BAIXA_SOLICIT_COMPRA
        int warehouse;
        int company;
        QDate base;
        QVariant year, number;
        double expected;
    };
    const Case cases[] = {
        // Without write-off: request 7 went to a purchase order; the write-off of 8 means nothing.
        {0, 10, 1, QDate(2026, 3, 10), QVariant(), QVariant(), 10 + 20 + 7},
        {0, 10, 1, QDate(2026, 3, 10), 2026, 2, 10 + 7},  // the request being edited left out
        {0, 0, 1, QDate(2026, 3, 10), QVariant(), QVariant(), 10 + 20 + 5 + 7},
        {0, 0, 0, QDate(2026, 3, 10), QVariant(), QVariant(), 10 + 20 + 5 + 7 + 1000},
        {0, 10, 1, QDate(2026, 3, 2), QVariant(), QVariant(), 10 + 20},
        // With write-off: 7 counts until written off; 8 was written off on 03-08.
        {1, 10, 1, QDate(2026, 3, 10), QVariant(), QVariant(), 10 + 20 + 3},
        {1, 10, 1, QDate(2026, 3, 7), QVariant(), QVariant(), 10 + 20 + 3 + 7},
        {1, 10, 1, QDate(2026, 3, 10), 2026, 1, 20 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writeOff);
        SCOPED_TRACE(c.warehouse);
        SCOPED_TRACE(c.base.toString(Qt::ISODate).toStdString());
        exec("UPDATE ORBEX.CONFIG_ORBEX SET UTILIZA_BAIXA_SOLICIT_COMPRA = " + servertest::num(c.writeOff));
        EXPECT_FIGURE(value("select nvl(orbex_mat.pkg_solicitacao_compra.quantidade_solicitacao(100, :codigo_almoxarifado,"
                            " :codigo_empresa, :data_solicitacao, :ano_solicitacao, :numero_solicitacao),0) from dual",
                            {{"codigo_almoxarifado", c.warehouse},
                             {"codigo_empresa", c.company},
                             {"data_solicitacao", c.base},
                             {"ano_solicitacao", c.year},
                             {"numero_solicitacao", c.number}}),
                      c.expected);
    }
}

}  // namespace
