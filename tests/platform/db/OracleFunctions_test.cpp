// The SQL functions with Oracle's semantics, run through a real connection:
// nulls where Oracle gives null, Oracle's number masks and date formats,
// month arithmetic at month ends, Unicode text.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/OracleDialect.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

// One check: the expression and the exact string value() must return for it. The quotes carry the
// type, so "2" expects a number and "'2'" expects text. A bare NULL can't be mistaken for the text
// 'NULL', which would come back quoted.
struct Case {
    const char* expression;  // selected from DUAL
    const char* result;      // NULL, a number, or 'text'
};

// Each test gets its own folder_, session_ and conn_. A case is one SQL expression, which value()
// selects through conn_ and renders as a string and check() compares, so a new case is one more
// line in a table.
class OracleFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = folder_.ownerSession();
        // The connection is built from a raw pointer to the session, so session_ has to be set
        // first.
        conn_ = std::make_unique<db::Connection>(session_.get());
    }
    // Runs after each test, passed or failed, while session_ and conn_ still exist, because the
    // members are destroyed only with the fixture.
    void TearDown() override { suite::ServerClock::reset(); }

    // Prepares and steps a one-column select and renders its first row by the type SQLite reports
    // for the value. Errors from preparing or stepping are not caught here: check() turns them
    // into failures and the bad-argument test expects them.
    QString value(const QString& expression) {
        auto st = conn_->prepare(QStringLiteral("select ") + expression + QStringLiteral(" from dual"));
        // The marker has neither quotes nor the form of a number, so a missing row can't pass for
        // a result.
        if (!st->next()) return QStringLiteral("<no row>");
        switch (st->valueType(0)) {
            case SQLITE_NULL:
                return QStringLiteral("NULL");
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                // Integers and floats share one form, so 2 and 2.0 both read "2" and a case can't
                // tell them apart. Fifteen significant digits hide binary noise:
                // 0.30000000000000004 would print as 0.3.
                return QString::number(st->valueDouble(0), 'g', 15);
            default: {
                const std::string_view t = st->valueText(0);
                // The length is passed explicitly, so the text needs no terminator, and the result
                // is a QString of its own that outlives the statement.
                return u'\'' + QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())) + u'\'';
            }
        }
    }

    // The try is inside the loop and both failure macros are non-fatal, so one wrong or failing
    // expression is reported by its text and the remaining cases still run.
    void check(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            try {
                EXPECT_EQ(value(QString::fromUtf8(c.expression)), QString::fromUtf8(c.result)) << c.expression;
            } catch (const db::DatabaseError& e) {
                ADD_FAILURE() << c.expression << " failed: " << e.message().toStdString();
            }
        }
    }

    // Order matters here: members are destroyed in reverse, so the connection goes before the
    // session it points to, and the folder goes last.
    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    std::unique_ptr<db::Connection> conn_;
};

// Null matches null in decode, unlike with the SQL = operator, while nvl2 takes 0 as a value that
// is present. After the first argument decode reads pairs, and a leftover last argument is the
// default; without one, no match gives NULL. In the text comparison 0.5 becomes '.5', with no
// leading zero, and so equals '.5'.
TEST_F(OracleFunctions, NullsAndDecode) {
    check({
        {"nvl(null, 2)", "2"},
        {"nvl('a', 'b')", "'a'"},
        {"nvl2(null, 'tem', 'nao tem')", "'nao tem'"},
        {"nvl2(0, 'tem', 'nao tem')", "'tem'"},
        {"decode(null, null, 'nulo', 'outro')", "'nulo'"},
        {"decode(1, null, 'nulo', 'outro')", "'outro'"},
        {"decode(2, 1, 'um', 2, 'dois')", "'dois'"},
        {"decode(3, 1, 'um', 2, 'dois')", "NULL"},
        {"decode(3, 1, 'um', 'outro')", "'outro'"},
        // the first search value decides how to compare: as numbers ...
        {"decode('2', 2, 'numero')", "'numero'"},
        {"decode('2.0', 2, 'numero', 'texto')", "'numero'"},
        // ... or as text
        {"decode(0, '0', 'todos', 'um')", "'todos'"},
        {"decode(0.5, '.5', 'sim', 'nao')", "'sim'"},
    });
}

// Without FM the width is fixed: one place per mask character plus one for the sign, so 5 under
// '999' takes four characters. A sign floats up to the first digit, as in '  -5', unless a 0 in
// the mask holds it in front, as in '-05'. A comma with no digit to its left turns blank, and a
// number too wide fills the whole width with #.
TEST_F(OracleFunctions, NumberMasksKeepTheSignPosition) {
    // Halves round away from zero, -2.5 to -3, and on the decimal value: the double nearest 1.005
    // lies slightly below it, yet the result must be 1.01.
    check({
        {"to_char(5, '09')", "' 05'"},
        {"to_char(-5, '09')", "'-05'"},
        {"to_char(123, '000000000')", "' 000000123'"},
        {"to_char(5, '999')", "'   5'"},
        {"to_char(-5, '999')", "'  -5'"},
        {"to_char(0, '99')", "'  0'"},
        {"to_char(0.5, '99.99')", "'   .50'"},
        {"to_char(0.5, '90.99')", "'  0.50'"},
        {"to_char(1234.5, '9,999.99')", "' 1,234.50'"},
        {"to_char(5, '9,999')", "'     5'"},
        {"to_char(1.005, '9.99')", "' 1.01'"},
        {"to_char(-2.5, '9')", "'-3'"},
        {"to_char(123, '99')", "'###'"},
        {"to_char(1.5, 'FM99.99')", "'1.5'"},
        {"to_char(7, 'FM000')", "'007'"},
        {"to_char(5, 'S99')", "' +5'"},
        {"to_char(5, '99MI')", "' 5 '"},
        {"to_char(-5, '99MI')", "' 5-'"},
        {"to_char(-5, '99PR')", "' <5>'"},
        {"to_char(1234.5, '9G999D99')", "' 1,234.50'"},
        {"to_char('12', '000')", "' 012'"},
        {"to_char(null, '99')", "NULL"},
    });
}

// Text made from a number has no zero before the decimal point, no exponent and no binary noise,
// so 0.1 + 0.2 gives '.3'. With the session language not set, D is the point and G the comma,
// which is why '1.234,5' reads as 1.2345; the last test reads the same string as 1234.5.
TEST_F(OracleFunctions, NumbersAsTextTakeTheirShortestForm) {
    check({
        {"to_char(2026.0)", "'2026'"},
        {"to_char(0.5)", "'.5'"},
        {"to_char(-0.5)", "'-.5'"},
        {"to_char(0.1 + 0.2)", "'.3'"},
        {"to_char(1e20)", "'100000000000000000000'"},
        {"to_char(0.000123)", "'.000123'"},
        {"to_char('texto')", "'texto'"},
        {"concat(1.50, 'x')", "'1.5x'"},
        {"concat(null, '')", "NULL"},
        {"to_number('  -1.5e2 ')", "-150"},
        {"to_number('1.234,5', '9G999D9')", "1.2345"},
        {"to_number(' 42 ')", "42"},
    });
}

// A date on the last day of its month stays on the last day, so 30/04 plus one month is 31/05, not
// 30/05; other days keep their number. The time of day is kept. months_between is whole when the
// days match or both are month ends; otherwise the remaining days count as 31sts: 16/02 less 01/02
// is 15/31, or 0.483871.
TEST_F(OracleFunctions, MonthArithmeticAtMonthEnds) {
    check({
        {"to_char(add_months(to_date('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "'29/02/2024'"},
        {"to_char(add_months(to_date('31/01/2023', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "'28/02/2023'"},
        {"to_char(add_months(to_date('29/02/2024', 'DD/MM/YYYY'), 12), 'DD/MM/YYYY')", "'28/02/2025'"},
        {"to_char(add_months(to_date('30/04/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "'31/05/2024'"},
        {"to_char(add_months(to_date('28/02/2023', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "'31/03/2023'"},
        {"to_char(add_months(to_date('15/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "'15/02/2024'"},
        {"to_char(add_months(to_date('31/03/2024', 'DD/MM/YYYY'), -1), 'DD/MM/YYYY')", "'29/02/2024'"},
        {"to_char(add_months(to_date('15/11/2024', 'DD/MM/YYYY'), 3), 'DD/MM/YYYY')", "'15/02/2025'"},
        {"to_char(add_months(to_date('31/01/2024 10:30', 'DD/MM/YYYY HH24:MI'), 1), 'DD/MM/YYYY HH24:MI')",
         "'29/02/2024 10:30'"},
        {"to_char(last_day(to_date('10/02/2024 08:15', 'DD/MM/YYYY HH24:MI')), 'DD/MM/YYYY HH24:MI')",
         "'29/02/2024 08:15'"},
        {"to_char(last_day(to_date('10/02/2023', 'DD/MM/YYYY')), 'DD/MM/YYYY')", "'28/02/2023'"},
        {"months_between(to_date('15/03/2024', 'DD/MM/YYYY'), to_date('15/01/2024', 'DD/MM/YYYY'))", "2"},
        {"months_between(to_date('31/03/2024', 'DD/MM/YYYY'), to_date('29/02/2024', 'DD/MM/YYYY'))", "1"},
        {"round(months_between(to_date('16/02/2024', 'DD/MM/YYYY'), to_date('01/02/2024', 'DD/MM/YYYY')), 6)",
         "0.483871"},
        {"add_months(null, 1)", "NULL"},
    });
}

// trunc takes dates and numbers under one name. A date without a unit loses its time, while the
// text '1' beside 1.789 is read as a number of places. Numbers are cut towards zero, -1.5 to -1,
// whereas round moves halves away from it, and negative places work left of the point: 1789 at -2
// gives 1700.
TEST_F(OracleFunctions, TruncOfDatesAndNumbers) {
    check({
        {"to_char(trunc(to_date('15/03/2024 13:45', 'DD/MM/YYYY HH24:MI'), 'MONTH'), 'DD/MM/YYYY HH24:MI')",
         "'01/03/2024 00:00'"},
        {"to_char(trunc(to_date('15/03/2024', 'DD/MM/YYYY'), 'mm'), 'DD/MM/YYYY')", "'01/03/2024'"},
        {"to_char(trunc(to_date('15/03/2024', 'DD/MM/YYYY'), 'YYYY'), 'DD/MM/YYYY')", "'01/01/2024'"},
        {"to_char(trunc(to_date('15/08/2024', 'DD/MM/YYYY'), 'Q'), 'DD/MM/YYYY')", "'01/07/2024'"},
        {"to_char(trunc(to_date('15/03/2024 13:45', 'DD/MM/YYYY HH24:MI')), 'DD/MM/YYYY HH24:MI')",
         "'15/03/2024 00:00'"},
        {"to_char(trunc(to_date('15/03/2024 13:45:30', 'DD/MM/YYYY HH24:MI:SS'), 'HH24'), 'HH24:MI:SS')",
         "'13:00:00'"},
        {"to_char(trunc(to_date('15/03/2024 13:45:30', 'DD/MM/YYYY HH24:MI:SS'), 'MI'), 'HH24:MI:SS')",
         "'13:45:00'"},
        {"trunc(1.789, 2)", "1.78"},
        {"trunc(1.789, '1')", "1.7"},
        {"trunc(-1.5)", "-1"},
        {"trunc(1789, -2)", "1700"},
        {"round(2.5)", "3"},
        {"round(-2.5)", "-3"},
        {"round(1.005, 2)", "1.01"},
        {"round(1234.5678, -2)", "1200"},
    });
}

// Reading accepts other separators, single digits and a missing time, which becomes midnight. RR
// picks the century, so 24 is 2024 and 99 is 1999. In writing, DAY and MONTH are padded to nine
// characters, the length of the longest English name, and FM removes both that padding and the
// zero of '05'. DDD for 5 March 2024 is 31 + 29 + 5 = 065.
TEST_F(OracleFunctions, DateFormatsAndLenientReading) {
    check({
        {"to_char(to_date('01/02/2024', 'DD-MM-YYYY'), 'YYYY-MM-DD')", "'2024-02-01'"},
        {"to_char(to_date('1.2.2024', 'DD/MM/YYYY'), 'DD/MM/YYYY')", "'01/02/2024'"},
        {"to_char(to_date('01022024', 'DDMMYYYY'), 'DD/MM/YYYY')", "'01/02/2024'"},
        {"to_char(to_date('05-mar-24', 'DD-MON-RR'), 'DD/MM/YYYY')", "'05/03/2024'"},
        {"to_char(to_date('05-mar-99', 'DD-MON-RR'), 'DD/MM/YYYY')", "'05/03/1999'"},
        {"to_char(to_date('05/03/2024 02:07 PM', 'DD/MM/YYYY HH:MI AM'), 'HH24:MI')", "'14:07'"},
        {"to_char(to_date('05/03/2024', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')", "'05/03/2024 00:00:00'"},
        {"to_char(to_date(20240131, 'YYYYMMDD'), 'DD/MM/YYYY')", "'31/01/2024'"},
        {"to_char(to_date('05/03/2024 17:08:09', 'DD/MM/YYYY HH24:MI:SS'), 'Dy DD Mon YYYY HH:MI:SS PM')",
         "'Tue 05 Mar 2024 05:08:09 PM'"},
        {"to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'DAY|MONTH|D|DDD|Q|J')",
         "'TUESDAY  |MARCH    |3|065|1|2460375'"},
        {"to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'FMDD \"de\" Month \"de\" YYYY')", "'5 de March de 2024'"},
        {"to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'YY RR YYY Y')", "'24 24 024 4'"},
        {"to_date(null, 'DD/MM/YYYY')", "NULL"},
    });
}

// Positions and lengths count characters, not bytes: 'ação' is 4 long though it takes 6 bytes in
// UTF-8. An empty result comes back as NULL, and position 0 counts as 1. A negative instr start
// counts from the end and searches backwards: -3 in 'banana' starts at 4, finds 'an' there first
// and at 2 second.
TEST_F(OracleFunctions, TextOnUnicodeWithOracleNulls) {
    check({
        {"upper('ação')", "'AÇÃO'"},
        {"lower('ÇÉU')", "'çéu'"},
        {"initcap('joão DA silva-costa')", "'João Da Silva-Costa'"},
        {"length('ação')", "4"},
        {"length('')", "NULL"},
        {"length(12.5)", "4"},
        {"substr('ação', 2, 2)", "'çã'"},
        {"substr('abc', 0, 1)", "'a'"},
        {"substr('abcdef', -3)", "'def'"},
        {"substr('abcdef', -3, 2)", "'de'"},
        {"substr('abc', 2, 0)", "NULL"},
        {"substr('abc', 5)", "NULL"},
        {"substr('abc', -5)", "NULL"},
        {"substr(12345, 2, 3)", "'234'"},
        {"trim('   ')", "NULL"},
        {"trim('  a b ')", "'a b'"},
        {"ltrim('xxaxx', 'x')", "'axx'"},
        {"rtrim('xxaxx', 'x')", "'xxa'"},
        {"lpad('7', 3, '0')", "'007'"},
        {"lpad('ação', 6, '*')", "'**ação'"},
        {"lpad('abcd', 2)", "'ab'"},
        {"rpad('a', 4, 'xy')", "'axyx'"},
        {"lpad('a', 0)", "NULL"},
        {"instr('banana', 'an')", "2"},
        {"instr('banana', 'an', 1, 2)", "4"},
        {"instr('banana', 'an', -1)", "4"},
        {"instr('banana', 'an', -3, 2)", "2"},
        {"instr('banana', 'x')", "0"},
        {"instr('ação', 'ão')", "3"},
        {"replace('banana', 'a')", "'bnn'"},
        {"replace('banana', 'a', null)", "'bnn'"},
        {"replace('banana', null, 'x')", "'banana'"},
        {"replace('aa', 'a', 'b')", "'bb'"},
        {"replace('aa', 'a', '')", "NULL"},
        {"concat('a', 'b')", "'ab'"},
    });
}

// mod takes the sign of the dividend and returns the dividend when the divisor is 0. The first
// argument of greatest and least sets the comparison: 2 makes '10' a number, while '10' and '9'
// compare as text, where '10' sorts first. One null makes the result null.
TEST_F(OracleFunctions, NumbersAndComparisons) {
    check({
        {"mod(7, 3)", "1"},
        {"mod(-7, 3)", "-1"},
        {"mod(7, 0)", "7"},
        {"mod('8', 3)", "2"},
        {"sign(-3)", "-1"},
        {"sign(0)", "0"},
        {"abs(-2.5)", "2.5"},
        {"floor(-1.2)", "-2"},
        {"ceil(1.2)", "2"},
        {"power(2, 10)", "1024"},
        {"power(null, 2)", "NULL"},
        {"greatest(1, 3, 2)", "3"},
        {"least(10, 9)", "9"},
        {"greatest(2, '10')", "10"},
        {"greatest('b', 'a', 'c')", "'c'"},
        {"least('10', '9')", "'10'"},
        {"greatest(1, null, 3)", "NULL"},
    });
}

TEST_F(OracleFunctions, BadArgumentsFailWithAClearMessage) {
    struct Bad {
        const char* expression;
        // A fragment that must occur in the message, not the whole of it, so text around it can
        // change without breaking the case.
        const char* message;
    } cases[] = {
        {"to_date('31/02/2024', 'DD/MM/YYYY')", "day of month must be between 1 and last day of month"},
        {"to_date('01/13/2024', 'DD/MM/YYYY')", "not a valid month"},
        {"to_date('xx/01/2024', 'DD/MM/YYYY')", "DD expected"},
        {"to_date('01/01/2024 10:00', 'DD/MM/YYYY')", "format picture ends before converting entire input string"},
        {"to_date('01/01/2024 25:00', 'DD/MM/YYYY HH24:MI')", "hour must be between 0 and 23"},
        {"to_date('01/01/2024 1', 'DD/MM/YYYY Q')", "element Q cannot be used to read a date"},
        {"to_char(sysdate, 'DD/XX')", "not recognised"},
        {"to_char(5, '9X9')", "number format element 'X' of '9X9' is not supported"},
        {"lpad('a', 100000)", "LPAD"},
        {"to_number('12a')", "ORA-01722: invalid number"},
        {"mod('x', 2)", "ORA-01722: invalid number ('x' in MOD)"},
        {"trunc(sysdate, 'SEMANA')", "TRUNC: invalid date format 'SEMANA'"},
        {"add_months(1e300, 1)", "ADD_MONTHS: 1.0E+300 is not a date"},
        {"last_day(-1e300)", "LAST_DAY: -1.0E+300 is not a date"},
        {"months_between(sysdate, 3000000)", "MONTHS_BETWEEN: 3000000 is not a date"},
        {"instr('abc', 'b', 1, 0)", "INSTR"},
        {"decode(1, 2)", "DECODE needs at least 3 arguments"},
        {"to_char(1, '9', 'x')", "wrong number of arguments"},
    };
    for (const Bad& b : cases) {
        try {
            const QString got = value(QString::fromUtf8(b.expression));
            // Reached only when nothing was thrown; the value is printed to show what the bad call
            // produced.
            ADD_FAILURE() << b.expression << " gave " << got.toStdString();
        } catch (const db::DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.message)))
                << b.expression << " -> " << e.message().toStdString();
        }
    }
}

// The same masks as in the earlier tests, now after the session's language is set. G and D follow
// the session, giving ' 1.234,50', while a literal comma and point in a mask stay as written. The
// decimal comma also reaches numbers turned to text without a mask, even through ||.
TEST_F(OracleFunctions, SessionLanguageNamesMonthsAndSeparators) {
    // Gives the functions a pointer to the session's state, which session_ keeps alive for the
    // whole test.
    db::registerOracleFunctions(session_->db(), &session_->state());
    // Has to run before check(), since the expected month names, separators and the default date
    // format depend on it.
    conn_->prepare(QStringLiteral("BEGIN ORBEX.SET_NLS_PARAMETERS; END;"))->execute();
    check({
        {"to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'FMDD \"de\" Month \"de\" YYYY')", "'5 de Março de 2024'"},
        {"to_char(to_date('09/03/2024', 'DD/MM/YYYY'), 'DY MON')", "'SÁB MAR'"},
        {"to_char(to_date('04/03/2024', 'DD/MM/YYYY'), 'Day')", "'Segunda-feira'"},
        {"to_char(1234.5, '9G999D99')", "' 1.234,50'"},
        {"to_char(1234.5, '9,999.99')", "' 1,234.50'"},
        {"to_char(to_date('05-fev-2024', 'DD-MON-YYYY'), 'DD/MM/YYYY')", "'05/02/2024'"},
        {"to_char(to_date('05/02/2024'), 'DD/MM/YYYY')", "'05/02/2024'"},
        {"to_number('1.234,5', '9G999D9')", "1234.5"},
        {"0.5 || ''", "',5'"},
        {"to_char(0.5)", "',5'"},
        {"to_number('1,5')", "1.5"},
    });
}

}  // namespace
