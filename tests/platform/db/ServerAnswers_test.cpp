// The server's documented answers, through Query (the tool runs the same
// table in tests/tools). Dates must arrive typed as dates, numbers as
// numbers, and the server's errors as errors.
#include <gtest/gtest.h>

#include <QDateTime>
#include <sqlite3.h>

#include "PrintQString.h"
#include "ServerAnswerCases.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

// A value as orbex-db writes it in --csv.
QString cell(const db::Field& f) {
    const QVariant v = f.value();
    if (!v.isValid() || v.isNull()) return {};
    QString s;
    if (f.dataType() == db::FieldType::DateTime) {
        const QDateTime dt = v.toDateTime();
        s = dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                     : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    } else if (v.typeId() == QMetaType::Double) {
        s = QString::number(v.toDouble(), 'g', 15);
    } else {
        s = v.toString();
    }
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')))
        s = QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return s;
}

class ServerAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = db::Connection::openOwnerSession(folder_.path());
        database_.setDatabaseName(QStringLiteral("Data_Base"));
        database_.setParams({QStringLiteral("SERVER NAME=") + folder_.path()});
        database_.adoptHandle(session_.get());
        db::Connection(session_.get()).exec(QStringLiteral("BEGIN ORBEX.SET_NLS_PARAMETERS; END;"));
    }
    void TearDown() override { suite::ServerClock::reset(); }

    QString csv(const QString& sql) {
        db::Query q;
        q.setSql({sql});
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i) cells << cell(q.field(i));
            rows << cells.join(u',');
        }
        return rows.join(u'\n');
    }

    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    db::Database database_;
};

TEST_F(ServerAnswers, TableOfCasesThroughQuery) {
    for (const servercases::Case& c : servercases::cases()) {
        SCOPED_TRACE(c.name);
        if (!c.error) {
            try {
                EXPECT_EQ(csv(QString::fromUtf8(c.sql)), QString::fromUtf8(c.answer)) << c.sql;
            } catch (const db::DatabaseError& e) {
                ADD_FAILURE() << c.sql << " failed: " << e.message().toStdString();
            }
            continue;
        }
        try {
            const QString got = csv(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql << " answered " << got.toStdString() << " instead of failing";
        } catch (const db::DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.error))) << e.message().toStdString();
        }
    }
}

// The server's clock is read once per execution: rows fetched after the
// clock moved still carry the time the statement started with.
TEST_F(ServerAnswers, SysdateIsOneValuePerExecution) {
    const QDateTime start(QDate(2026, 3, 15), QTime(10, 0));
    suite::ServerClock::setFixed(start);
    db::Connection conn(session_.get());
    auto st = conn.prepare(QStringLiteral(
        "SELECT SYSDATE FROM DUAL UNION ALL SELECT SYSDATE FROM DUAL UNION ALL SELECT SYSDATE + 0 FROM DUAL"));
    EXPECT_TRUE(st->parameterNames().isEmpty()) << "SYSDATE is no parameter of the caller";
    ASSERT_TRUE(st->next());
    EXPECT_EQ(st->value(0, st->declaredType(0)).toDateTime(), start);
    suite::ServerClock::setFixed(start.addSecs(3600));
    for (int row = 2; row <= 3; ++row) {
        ASSERT_TRUE(st->next());
        EXPECT_EQ(st->value(0, db::FieldType::DateTime).toDateTime(), start) << "row " << row;
    }
    EXPECT_FALSE(st->next());
    // The next execution reads the clock again.
    ASSERT_TRUE(st->next());
    EXPECT_EQ(st->value(0, db::FieldType::DateTime).toDateTime(), start.addSecs(3600));
    st->reset();
}

// The type of a computed column follows its expression through aliases,
// joins, FROM-clause subqueries, named subqueries and correlated subqueries.
TEST_F(ServerAnswers, ComputedColumnsTakeTheTypeOfTheirExpression) {
    using db::FieldType;
    struct TypeCase {
        const char* sql;
        std::vector<FieldType> types;
    };
    const std::vector<TypeCase> cases = {
        {"SELECT R.DATA + P.DIAS_REQUISICAO, R.DATA - R.DATA, NVL(R.DATA_CANCELAMENTO, R.DATA) FROM ORBEX_MAT.REQUISICAO R"
         " JOIN ORBEX_MAT.PARAMETRO_MATERIAIS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
         {FieldType::DateTime, FieldType::Float, FieldType::DateTime}},
        {"SELECT X.D + 1, X.N * 2 FROM (SELECT DATA D, NUMERO_REQUISICAO N FROM ORBEX_MAT.REQUISICAO) X",
         {FieldType::DateTime, FieldType::Float}},
        {"SELECT (SELECT MAX(R2.DATA) FROM ORBEX_MAT.REQUISICAO R2 WHERE R2.CODIGO_EMPRESA = R.CODIGO_EMPRESA) ULTIMA"
         " FROM ORBEX_MAT.REQUISICAO R",
         {FieldType::DateTime}},
        {"WITH U AS (SELECT DATA FROM ORBEX_MAT.REQUISICAO) SELECT MIN(DATA), COUNT(*) FROM U",
         {FieldType::DateTime, FieldType::Float}},
        {"SELECT TO_CHAR(DATA, 'YYYY'), LENGTH(OBSERVACOES), TRUNC(DATA), TRUNC(NUMERO_REQUISICAO / 2)"
         " FROM ORBEX_MAT.REQUISICAO",
         {FieldType::String, FieldType::Float, FieldType::DateTime, FieldType::Float}},
        {"SELECT :P, NVL(:P, 1) FROM DUAL", {FieldType::Unknown, FieldType::Float}},
    };
    db::Connection conn(session_.get());
    for (const TypeCase& c : cases) {
        auto st = conn.prepare(QString::fromUtf8(c.sql));
        ASSERT_EQ(st->columnCount(), static_cast<int>(c.types.size())) << c.sql;
        for (int i = 0; i < st->columnCount(); ++i)
            EXPECT_EQ(st->declaredType(i), c.types[static_cast<std::size_t>(i)]) << c.sql << " column " << i;
    }
}

// SYSDATE and a text read as a date are values of the execution, not of
// the row: the date column keeps its index as with a constant.
TEST_F(ServerAnswers, DateFiltersKeepTheIndexOfTheColumn) {
    for (const char* where : {"DATA < SYSDATE - 60", "DATA > '01/01/2026'", "DATA BETWEEN '01/01/2026' AND SYSDATE"}) {
        const QString sql = QStringLiteral("SELECT NUMERO_REQUISICAO FROM ORBEX_MAT.REQUISICAO WHERE CODIGO_EMPRESA = 1 AND ") +
                            QString::fromUtf8(where);
        const std::string plan = "EXPLAIN QUERY PLAN " + db::OracleDialect::translate(sql)->sql;
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(session_->db(), plan.c_str(), -1, &st, nullptr), SQLITE_OK) << plan;
        std::string detail;
        while (sqlite3_step(st) == SQLITE_ROW) detail += reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
        EXPECT_NE(detail.find("IX_REQUISICAO_EMPRESA_DATA (CODIGO_EMPRESA=? AND DATA"), std::string::npos)
            << where << ": " << detail;
    }
}

// A text stored in a number or date column is read as one, under the
// session's settings; one that is none fails and stores nothing.
TEST_F(ServerAnswers, TextsStoredInNumberAndDateColumnsAreConverted) {
    db::Connection conn(session_.get());
    conn.exec(QStringLiteral("INSERT INTO ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE)"
                             " VALUES ('1,5', '05/03/2026', 'A')"));
    conn.exec(QStringLiteral("UPDATE ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO SET DATA = '06/03/2026' WHERE CHAVE = 'A'"));
    EXPECT_THROW(conn.exec(QStringLiteral("UPDATE ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO SET CODIGO_EMPRESA = 'x'")),
                 db::DatabaseError);
    EXPECT_THROW(conn.exec(QStringLiteral("INSERT INTO ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA)"
                                          " VALUES (1, '31/02/2026')")),
                 db::DatabaseError);
    EXPECT_EQ(csv(QStringLiteral("SELECT CODIGO_EMPRESA, DATA, CHAVE FROM ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO")),
              QStringLiteral("1.5,06/03/2026,A"));
}

// A column default of SYSDATE still stamps each insert.
TEST_F(ServerAnswers, SysdateDefaultInDdlStillWorks) {
    suite::ServerClock::setFixed(QDateTime(QDate(2026, 4, 1), QTime(8, 0)));
    db::Connection conn(session_.get());
    conn.exec(QStringLiteral("CREATE TABLE ORBEX_MAT.CARIMBO (ID NUMBER, QUANDO DATE DEFAULT (SYSDATE))"));
    conn.exec(QStringLiteral("INSERT INTO ORBEX_MAT.CARIMBO (ID) VALUES (1)"));
    EXPECT_EQ(csv(QStringLiteral("SELECT QUANDO FROM ORBEX_MAT.CARIMBO")), QStringLiteral("01/04/2026 08:00:00"));
}

// A text column compared with a number is read as numbers: a code that is
// no number fails the statement as a whole, and nothing is changed.
TEST_F(ServerAnswers, InvalidNumberInAnUpdateChangesNothing) {
    db::Connection conn(session_.get());
    conn.exec(QStringLiteral("INSERT INTO ORBEX_MAT.UNIDADE_MEDIDA VALUES ('10', 'Dez')"));
    conn.exec(QStringLiteral("INSERT INTO ORBEX_MAT.UNIDADE_MEDIDA VALUES ('UN', 'Unidade')"));
    try {
        conn.exec(QStringLiteral("UPDATE ORBEX_MAT.UNIDADE_MEDIDA SET DESCRICAO = 'x' WHERE CODIGO_UNIDADE_MEDIDA = 10"));
        ADD_FAILURE() << "a code that is no number compared with a number must fail";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01722"))) << e.message().toStdString();
    }
    EXPECT_EQ(csv(QStringLiteral("SELECT DESCRICAO FROM ORBEX_MAT.UNIDADE_MEDIDA ORDER BY 1")),
              QStringLiteral("Dez\nUnidade"));
}

}  // namespace
