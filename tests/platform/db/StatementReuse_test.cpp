// A query keeps its compiled statement from one opening to the next: the
// rows always follow the current text, parameters, mode and connection, the
// kept statement never outlives its session, holds no lock between runs and
// keeps the bounds of the read-only mode.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/db/ComposedLimits.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "QueryFixture.h"

namespace {

using namespace std::chrono_literals;

class StatementReuse : public querytest::QueryFixture {};

QString nameOf(db::Query& q) { return q.isEmpty() ? QStringLiteral("-") : q.fieldByName("NOME").asString(); }

TEST_F(StatementReuse, ReopeningFollowsParametersTextAndMode) {
    db::Query q;
    q.setSql({"SELECT NOME, VALOR FROM ORBEX_MAT.T WHERE ID = :ID"});
    struct Case {
        QVariant id;
        const char* name;
    };
    // The same statement run again with each value, including no row and a
    // text bound to a number column.
    const Case cases[] = {{1, "Ana"}, {3, "Carla"}, {9, "-"}, {QStringLiteral("2"), "Bruno"}, {1, "Ana"}};
    for (const Case& c : cases) {
        q.close();
        q.paramByName("ID").setValue(c.id);
        q.open();
        EXPECT_EQ(nameOf(q), c.name) << c.id.toString().toStdString();
        EXPECT_EQ(q.fieldNames(), QStringList({"NOME", "VALOR"}));
    }
    q.refresh();
    EXPECT_EQ(nameOf(q), "Ana");

    // New text: new columns, and the value of the parameter that stays.
    q.setSql({"SELECT ID, NOME FROM ORBEX_MAT.T WHERE ID >= :ID ORDER BY ID DESC"});
    q.open();
    EXPECT_EQ(q.fieldNames(), QStringList({"ID", "NOME"}));
    EXPECT_EQ(names(q), "Carla,Bruno,Ana");

    // Another mode compiles the statement again under that mode's rules.
    q.close();
    q.setExecMode(db::ExecMode::ReadOnly);
    q.paramByName("ID").setAsInteger(2);
    q.open();
    EXPECT_EQ(names(q), "Carla,Bruno");
    q.close();
    q.setSql({"UPDATE ORBEX_MAT.T SET VALOR = 0"});
    EXPECT_THROW(q.execSql(), db::DatabaseError);
    q.setExecMode(db::ExecMode::Normal);
    EXPECT_EQ(q.execSql(), 3);
    EXPECT_EQ(q.execSql(), 3) << "a statement that changes rows runs again";
}

// The database's session is released, replaced, or its database object
// destroyed and made again under the same name: the query works on whatever
// is there now, or says that nothing is.
TEST_F(StatementReuse, ReleasedOrReplacedConnectionsLeaveNothingDangling) {
    db::Query q;
    q.setSql({"SELECT NOME FROM ORBEX_MAT.T WHERE ID = :ID"});
    q.paramByName("ID").setAsInteger(1);
    q.open();
    EXPECT_EQ(nameOf(q), "Ana");

    database_.detachHandle();
    auto other = db::Connection::openOwnerSession(folder_.path());
    database_.adoptHandle(other.get());
    q.close();
    q.paramByName("ID").setAsInteger(2);
    q.open();
    EXPECT_EQ(nameOf(q), "Bruno");
    database_.detachHandle();
    other.reset();  // the session the statement ran on is gone
    database_.adoptHandle(session_.get());
    q.close();
    q.open();
    EXPECT_EQ(nameOf(q), "Bruno");

    // A database object destroyed, another registered under the same name.
    db::Query r;
    r.setDatabaseName(QStringLiteral("Outra"));
    r.setSql({"SELECT NOME FROM ORBEX_MAT.T WHERE ID = 3"});
    auto first = std::make_unique<db::Database>();
    first->setDatabaseName(QStringLiteral("Outra"));
    first->adoptHandle(session_.get());
    r.open();
    EXPECT_EQ(nameOf(r), "Carla");
    first.reset();
    EXPECT_FALSE(r.isActive());
    EXPECT_THROW(r.open(), db::DatabaseError) << "no database under that name";
    db::Database second;
    second.setDatabaseName(QStringLiteral("Outra"));
    second.adoptHandle(session_.get());
    r.open();
    EXPECT_EQ(nameOf(r), "Carla");
    second.detachHandle();

    // No session at all and none to open (no user): a clear error.
    database_.detachHandle();
    q.close();
    EXPECT_THROW(q.open(), db::DatabaseError);

    // A kept statement whose connection ended is freed with it and refuses to run.
    auto conn = std::make_unique<db::Connection>(session_.get());
    std::shared_ptr<db::Statement> kept = conn->prepareKept(QStringLiteral("SELECT NOME FROM ORBEX_MAT.T"));
    ASSERT_TRUE(kept->next());
    conn.reset();
    EXPECT_EQ(kept->connection(), nullptr);
    EXPECT_THROW(kept->next(), db::DatabaseError);
    EXPECT_THROW(kept->execute(), db::DatabaseError);
}

// Between runs the kept statement holds no lock: another connection commits
// while the query stays open with its rows (the rollback journal needs every
// reader gone to commit).
TEST_F(StatementReuse, AnOpenQueryHoldsNoLock) {
    db::Query q;
    q.setSql({"SELECT NOME FROM ORBEX_MAT.T WHERE ID = :ID"});
    for (int id : {1, 2}) {
        q.close();
        q.paramByName("ID").setAsInteger(id);
        q.open();
        folder_.execRaw("UPDATE ORBEX_MAT.T SET VALOR = VALOR + 1 WHERE ID = 1");
    }
    EXPECT_EQ(nameOf(q), "Bruno");
    EXPECT_EQ(table(), "1|Ana|12,5;2|Bruno|;3|Carla|30");
    // A query closed in the middle of its rows lets go too.
    db::Query all;
    all.setSql({"SELECT NOME FROM ORBEX_MAT.T"});
    all.open();
    all.close();
    EXPECT_NO_THROW(folder_.execRaw("DELETE FROM ORBEX_MAT.T WHERE ID = 3"));
}

// A table's columns change under a kept statement that reads all of them:
// the query never reads past the columns it knows, and the next opening
// has the new ones.
TEST_F(StatementReuse, ColumnsChangedByAnotherConnection) {
    db::Query q;
    q.setSql({"SELECT * FROM ORBEX_MAT.T WHERE ID = :ID"});
    q.paramByName("ID").setAsInteger(1);
    q.open();
    EXPECT_EQ(q.fieldCount(), 5);
    q.close();
    folder_.execRaw("ALTER TABLE ORBEX_MAT.T ADD COLUMN OBS VARCHAR2(10) DEFAULT 'nova'");
    try {
        q.open();
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("columns"))) << e.what();
        q.open();
    }
    EXPECT_EQ(q.fieldCount(), 6);
    EXPECT_EQ(q.fieldByName("OBS").asString(), "nova");
}

// The read-only mode's bounds hold on every run of a kept statement, and a
// statement the engine must compile again is compiled under its rules.
TEST_F(StatementReuse, ReadOnlyBoundsHoldOnEveryRun) {
    db::Query q;
    q.setExecMode(db::ExecMode::ReadOnly);
    q.setSql({"WITH C (S) AS (SELECT 'x' FROM DUAL UNION ALL SELECT S || S FROM C WHERE LENGTH(S) < :TAMANHO) "
              "SELECT MAX(LENGTH(S)) TAMANHO FROM C"});
    const struct {
        double size;
        const char* error;  // empty: the run ends normally
    } cases[] = {{8, ""}, {1e9, "16 MB"}, {4, ""}, {1e9, "16 MB"}};
    for (const auto& c : cases) {
        q.close();
        q.paramByName("TAMANHO").setAsFloat(c.size);
        QString error;
        try {
            q.open();
        } catch (const db::DatabaseError& e) {
            error = QString::fromUtf8(e.what());
        }
        if (*c.error) {
            EXPECT_TRUE(error.contains(QLatin1String(c.error)) || error.contains(QLatin1String("ORA-01489")))
                << error.toStdString();
        } else {
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(q.fieldByName("TAMANHO").asFloat(), c.size);
        }
    }

    db::setReadOnlyTimeLimit(300ms);
    q.close();
    q.setSql({"WITH C (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM C WHERE N < :N) SELECT COUNT(*) N FROM C"});
    q.paramByName("N").setAsInteger(10);
    q.open();
    q.close();
    q.paramByName("N").setAsFloat(1e12);
    EXPECT_THROW(q.open(), db::DatabaseError);
    db::setReadOnlyTimeLimit(4000ms);

    // A table replaced by a view calling a function the mode refuses.
    folder_.execRaw("CREATE TABLE ORBEX_MAT.R (X VARCHAR2(10)); INSERT INTO ORBEX_MAT.R VALUES ('r');");
    q.setSql({"SELECT X FROM ORBEX_MAT.R"});
    q.open();
    EXPECT_EQ(q.fieldByName("X").asString(), "r");
    q.close();
    folder_.execRaw("DROP TABLE ORBEX_MAT.R; CREATE VIEW ORBEX_MAT.R AS SELECT PRINTF('%d', 7) X;");
    EXPECT_THROW(q.open(), db::DatabaseError);
    q.setExecMode(db::ExecMode::Normal);
    q.open();
    EXPECT_EQ(q.fieldByName("X").asString(), "7");
}

}  // namespace
