// Declared sizes hold: the engine refuses a text longer than its column and a
// number beyond its precision, naming the column, on INSERT and UPDATE, from
// a plain statement, a block or inside a transaction; what it refuses is not
// stored; an older folder gets the rules when it is upgraded.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>

#include <string>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "suite/DeclaredSize.h"
#include "suite/Installation.h"
#include "suite/SchemaScripts.h"
#include "suite/Session.h"
#include "suite/SizeRules.h"
#include "support/TestSupport.h"

namespace {

// The error a statement fails with through the module's driver, or "".
std::string failure(db::Connection& c, const QString& sql) {
    try {
        c.exec(sql);
        return {};
    } catch (const db::DatabaseError& e) {
        return e.message().toStdString();
    }
}

QVariant scalar(db::Connection& c, const QString& sql) {
    auto st = c.prepare(sql);
    if (!st->next()) return QVariant(QStringLiteral("<no row>"));
    return st->value(0);
}

std::string tooLarge(const char* column, int actual, int maximum) {
    return "ORA-12899: value too large for column \"ORBEX_MAT\".\"MEDIDAS\".\"" + std::string(column) +
           "\" (actual: " + std::to_string(actual) + ", maximum: " + std::to_string(maximum) + ")";
}

std::string tooPrecise(const char* column) {
    return "ORA-01438: value larger than specified precision allowed for this column "
           "\"ORBEX_MAT\".\"MEDIDAS\".\"" +
           std::string(column) + "\"";
}

// A table with one column of each kind of size, given its rules as an
// upgrade gives them, and one row (ID 1) to update.
class SizeRules : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.execRaw(
            "CREATE TABLE ORBEX_MAT.MEDIDAS (ID NUMBER PRIMARY KEY, NOME VARCHAR2(4), SIGLA CHAR(2),"
            " VALOR NUMBER(5,2), ANO NUMBER(4), LIVRE NUMBER, NOTA VARCHAR2(10));"
            "INSERT INTO ORBEX_MAT.MEDIDAS (ID, NOME) VALUES (1, 'pão');");
        session_ = db::Connection::openOwnerSession(folder_.path());
        suite::createSizeRules(session_->db(), {QStringLiteral("ORBEX_MAT")});
        conn_ = std::make_unique<db::Connection>(session_.get());
    }

    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    std::unique_ptr<db::Connection> conn_;
};

TEST_F(SizeRules, RefusesWhatDoesNotFitOnInsertAndUpdate) {
    struct Case {
        const char* column;
        const char* value;  // SQL literal
        std::string error;  // "" when the value fits
    };
    const Case cases[] = {
        // Characters, accents included, not bytes.
        {"NOME", "'ação'", ""},
        {"NOME", "'açãoé'", tooLarge("NOME", 5, 4)},
        {"NOME", "'abcde'", tooLarge("NOME", 5, 4)},
        {"NOME", "NULL", ""},
        {"NOME", "''", ""},  // an empty text is null
        {"NOTA", "'çççççççççç'", ""},
        {"NOTA", "'ççççççççççç'", tooLarge("NOTA", 11, 10)},
        {"SIGLA", "'SP'", ""},
        {"SIGLA", "'SPX'", tooLarge("SIGLA", 3, 2)},
        // A number written into a text column counts by its text.
        {"NOME", "12345", tooLarge("NOME", 5, 4)},
        // NUMBER(5,2): three digits before the point once rounded to two decimals.
        {"VALOR", "999.99", ""},
        {"VALOR", "999.994", ""},
        {"VALOR", "999.995", tooPrecise("VALOR")},
        {"VALOR", "1000", tooPrecise("VALOR")},
        {"VALOR", "-999.99", ""},
        {"VALOR", "-999.995", tooPrecise("VALOR")},
        {"VALOR", "0.001", ""},
        {"VALOR", "NULL", ""},
        // NUMBER(4): four digits, rounded to whole numbers.
        {"ANO", "9999", ""},
        {"ANO", "9999.4", ""},
        {"ANO", "9999.5", tooPrecise("ANO")},
        {"ANO", "10000", tooPrecise("ANO")},
        {"ANO", "-10000", tooPrecise("ANO")},
        // A NUMBER without precision holds any number.
        {"LIVRE", "1e30", ""},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value);
        const QString column = QString::fromLatin1(c.column);
        const QString value = QString::fromUtf8(c.value);
        ++id;
        EXPECT_EQ(failure(*conn_, QStringLiteral("INSERT INTO ORBEX_MAT.MEDIDAS (ID, %1) VALUES (%2, %3)")
                                      .arg(column).arg(id).arg(value)),
                  c.error);
        EXPECT_EQ(scalar(*conn_, QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.MEDIDAS WHERE ID = %1").arg(id)),
                  QVariant(c.error.empty() ? 1.0 : 0.0));

        EXPECT_EQ(failure(*conn_, QStringLiteral("UPDATE ORBEX_MAT.MEDIDAS SET %1 = %2 WHERE ID = 1").arg(column, value)),
                  c.error);
        if (!c.error.empty()) {
            EXPECT_EQ(scalar(*conn_, QStringLiteral("SELECT NOME FROM ORBEX_MAT.MEDIDAS WHERE ID = 1")),
                      QVariant(QStringLiteral("pão")));
        }
        failure(*conn_, QStringLiteral("UPDATE ORBEX_MAT.MEDIDAS SET NOME = 'pão', SIGLA = NULL, VALOR = NULL,"
                                       " ANO = NULL, NOTA = NULL WHERE ID = 1"));
    }
}

TEST_F(SizeRules, ARefusedStatementLeavesNothingAndTheTransactionGoesOn) {
    // A multi-row update refused at its second row changes no row.
    ASSERT_EQ(failure(*conn_, QStringLiteral("INSERT INTO ORBEX_MAT.MEDIDAS (ID, NOME) VALUES (2, 'abcd')")), "");
    EXPECT_EQ(failure(*conn_, QStringLiteral("UPDATE ORBEX_MAT.MEDIDAS SET NOME = NOME || 'x'")),
              tooLarge("NOME", 5, 4));
    EXPECT_EQ(scalar(*conn_, QStringLiteral("SELECT NOME FROM ORBEX_MAT.MEDIDAS WHERE ID = 1")),
              QVariant(QStringLiteral("pão")));
    EXPECT_EQ(scalar(*conn_, QStringLiteral("SELECT NOME FROM ORBEX_MAT.MEDIDAS WHERE ID = 2")),
              QVariant(QStringLiteral("abcd")));

    // Inside a transaction the refusal undoes its statement only, as on the
    // server; the transaction's earlier work stays until it ends.
    conn_->begin();
    ASSERT_EQ(failure(*conn_, QStringLiteral("UPDATE ORBEX_MAT.MEDIDAS SET NOME = 'ok' WHERE ID = 2")), "");
    EXPECT_EQ(failure(*conn_, QStringLiteral("INSERT INTO ORBEX_MAT.MEDIDAS (ID, VALOR) VALUES (3, 5000)")),
              tooPrecise("VALOR"));
    EXPECT_TRUE(conn_->inEngineTransaction());
    conn_->commit();
    EXPECT_EQ(scalar(*conn_, QStringLiteral("SELECT NOME FROM ORBEX_MAT.MEDIDAS WHERE ID = 2")),
              QVariant(QStringLiteral("ok")));
    EXPECT_EQ(scalar(*conn_, QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.MEDIDAS WHERE ID = 3")), QVariant(0.0));

    // A block is one call: its earlier statements are undone with it.
    EXPECT_EQ(failure(*conn_, QStringLiteral("BEGIN INSERT INTO ORBEX_MAT.MEDIDAS (ID, NOME) VALUES (4, 'a');"
                                             " UPDATE ORBEX_MAT.MEDIDAS SET SIGLA = 'ABC' WHERE ID = 1; END;")),
              tooLarge("SIGLA", 3, 2));
    EXPECT_EQ(scalar(*conn_, QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.MEDIDAS WHERE ID = 4")), QVariant(0.0));
}

// The suite's own tables carry their rules from the first init; the
// requisition's observations hold 500 characters.
TEST(SuiteSizeRules, TheRequisitionsObservationsHold500Characters) {
    testsupport::TempSuiteFolder folder;
    folder.execRaw(
        "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA,"
        " OBSERVACOES) VALUES (2026, 1, 46000, 'ANA', 1, 'antes')");
    auto session = db::Connection::openOwnerSession(folder.path());
    db::Connection c(session.get());
    const QString a500 = QString(499, QChar(u'a')) + QStringLiteral("ç");
    const QString update = QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET OBSERVACOES = '%1' WHERE NUMERO_REQUISICAO = 1");
    EXPECT_EQ(failure(c, update.arg(a500 + QStringLiteral("x"))),
              "ORA-12899: value too large for column \"ORBEX_MAT\".\"REQUISICAO\".\"OBSERVACOES\" (actual: 501, "
              "maximum: 500)");
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT OBSERVACOES FROM ORBEX_MAT.REQUISICAO")), QVariant(QStringLiteral("antes")));
    EXPECT_EQ(failure(c, update.arg(a500)), "");
    EXPECT_EQ(failure(c, QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET ANO_REQUISICAO = 20260")),
              "ORA-01438: value larger than specified precision allowed for this column "
              "\"ORBEX_MAT\".\"REQUISICAO\".\"ANO_REQUISICAO\"");
    // The rules are the engine's own, not triggers of the suite.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM ALL_TRIGGERS WHERE TRIGGER_NAME LIKE 'SIZE$%'")),
              QVariant(0.0));
}

// A folder made before the rules: the session asks for the upgrade, and the
// upgrade adds the rules without touching the rows.
TEST(SuiteSizeRules, AnUpgradedFolderGetsTheRules) {
    testsupport::TempSuiteFolder folder;
    folder.execRaw(
        "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA,"
        " OBSERVACOES) VALUES (2026, 1, 46000, 'ANA', 1, 'antiga')");
    testsupport::makeFolderBeforeSizeRules(folder.path());
    EXPECT_THROW(folder.ownerSession(), db::DatabaseError);
    // What the earlier version let through.
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(folder.path()).filePath(QStringLiteral("orbex_mat.db")).toUtf8().constData(), &file),
              SQLITE_OK);
    const std::string longer = "UPDATE REQUISICAO SET RETIRANTE = '" + std::string(61, 'r') + "'";
    EXPECT_EQ(sqlite3_exec(file, longer.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
    sqlite3_close(file);

    EXPECT_EQ(suite::Installation::initialize(folder.path()), suite::kSizeRulesVersion - 1);
    // The check tells the rows that no longer fit; the rows stay as they were.
    EXPECT_EQ(suite::Installation::check(folder.path()),
              QStringList{QStringLiteral("orbex_mat.db: REQUISICAO.RETIRANTE: 1 row(s) beyond 60 characters")});
    auto session = folder.ownerSession();
    db::Connection c(session.get());
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT OBSERVACOES FROM ORBEX_MAT.REQUISICAO")), QVariant(QStringLiteral("antiga")));
    EXPECT_NE(failure(c, QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET OBSERVACOES = '%1'").arg(QString(501, u'x'))),
              "");
    // Upgrading again changes nothing.
    EXPECT_EQ(suite::Installation::initialize(folder.path()), suite::currentSchemaVersion());
}

TEST(DeclaredSize, ReadsTheSizeOfADeclaredType) {
    using K = suite::DeclaredSize::Kind;
    struct Case {
        const char* type;
        K kind;
        int first;  // length or precision
        int scale;
    };
    const Case cases[] = {
        {"VARCHAR2(500)", K::Text, 500, 0},   {"varchar2( 30 )", K::Text, 30, 0},
        {"VARCHAR2(20 CHAR)", K::Text, 20, 0}, {"CHAR(1)", K::Text, 1, 0},
        {"NVARCHAR2(7)", K::Text, 7, 0},       {"NUMBER(12,2)", K::Number, 12, 2},
        {"NUMBER(4)", K::Number, 4, 0},         {"number(5, 0)", K::Number, 5, 0},
        {"NUMBER", K::None, 0, 0},              {"DATE", K::None, 0, 0},
        {"VARCHAR2", K::None, 0, 0},            {"BLOB", K::None, 0, 0},
        {"", K::None, 0, 0},                    {"NUMBER(2,5)", K::None, 0, 0},
        {"NUMBER(5,-2)", K::None, 0, 0},        {"VARCHAR2(0)", K::None, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const suite::DeclaredSize d = suite::parseDeclaredSize(c.type);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.kind == K::Text ? d.length : d.precision, c.first);
        EXPECT_EQ(d.scale, c.scale);
    }
}

}  // namespace
