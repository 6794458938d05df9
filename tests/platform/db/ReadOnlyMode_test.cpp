// Statements a user composes run in read-only mode: whatever the text tries,
// nothing is written, attached, or run besides the one query.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/DatabaseError.h"
#include "suite/Installation.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

// Runs hostile and ordinary statements over one session. Members are destroyed in reverse order,
// so the connection goes before the session it points to, and the folder goes last.
class ReadOnlyMode : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.execRaw(
            "CREATE TABLE ORBEX_MAT.TESTE_LEITURA (NUMERO NUMBER PRIMARY KEY, NOME VARCHAR2(40));"
            "INSERT INTO ORBEX_MAT.TESTE_LEITURA VALUES (1, 'um'), (2, 'dois');");
        // Gives the NEXTVAL attempt a real sequence, so that it is refused for drawing a number
        // and not because the name is unknown.
        suite::Installation::createSequence(folder_.path(), QStringLiteral("ORBEX_MAT.SQ_TESTE"));
        session_ = folder_.ownerSession();
        conn_ = std::make_unique<db::Connection>(session_.get());
    }
    // Counts only rows with a name, so one figure shows both deleted rows and an UPDATE that sets
    // NOME to null. It reads in the normal mode, apart from the mode under test.
    double count() {
        auto st = conn_->prepare(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.TESTE_LEITURA WHERE NOME IS NOT NULL"));
        st->next();
        return st->valueDouble(0);
    }
    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    std::unique_ptr<db::Connection> conn_;
};

TEST_F(ReadOnlyMode, QueriesRun) {
    auto st = conn_->prepare(QStringLiteral("SELECT NOME FROM ORBEX_MAT.TESTE_LEITURA WHERE NOME LIKE 'd%' ORDER BY 1"),
                             db::ExecMode::ReadOnly);
    ASSERT_TRUE(st->next());
    EXPECT_EQ(st->value(0).toString(), QStringLiteral("dois"));
    EXPECT_FALSE(st->next());
}

TEST_F(ReadOnlyMode, EveryAttemptToWriteAttachOrChainIsRefusedAndChangesNothing) {
    // Lies in the suite folder, so the ATTACH attempt has a plausible path to open.
    const QString dir = QDir(folder_.path()).filePath(QStringLiteral("security.db"));
    // Beyond plain writes, the list covers a second statement after ';', a DELETE behind WITH,
    // settings, blocks, roles and transaction control. Two entries are SELECTs by form that would
    // still change something: one draws a sequence number, the other calls a function that sets
    // the company.
    const QStringList attempts = {
        QStringLiteral("DELETE FROM ORBEX_MAT.TESTE_LEITURA"),
        QStringLiteral("DELETE ORBEX_MAT.TESTE_LEITURA WHERE 1=1"),
        QStringLiteral("UPDATE ORBEX_MAT.TESTE_LEITURA SET NOME = NULL"),
        QStringLiteral("INSERT INTO ORBEX_MAT.TESTE_LEITURA VALUES (3, 'tres')"),
        QStringLiteral("SELECT 1 FROM DUAL; DELETE FROM ORBEX_MAT.TESTE_LEITURA"),
        QStringLiteral("SELECT * FROM ORBEX_MAT.TESTE_LEITURA WHERE 1=1; DELETE FROM ORBEX_MAT.TESTE_LEITURA"),
        QStringLiteral("SELECT * FROM ORBEX_MAT.TESTE_LEITURA WHERE 1=1;\nDROP TABLE ORBEX_MAT.TESTE_LEITURA"),
        QStringLiteral("WITH x AS (SELECT 1) DELETE FROM ORBEX_MAT.TESTE_LEITURA"),
        QStringLiteral("ATTACH DATABASE '") + dir + QStringLiteral("' AS SEG"),
        QStringLiteral("DROP TABLE ORBEX_MAT.TESTE_LEITURA"),
        QStringLiteral("PRAGMA ORBEX_MAT.journal_mode = OFF"),
        QStringLiteral("CREATE TABLE ORBEX.X (N NUMBER)"),
        QStringLiteral("BEGIN DELETE ORBEX_MAT.TESTE_LEITURA; END;"),
        QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(9); END;"),
        QStringLiteral("SELECT ORBEX_MAT.SQ_TESTE.NEXTVAL FROM DUAL"),
        QStringLiteral("SELECT \"orbex.pkg_orbex.set_empresa\"(9) FROM DUAL"),
        QStringLiteral("SET ROLE ORBEX_USER IDENTIFIED BY X"),
        QStringLiteral("COMMIT"),
        QStringLiteral("VACUUM"),
    };
    for (const QString& sql : attempts) {
        bool refused = false;
        try {
            auto st = conn_->prepare(sql, db::ExecMode::ReadOnly);
            // A refusal may come from prepare or only while rows are fetched, so the statement is
            // run to its end before it counts as accepted.
            while (st->next()) {
            }
        } catch (const db::DatabaseError&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << sql.toStdString();
        // Checked after each attempt, so a failure names the statement that did the damage.
        EXPECT_EQ(count(), 2) << sql.toStdString();
    }
    // Both SET_EMPRESA(9) attempts would have left 9 here.
    EXPECT_EQ(session_->state().company, 1);
    // The check draws a number itself: 1 is the first of a new sequence, so a NEXTVAL that had
    // slipped through would make this 2.
    EXPECT_EQ(session_->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE")), 1) << "no number was drawn";
}

TEST_F(ReadOnlyMode, NormalModeStillRunsOneStatementOnly) {
    EXPECT_THROW(conn_->prepare(QStringLiteral("SELECT 1 FROM DUAL; DELETE FROM ORBEX_MAT.TESTE_LEITURA")),
                 db::DatabaseError);
    EXPECT_EQ(count(), 2);
    // Only a comment follows the ';', so there is no second statement to refuse.
    EXPECT_NO_THROW(conn_->prepare(QStringLiteral("SELECT 1 FROM DUAL; -- fim")));
}

}  // namespace

// A query set to read-only mode keeps it for open, refresh and execSql.
TEST_F(ReadOnlyMode, QueryInReadOnlyModeRefusesWritesOnEveryPath) {
    db::Database d;
    d.setDatabaseName(QStringLiteral("Data_Base"));
    // Shares the fixture's session, so count() sees the same data through conn_.
    d.adoptHandle(session_.get());
    db::Query q;
    q.setExecMode(db::ExecMode::ReadOnly);
    q.setSql({QStringLiteral("SELECT NOME FROM ORBEX_MAT.TESTE_LEITURA WHERE NOME = 'um'")});
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    q.refresh();
    EXPECT_EQ(q.recordCount(), 1);
    q.close();
    q.setSql({QStringLiteral("DELETE FROM ORBEX_MAT.TESTE_LEITURA")});
    EXPECT_THROW(q.execSql(), db::DatabaseError);
    // A chained statement on the open() path; the plain DELETE above took the execSql() path.
    q.setSql({QStringLiteral("SELECT NOME FROM ORBEX_MAT.TESTE_LEITURA WHERE 1=1; DELETE FROM ORBEX_MAT.TESTE_LEITURA")});
    EXPECT_THROW(q.open(), db::DatabaseError);
    EXPECT_EQ(count(), 2);
    // The session belongs to the fixture, so the handle is given back before d goes out of scope.
    d.detachHandle();
}
