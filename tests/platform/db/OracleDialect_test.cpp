// The Oracle dialect layer: statements written for the suite's server run on
// the embedded engine with the server's meaning. Every rule is run through a
// real connection (prepare, bind, step), and the exact text is checked where
// the text itself is the point (comments, literals, quoted names untouched).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <atomic>
#include <thread>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/OracleDialect.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

using db::BlockStep;
using db::OracleDialect;
using db::Translation;

// Day 45000 is 2023-03-15.
class OracleDialectDb : public ::testing::Test {
protected:
    // Dates are stored as day numbers, so 45000 and 45001 are consecutive days. Row 2 has NULL in
    // both VALOR and DATA, which the sorting and concatenation cases depend on.
    void SetUp() override {
        folder_.execRaw(
            "CREATE TABLE ORBEX_MAT.T_DIALETO (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER, DATA DATE);"
            "INSERT INTO ORBEX_MAT.T_DIALETO VALUES (1, 'Ana', 10, 45000);"
            "INSERT INTO ORBEX_MAT.T_DIALETO VALUES (2, 'Bruno', NULL, NULL);"
            "INSERT INTO ORBEX_MAT.T_DIALETO VALUES (3, 'Carla', 30, 45001);");
        session_ = folder_.ownerSession();
        conn_ = std::make_unique<db::Connection>(session_.get());
    }
    // The fixed clock is not part of this fixture's members, so it would stay in force for later
    // tests. TearDown also runs when a test stops at a failed ASSERT.
    void TearDown() override { suite::ServerClock::reset(); }

    // First column of the first row: NULL, a number, or 'text'.
    QString one(const QString& sql, const QList<std::pair<QString, QVariant>>& binds = {}) {
        // Bind names are given without the colon, as in "empresa" for :empresa. A query without
        // rows gives "<no row>", which cannot be mistaken for a NULL value.
        auto st = conn_->prepare(sql);
        for (const auto& [name, value] : binds) st->bind(name, value);
        if (!st->next()) return QStringLiteral("<no row>");
        return render(*st, 0);
    }

    // Every row, columns joined by '|', rows by ';'.
    QString rows(const QString& sql) {
        auto st = conn_->prepare(sql);
        QStringList out;
        while (st->next()) {
            QStringList cells;
            for (int i = 0; i < st->columnCount(); ++i) cells << render(*st, i);
            out << cells.join(u'|');
        }
        return out.join(u';');
    }

    // Integers and reals are printed alike, so 7 and 7.0 both give "7" and a case does not depend
    // on which one the engine chose. Text gets quotes, which keeps the string '1' apart from the
    // number 1.
    static QString render(db::Statement& st, int i) {
        switch (st.valueType(i)) {
            case SQLITE_NULL:
                return QStringLiteral("NULL");
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                return QString::number(st.valueDouble(i), 'g', 15);
            default: {
                // The view carries its own length and is copied into a QString here, so the result
                // does not depend on the statement's buffer after the next step.
                const std::string_view t = st.valueText(i);
                return u'\'' + QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())) + u'\'';
            }
        }
    }

    // Hands back the count reported by execute(), which the update and delete cases compare with
    // the number of rows they expect to touch.
    int exec(const QString& sql, const QList<std::pair<QString, QVariant>>& binds = {}) {
        auto st = conn_->prepare(sql);
        for (const auto& [name, value] : binds) st->bind(name, value);
        return st->execute();
    }

    // The engine's error for a statement, prepared and run; empty when none.
    QString failure(const QString& sql) {
        try {
            // Preparation belongs inside the try as well: constructs the translator refuses
            // already throw here, while faults in the data appear only when the statement is
            // stepped.
            auto st = conn_->prepare(sql);
            if (st->isQuery()) st->next();
            else st->execute();
        } catch (const db::DatabaseError& e) {
            return e.message();
        }
        return {};
    }

    // The order of these members matters. They are destroyed from last to first, so the connection
    // goes before the session it points to, and the session before the folder holding its files.
    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    std::unique_ptr<db::Connection> conn_;
};

// Needs no connection, since translation works on the text alone. The string is copied out, so it
// stays valid after the shared translation is released.
std::string sqlOf(const char* oracle) { return OracleDialect::translate(QString::fromUtf8(oracle))->sql; }

// ---------------------------------------------------------------------------
// The text of the translation

TEST(OracleDialectText, RewritesOnlyWhatDiffersAndKeepsTheRestByteForByte) {
    // Names outside quotes become upper case, while spacing, comments, literals and quoted names
    // stay as written. Server functions become quoted names because SQLite has no schema-qualified
    // calls: the dots in "orbex.pkg_orbex.get_empresa" are part of a single function name. SQLite
    // also refuses a qualified column on the left of SET, so R.A = 1 becomes A = 1 while R.A on
    // the right stays. The factor 1.0 in divisions prevents integer division.
    struct Case {
        const char* oracle;
        const char* sqlite;
    } cases[] = {
        {"SELECT /*PRG# 2055*/ SYSDATE Data FROM DUAL", "SELECT /*PRG# 2055*/ @sysdate DATA FROM DUAL"},
        {"select user \"USER\" from dual", "SELECT \"user\"() \"USER\" FROM DUAL"},
        {"select t.user, \"USER\" from t", "SELECT T.USER, \"USER\" FROM T"},
        {"SELECT ORBEX_MAT.SQ_X.NEXTVAL N FROM DUAL", "SELECT \"nextval\"('ORBEX_MAT.SQ_X') N FROM DUAL"},
        {"select orbex_mat.sq_x.currval c from dual", "SELECT \"currval\"('ORBEX_MAT.SQ_X') C FROM DUAL"},
        {"select NVL(orbex.pkg_orbex.get_EMPRESA,0) E from DUAL",
         "SELECT NVL(\"orbex.pkg_orbex.get_empresa\"(),0) E FROM DUAL"},
        {"select ORBEX.PKG_ORBEX.GET_EMPRESA( ) e from dual", "SELECT \"orbex.pkg_orbex.get_empresa\"( ) E FROM DUAL"},
        {"select r.ano, orbex.x.y from r", "SELECT R.ANO, ORBEX.X.Y FROM R"},
        {"select x from t where y = ''", "SELECT X FROM T WHERE Y = NULL"},
        {"select a || b || c x from t", "SELECT \"concat\"(A, B, C) X FROM T"},
        {"select a||'-'||f(x, y||z) n from t", "SELECT \"concat\"(A,'-',F(X, \"concat\"(Y,Z))) N FROM T"},
        {"select 1 from a minus select 1 from b", "SELECT 1 FROM A EXCEPT SELECT 1 FROM B"},
        {"UPDATE ORBEX_MAT.REQUISICAO R SET R.A = 1, R.B = R.A WHERE R.C = 2",
         "UPDATE ORBEX_MAT.REQUISICAO AS R SET A = 1, B = R.A WHERE R.C = 2"},
        {"DELETE ORBEX_FIS.INCONSISTENCIA WHERE X = 1", "DELETE FROM ORBEX_FIS.INCONSISTENCIA WHERE X = 1"},
        {"delete from t d where d.x = 1", "DELETE FROM T AS D WHERE D.X = 1"},
        {"select x from t where a / b > 1", "SELECT X FROM T WHERE A *1.0/ \"divisor\"(B) > 1"},
        {"select x from t order by a, b desc", "SELECT X FROM T ORDER BY A NULLS LAST, B DESC NULLS FIRST"},
        {"select x from t order by a nulls first", "SELECT X FROM T ORDER BY A NULLS FIRST"},
        {"SELECT 'SYSDATE || (+) '' USER' s, \"a||b\" FROM t -- USER || MINUS\n",
         "SELECT 'SYSDATE || (+) '' USER' S, \"a||b\" FROM T -- USER || MINUS\n"},
        {"select :1, :nome from dual;", "SELECT :1, :nome FROM DUAL"},
        {"SAVEPOINT antes", "SAVEPOINT ANTES"},
        {"ROLLBACK TO SAVEPOINT antes", "ROLLBACK TO SAVEPOINT ANTES"},
        {"COMMIT WORK", "COMMIT"},
    };
    for (const Case& c : cases) EXPECT_EQ(sqlOf(c.oracle), c.sqlite) << c.oracle;
}

TEST(OracleDialectText, OperandsOfConcatenationFollowOraclePrecedence) {
    // SQLite's own || binds tighter than * and + and gives NULL when one operand is NULL. A
    // function call fixes both the grouping and the NULL rule. In a || b + c || d the first pair
    // is joined, c is added to it, and only then is d appended, hence the two nested calls.
    struct Case {
        const char* oracle;
        const char* sqlite;
    } cases[] = {
        // * and / bind tighter than ||; + and - share its level, left to right.
        {"select a || b * c n from t", "SELECT \"concat\"(A, B * C) N FROM T"},
        {"select a + b || c n from t", "SELECT \"concat\"(A + B, C) N FROM T"},
        {"select a || b + c || d n from t", "SELECT \"concat\"(\"concat\"(A, B) + C, D) N FROM T"},
        {"select -x || y n from t", "SELECT \"concat\"(-X, Y) N FROM T"},
        // keywords in front of '(' are no function names
        {"select x from t where a in ('a' || b) and not (c || d = e)",
         "SELECT X FROM T WHERE A IN (\"concat\"('a', B)) AND NOT (\"concat\"(C, D) = E)"},
        // names, calls, CAST, CASE and groups are single operands
        {"select s.t.c || cast(x as varchar2(5)) || (y) n from t",
         "SELECT \"concat\"(S.T.C, CAST(X AS VARCHAR2(5)), (Y)) N FROM T"},
        {"select case when a = 1 then 'x' else 'y' end || z n from t",
         "SELECT \"concat\"(CASE WHEN A = 1 THEN 'x' ELSE 'y' END, Z) N FROM T"},
        {"select sysdate || user n from dual", "SELECT \"concat\"(\"date_text\"(@sysdate), \"user\"()) N FROM DUAL"},
        {"select a /* um */ || /* dois */ b n from t", "SELECT \"concat\"(A /* um */ , /* dois */ B) N FROM T"},
    };
    for (const Case& c : cases) EXPECT_EQ(sqlOf(c.oracle), c.sqlite) << c.oracle;
}

TEST(OracleDialectText, UnaliasedRewrittenColumnsKeepTheirOracleNames) {
    // Without an alias SQLite would name the column after the rewritten text. The added alias is
    // the server's name for the expression: upper case, without the blanks around operators, but
    // with literals unchanged. Columns that have their own alias, or were not rewritten, get none.
    struct Case {
        const char* oracle;
        const char* sqlite;
    } cases[] = {
        {"select sysdate from dual", "SELECT @sysdate AS \"SYSDATE\" FROM DUAL"},
        {"select distinct user, x from t", "SELECT DISTINCT \"user\"() AS \"USER\", X FROM T"},
        {"select s.sq.nextval from dual", "SELECT \"nextval\"('S.SQ') AS \"NEXTVAL\" FROM DUAL"},
        {"select nome || ' - ' || id, nvl(a, 0) from t",
         "SELECT \"concat\"(NOME, ' - ', ID) AS \"NOME||' - '||ID\", NVL(A, 0) FROM T"},
        {"select x from (select a / 2 from t)", "SELECT X FROM (SELECT A *1.0/ 2 AS \"A/2\" FROM T)"},
        {"select sysdate - 1 ontem, sysdate \"Data\" from dual",
         "SELECT @sysdate - 1 ONTEM, @sysdate \"Data\" FROM DUAL"},
    };
    for (const Case& c : cases) EXPECT_EQ(sqlOf(c.oracle), c.sqlite) << c.oracle;
}

// The flag tells a caller whether to fetch rows with next() or to run the statement with
// execute(). A leading WITH counts as a query too.
TEST(OracleDialectText, QueriesAndStatementsAreTold) {
    EXPECT_TRUE(OracleDialect::translate(QStringLiteral("select 1 from dual"))->isQuery);
    EXPECT_TRUE(OracleDialect::translate(QStringLiteral("WITH x AS (select 1 n from dual) select n from x"))->isQuery);
    EXPECT_FALSE(OracleDialect::translate(QStringLiteral("update t set a = 1"))->isQuery);
    EXPECT_FALSE(OracleDialect::translate(QStringLiteral("BEGIN NULL; END;"))->isQuery);
}

TEST(OracleDialectText, BlocksSplitIntoSteps) {
    auto tr = OracleDialect::translate(QStringLiteral(
        "BEGIN /*PRG# 2055*/\n   UPDATE ORBEX_MAT.REQUISICAO\n   SET AUTORIZANTE=:autorizante\n"
        "   WHERE ANO_REQUISICAO=:ano;\n   COMMIT;\n   NULL;\n   ROLLBACK;\nEND;"));
    // ASSERT and not EXPECT: the lines below index into the steps, which would read out of bounds
    // if the block had been split differently.
    ASSERT_EQ(tr->kind, Translation::Kind::Block);
    // Four statements give three steps, because NULL; does nothing and leaves no step behind.
    ASSERT_EQ(tr->steps.size(), 3u);
    EXPECT_EQ(tr->steps[0].kind, BlockStep::Kind::Sql);
    EXPECT_EQ(tr->steps[0].sql,
              "/*PRG# 2055*/\n   UPDATE ORBEX_MAT.REQUISICAO\n   SET AUTORIZANTE=:autorizante\n"
              "   WHERE ANO_REQUISICAO=:ano");
    EXPECT_EQ(tr->steps[1].kind, BlockStep::Kind::Commit);
    EXPECT_EQ(tr->steps[2].kind, BlockStep::Kind::Rollback);

    // A procedure call becomes a SELECT of a function, with empty parentheses added when the call
    // had none. The closing "end;" directly after a statement and the "/" line that ends a script
    // are both accepted and produce no step.
    auto calls = OracleDialect::translate(QStringLiteral(
        "begin  orbex.pkg_orbex.set_empresa(:e || 1);  ORBEX.SET_NLS_PARAMETERS;  DELETE ORBEX_FIS.X;end;\n/"));
    ASSERT_EQ(calls->steps.size(), 3u);
    EXPECT_EQ(calls->steps[0].sql, "SELECT \"orbex.pkg_orbex.set_empresa\"(\"concat\"(:e, 1))");
    EXPECT_EQ(calls->steps[1].sql, "SELECT \"orbex.set_nls_parameters\"()");
    EXPECT_EQ(calls->steps[2].sql, "DELETE FROM ORBEX_FIS.X");
}

TEST(OracleDialectText, SetRoleIsRecognisedButNeverTranslated) {
    struct Case {
        const char* text;
        bool ok;
        const char* role;
        const char* password;
    } cases[] = {
        {"SET ROLE ORBEX_USER IDENTIFIED BY segredo", true, "ORBEX_USER", "segredo"},
        {"  set   role orbex_user\n identified  by Se;gr3do ; ", true, "ORBEX_USER", "Se;gr3do"},
        {"SET ROLE \"Papel\" IDENTIFIED BY \"com espaço\"", true, "Papel", "com espaço"},
        {"SET ROLE ORBEX_USER", false, "", ""},
        {"SET ROLE ORBEX_USER IDENTIFIED BY", false, "", ""},
        {"SET ROLE ORBEX_USER IDENTIFIED BY a b", false, "", ""},
        {"SET ROLE ALL", false, "", ""},
    };
    for (const Case& c : cases) {
        QString role, password;
        EXPECT_EQ(OracleDialect::parseSetRole(QString::fromUtf8(c.text), role, password), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(role, QString::fromUtf8(c.role)) << c.text;
        EXPECT_EQ(password, QString::fromUtf8(c.password)) << c.text;
    }
    // Emptied first, so that the size of 0 checked at the end speaks for this one text and not for
    // what earlier tests left behind.
    OracleDialect::clearCache();
    try {
        OracleDialect::translate(QStringLiteral("SET ROLE R IDENTIFIED BY senha-secreta"));
        ADD_FAILURE() << "SET ROLE must not be translated";
    } catch (const db::DatabaseError& e) {
        // Error messages may end up on screen or in a log, so the refusal must not quote the
        // statement it was given.
        EXPECT_FALSE(e.message().contains(QLatin1String("senha-secreta")));
    }
    EXPECT_EQ(OracleDialect::cacheSize(), 0u) << "the text holding a password is not kept";
}

TEST(OracleDialectText, CacheReturnsTheSameTranslationToEveryThread) {
    OracleDialect::clearCache();
    const QString text = QStringLiteral("select a || b from t where c = ''");
    auto first = OracleDialect::translate(text);
    // Compares the returned pointers, not the texts: a hit hands out the very same translation
    // object.
    EXPECT_EQ(OracleDialect::translate(text), first) << "a second translation is a cache hit";
    EXPECT_EQ(OracleDialect::cacheSize(), 1u);

    QStringList texts;
    // arg() replaces both %1 marks with the same number, giving 200 different texts and so 200
    // separate cache entries.
    for (int i = 0; i < 200; ++i) texts << QStringLiteral("select x || %1 from t where y = SYSDATE - %1").arg(i);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (const QString& s : texts) {
                // Splitting "select x || 5 from ..." at blanks puts the number in field 3, counted
                // from zero. Each thread works out the expected text from the statement itself and
                // shares only the read-only list and the atomic counter.
                const int n = s.section(u' ', 3, 3).toInt();
                const std::string want =
                    "SELECT \"concat\"(X, " + std::to_string(n) + ") AS \"X||" + std::to_string(n) +
                    "\" FROM T WHERE Y = @sysdate - " + std::to_string(n);
                if (OracleDialect::translate(s)->sql != want) ++wrong;
            }
        });
    // All threads must have ended before the counter and the cache size are read, and before the
    // cache is emptied.
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    // 200 texts plus the one from the start. Four threads asking for the same texts must not add
    // an entry each.
    EXPECT_EQ(OracleDialect::cacheSize(), 201u);
    OracleDialect::clearCache();
    EXPECT_EQ(OracleDialect::cacheSize(), 0u);
}

// ---------------------------------------------------------------------------
// Refused constructs

TEST(OracleDialectText, WhatTheLayerDoesNotUnderstandFailsNamingIt) {
    // Each text must be refused during translation, before a connection is involved, with the
    // offending construct in the message. Passing such text on could end in a vague engine error
    // or in a result that differs from the server's. The list also covers faults of form, such as
    // a missing END, an open string or a || without a right operand.
    struct Case {
        const char* oracle;
        const char* named;
    } cases[] = {
        {"select a.x from a, b where a.id = b.id(+)", "(+)"},
        {"select a.x from a, b where a.id = b.id (+)", "(+)"},
        {"select id from t start with pai is null connect by prior id = pai", "CONNECT BY"},
        {"select id from t start with pai is null", "START WITH"},
        {"select x from t where rownum < 10", "ROWNUM"},
        {"merge into t using s on (t.id = s.id) when matched then update set t.x = s.x", "MERGE"},
        {"select x from t for update", "FOR UPDATE"},
        {"select x from t where id = 1 for update nowait", "FOR UPDATE"},
        {"DECLARE n NUMBER; BEGIN NULL; END;", "DECLARE"},
        {"select x into :v from t", "SELECT ... INTO"},
        {"select trim(leading '0' from x) from t", "TRIM"},
        {"select 1 from dual; select 2 from dual", "more than one statement"},
        {"BEGIN IF 1 = 1 THEN NULL; END IF; END;", "IF"},
        {"BEGIN LOOP NULL; END LOOP; END;", "LOOP"},
        {"BEGIN v := 1; END;", ":="},
        {"BEGIN BEGIN NULL; END; END;", "nested BEGIN"},
        {"BEGIN NULL; EXCEPTION WHEN OTHERS THEN NULL; END;", "EXCEPTION"},
        {"BEGIN SELECT x INTO v FROM t; END;", "SELECT ... INTO"},
        {"BEGIN ORBEX.NAO_EXISTE(1); END;", "ORBEX.NAO_EXISTE"},
        {"BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(1)", "END"},
        {"select orbex.pkg_orbex.set_empresa(1) from dual", "orbex.pkg_orbex.set_empresa is a procedure"},
        {"select 'a' || from dual", "||"},
        {"select x from t where y = 'aberta", "unterminated string"},
        {"TRUNCATE TABLE t", "TRUNCATE"},
    };
    for (const Case& c : cases) {
        try {
            OracleDialect::translate(QString::fromUtf8(c.oracle));
            // Sits inside the try because it records the failure without throwing; the loop then
            // goes on to the next construct.
            ADD_FAILURE() << "accepted: " << c.oracle;
        } catch (const db::DatabaseError& e) {
            // Case is ignored, since what counts is that the construct is named, not how the
            // message spells it.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.named), Qt::CaseInsensitive))
                << c.oracle << " -> " << e.message().toStdString();
        }
    }
}

// ---------------------------------------------------------------------------
// On a real database

TEST_F(OracleDialectDb, RewrittenStatementsGiveTheServersResults) {
    // Expected texts contain the current date and time, so the clock is fixed before the first
    // SYSDATE is evaluated.
    suite::ServerClock::setFixed(QDateTime(QDate(2024, 5, 17), QTime(14, 30, 5)));
    const QString sequences = QDir(folder_.path()).filePath(QStringLiteral("sequences.db"));
    sqlite3* seq = nullptr;
    ASSERT_EQ(sqlite3_open(sequences.toUtf8().constData(), &seq), SQLITE_OK);
    // The sequence is created by writing its row directly. With a last number of 0 and a step of
    // 1, the first NEXTVAL gives 1.
    ASSERT_EQ(sqlite3_exec(seq, "INSERT INTO SEQUENCES(NAME, LAST_NUMBER, INCREMENT_BY) VALUES ('ORBEX_MAT.SQ_TESTE', 0, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(seq);

    struct Case {
        const char* oracle;
        const char* result;
    } cases[] = {
        {"select to_char(SYSDATE, 'DD/MM/YYYY HH24:MI:SS') from dual", "'17/05/2024 14:30:05'"},
        {"select to_char(trunc(sysdate) - 1, 'DD/MM/YYYY HH24:MI') from dual", "'16/05/2024 00:00'"},
        {"select user \"USER\" from dual", "'ORBEX'"},
        {"select ORBEX_MAT.SQ_TESTE.NEXTVAL SEQUENCIAL from dual", "1"},
        {"select orbex_mat.sq_teste.nextval from dual", "2"},
        {"select ORBEX_MAT.SQ_TESTE.CURRVAL from dual", "2"},
        {"select NVL(orbex.pkg_orbex.get_EMPRESA,0) from dual", "1"},
        {"select orbex.pkg_orbex.GET_EMPRESA() + 1 from dual", "2"},
        {"select nvl('', 'vazio') from dual", "'vazio'"},
        {"select count(*) from dual where '' is null", "1"},
        {"select 'a' || null || 'b' from dual", "'ab'"},
        {"select '' || null from dual", "NULL"},
        {"select 0.5 || '|' || -0.5 || '|' || 2026.0 || '|' || 1234.50 from dual", "'.5|-.5|2026|1234.5'"},
        {"select 2026 || ' / ' || to_char(7, '000000000') from dual", "'2026 /  000000007'"},
        {"select '(' || to_char(3, '09') || ') ' || nome from orbex_mat.t_dialeto where id = 1", "'( 03) Ana'"},
        {"select 1 + 2 || 'x' from dual", "'3x'"},
        {"select 'n' || 3 * 2 from dual", "'n6'"},
        {"select nome || valor from orbex_mat.t_dialeto where id = 2", "'Bruno'"},
        {"select 7 / 2 from dual", "3.5"},
        {"select to_char(DATE '2024-02-29' + 1, 'DD/MM/YYYY') from dual", "'01/03/2024'"},
        {"select to_char(timestamp '2024-02-29 13:14:15', 'HH24:MI:SS') from dual", "'13:14:15'"},
        {"select 7 / 2 * 2 from dual", "7"},
        {"select count(*) from (select 1 x from dual union select 2 from dual minus select 2 from dual)", "1"},
        {"select :1 + :valor from dual", "<bound>"},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.oracle);
        // Marks the one row that needs bind values. The numbered :1 is bound under the name "1"
        // beside a named one, and 1 + 2.5 gives 3.5.
        if (QByteArray(c.result) == "<bound>") {
            EXPECT_EQ(one(sql, {{QStringLiteral("1"), 1}, {QStringLiteral("valor"), 2.5}}), QStringLiteral("3.5"));
            continue;
        }
        EXPECT_EQ(one(sql), QString::fromUtf8(c.result)) << c.oracle;
    }
}

TEST_F(OracleDialectDb, TextInsideLiteralsCommentsAndQuotedNamesIsNotTouched) {
    auto st = conn_->prepare(QStringLiteral(
        "select /*PRG# 2055*/ 'SYSDATE || (+) '' x' \"SYSDATE\", user \"USER\" -- MINUS (+)\n"
        "  from dual /* Clausula WHERE */"));
    ASSERT_TRUE(st->next());
    EXPECT_EQ(st->columnName(0), QStringLiteral("SYSDATE"));
    EXPECT_EQ(st->columnName(1), QStringLiteral("USER"));
    // The doubled quote inside the literal comes out as one, while SYSDATE, || and (+) remain
    // plain characters.
    EXPECT_EQ(render(*st, 0), QStringLiteral("'SYSDATE || (+) ' x'"));
    EXPECT_EQ(render(*st, 1), QStringLiteral("'ORBEX'"));
}

TEST_F(OracleDialectDb, ColumnsAreNamedAsTheServerNamesThem) {
    auto st = conn_->prepare(QStringLiteral("select user, sysdate, nome || '/' || id, id from orbex_mat.t_dialeto"));
    ASSERT_TRUE(st->next());
    EXPECT_EQ(st->columnName(0), QStringLiteral("USER"));
    EXPECT_EQ(st->columnName(1), QStringLiteral("SYSDATE"));
    // The name follows the statement as the user wrote it, not the concat call that really runs.
    EXPECT_EQ(st->columnName(2), QStringLiteral("NOME||'/'||ID"));
    EXPECT_EQ(st->columnName(3), QStringLiteral("ID"));
    EXPECT_EQ(render(*st, 2), QStringLiteral("'Ana/1'"));
}

TEST_F(OracleDialectDb, NullsSortAsTheLargestValues) {
    // VALOR is 10, NULL and 30 for rows 1 to 3. SQLite takes NULL as the smallest value and would
    // give 2;1;3 here; the server puts it last when ascending and first when descending.
    EXPECT_EQ(rows(QStringLiteral("select id from orbex_mat.t_dialeto order by valor")), QStringLiteral("1;3;2"));
    EXPECT_EQ(rows(QStringLiteral("select id from orbex_mat.t_dialeto order by valor desc")), QStringLiteral("2;3;1"));
    EXPECT_EQ(rows(QStringLiteral("select id from orbex_mat.t_dialeto order by valor nulls first, id")),
              QStringLiteral("2;1;3"));
    EXPECT_EQ(rows(QStringLiteral("select valor from orbex_mat.t_dialeto where id = 1 "
                                  "union all select null from dual order by 1")),
              QStringLiteral("10;NULL"));
    // The rule also holds inside a window's ORDER BY. With DATA descending, row 2 (NULL) is number
    // 1, row 3 (45001) number 2 and row 1 (45000) number 3.
    EXPECT_EQ(rows(QStringLiteral("select id, row_number() over (order by data desc) from orbex_mat.t_dialeto order by id")),
              QStringLiteral("1|3;2|1;3|2"));
}

TEST_F(OracleDialectDb, UpdateAndDeleteWrittenTheServersWay) {
    // The alias is used on both sides of the assignment: the target loses it, and the right side
    // reads the old NOME, so 'Ana' becomes 'Ana!'.
    EXPECT_EQ(exec(QStringLiteral("UPDATE ORBEX_MAT.T_DIALETO T SET T.NOME = T.NOME || '!', T.VALOR = :v WHERE T.ID = 1"),
                   {{QStringLiteral("v"), 11}}),
              1);
    // Here the table's own name, without its schema, qualifies the column instead of an alias.
    EXPECT_EQ(exec(QStringLiteral("update orbex_mat.t_dialeto set t_dialeto.valor = 0 where id = 3")), 1);
    EXPECT_EQ(exec(QStringLiteral("DELETE ORBEX_MAT.T_DIALETO WHERE ID = 2")), 1);
    EXPECT_EQ(rows(QStringLiteral("select id, nome, valor from orbex_mat.t_dialeto order by id")),
              QStringLiteral("1|'Ana!'|11;3|'Carla'|0"));
    EXPECT_EQ(exec(QStringLiteral("DELETE FROM ORBEX_MAT.T_DIALETO D WHERE D.ID = 3")), 1);
    // No WHERE and a trailing semicolon. Rows 2 and 3 are gone already, so one row is left to
    // delete.
    EXPECT_EQ(exec(QStringLiteral("DELETE ORBEX_MAT.T_DIALETO;")), 1);
    EXPECT_EQ(one(QStringLiteral("select count(*) from orbex_mat.t_dialeto")), QStringLiteral("0"));
}

TEST_F(OracleDialectDb, BlocksCallProceduresAndRunDml) {
    exec(QStringLiteral("BEGIN ORBEX.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(session_->state().nls.value(QStringLiteral("NLS_DATE_FORMAT")), QStringLiteral("DD/MM/YYYY"));

    exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), 7.0}});
    EXPECT_EQ(one(QStringLiteral("select orbex.pkg_orbex.get_empresa from dual")), QStringLiteral("7"));

    // The count for a block comes from its data changes: the three deleted rows are counted and
    // the procedure call adds nothing.
    EXPECT_EQ(exec(QStringLiteral("BEGIN  orbex.pkg_orbex.set_empresa(3);  DELETE ORBEX_MAT.T_DIALETO;END;")), 3);
    EXPECT_EQ(one(QStringLiteral("select orbex.pkg_orbex.get_empresa from dual")), QStringLiteral("3"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from orbex_mat.t_dialeto")), QStringLiteral("0"));

    exec(QStringLiteral("begin\n  orbex.pkg_orbex.set_empresa(4);\nend;\n/"));
    EXPECT_EQ(one(QStringLiteral("select orbex.pkg_orbex.get_empresa from dual")), QStringLiteral("4"));
}

TEST_F(OracleDialectDb, CommitInsideABlockKeepsWhatCameBeforeAndTheTransactionGoesOn) {
    // Tells the connection that its owner expects a transaction to stay open, so one is begun
    // again after the COMMIT inside the block. The savepoint case does not set this, and there
    // COMMIT leaves no transaction.
    conn_->setTransactionExpected(true);
    conn_->begin();
    exec(QStringLiteral("INSERT INTO ORBEX_MAT.T_DIALETO (ID, NOME) VALUES (10, 'antes')"));
    // The COMMIT covers the whole transaction so far, so row 10, inserted before the block, is
    // kept together with the update of row 1.
    exec(QStringLiteral("BEGIN\n  UPDATE ORBEX_MAT.T_DIALETO\n  SET NOME = :nome\n  WHERE ID = 1;\n  COMMIT;\nEND;"),
         {{QStringLiteral("nome"), QStringLiteral("autorizado")}});
    EXPECT_TRUE(conn_->inEngineTransaction()) << "the transaction starts again after the block's COMMIT";
    exec(QStringLiteral("INSERT INTO ORBEX_MAT.T_DIALETO (ID, NOME) VALUES (11, 'depois')"));
    conn_->rollback();

    // Reads through a second session, which sees only committed data. Row 11 was inserted after
    // the block's COMMIT and must be missing.
    auto other = folder_.ownerSession();
    db::Connection second(other.get());
    auto st = second.prepare(QStringLiteral("select id || '=' || nome from orbex_mat.t_dialeto where id in (1, 10, 11) order by id"));
    QStringList seen;
    while (st->next()) seen << QString::fromUtf8(st->valueText(0).data(), static_cast<qsizetype>(st->valueText(0).size()));
    EXPECT_EQ(seen.join(u','), QStringLiteral("1=autorizado,10=antes"));
}

TEST_F(OracleDialectDb, SavepointsPassThrough) {
    conn_->begin();
    exec(QStringLiteral("SAVEPOINT antes_da_gravacao"));
    exec(QStringLiteral("DELETE ORBEX_MAT.T_DIALETO WHERE ID = 1"));
    exec(QStringLiteral("ROLLBACK TO SAVEPOINT antes_da_gravacao"));
    // Rolling back to a savepoint does not remove it, so it can still be released here. The delete
    // has already been undone, which is why three rows are counted after the COMMIT.
    exec(QStringLiteral("RELEASE SAVEPOINT antes_da_gravacao"));
    exec(QStringLiteral("COMMIT"));
    EXPECT_FALSE(conn_->inEngineTransaction());
    EXPECT_EQ(one(QStringLiteral("select count(*) from orbex_mat.t_dialeto")), QStringLiteral("3"));
}

TEST_F(OracleDialectDb, FailuresNameTheConstructOrTheFault) {
    EXPECT_TRUE(failure(QStringLiteral("select id from orbex_mat.t_dialeto where rownum = 1")).contains(QLatin1String("ROWNUM")));
    // The message must name the assignment, although it is the second statement of the block. The
    // translator refuses the block as a whole, so its first statement does not run either.
    EXPECT_TRUE(failure(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.GET_EMPRESA; X := 1; END;")).contains(QLatin1String(":=")));
    // This one translates without complaint. The error comes from evaluating the date, which is
    // why failure() also steps a query and does not stop after preparing it.
    EXPECT_TRUE(failure(QStringLiteral("select to_date('31/02/2024', 'DD/MM/YYYY') from dual"))
                    .contains(QLatin1String("day of month")));
}

}  // namespace
