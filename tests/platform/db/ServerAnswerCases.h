/*
 * Keeps the cases as plain data, apart from any test framework, so different runners can walk the
 * same list and compare with the same strings. A runner takes the vector from cases(), runs each
 * sql, and looks at error first: null means the result must equal answer, otherwise the run must
 * fail with that text in its message. The statements depend on no stored rows, as they read DUAL,
 * subqueries built on it, or a table shut off by WHERE 1 = 0. The table and the sequence they name
 * must exist, though.
 */
#pragma once
// Statements with the answer the suite's server documents for them, under
// the suite's session settings (dates DD/MM/YYYY, decimal comma). Each is
// run through Query and through `orbex-db sql`, and both must give it.
// `answer` is the result as CSV (rows by '\n', dates dd/MM/yyyy); `error`,
// when set, is what the failure's message must hold instead.
#include <QString>
#include <vector>

namespace servercases {

// An aggregate of string literals: the pointers need no owner and stay valid for the whole run.
// Keep the order of the members, since the entries below are filled by position.
struct Case {
    // Says which rule the case covers, so a failing run can be told from its neighbours.
    const char* name;
    const char* sql;
    // Numbers are written with a point and texts as the server formed them, so 1.5 stays 1.5 while
    // TO_CHAR(1.5) gives 1,5, which needs quotes because the comma also separates cells. A null is
    // an empty cell: "1,\n2,02/01/2026" is a first row with a null date and a second row with one.
    const char* answer;
    // Null by default, so a case that succeeds lists three strings only. Cases that fail give ""
    // as their answer, which is then not compared. Some hold just the error code, others also the
    // quoted name the message must show.
    const char* error = nullptr;
};

// Ten thousand rows from DUAL alone.
#define ORBEX_TEN_THOUSAND                                                                                      \
    "WITH D AS (SELECT 0 N FROM DUAL UNION ALL SELECT 1 FROM DUAL UNION ALL SELECT 2 FROM DUAL UNION ALL "      \
    "SELECT 3 FROM DUAL UNION ALL SELECT 4 FROM DUAL UNION ALL SELECT 5 FROM DUAL UNION ALL SELECT 6 FROM DUAL " \
    "UNION ALL SELECT 7 FROM DUAL UNION ALL SELECT 8 FROM DUAL UNION ALL SELECT 9 FROM DUAL) "

// Being inline with a static inside, it gives every source file that includes the header the same
// vector, built at the first call. The returned reference stays valid afterwards.
inline const std::vector<Case>& cases() {
    // Some answers separate decimal from binary arithmetic: in doubles 0.29 * 100 falls just under
    // 29 and would truncate to 28, and 2.675 lies just under its decimal value and would round to
    // 2.67. Others depend on what is evaluated: DECODE(0, 0, 'zero', 1 / 0) must not reach the
    // division, and DECODE('01', 1, ...) compares as numbers because the first search value is
    // one. Joining the ten rows of D four times gives 10 * 10 * 10 * 10 rows, which must share one
    // SYSDATE.
    static const std::vector<Case> c = {
        // Dates arrive as dates, whatever computes them.
        {"date column", "SELECT DATA_CRIACAO FROM ORBEX_MAT.REQUISICAO WHERE 1 = 0 UNION ALL "
                        "SELECT TO_DATE('15/03/2026','DD/MM/YYYY') FROM DUAL", "15/03/2026"},
        {"date plus days", "SELECT TO_DATE('15/03/2026','DD/MM/YYYY') + 30 FROM DUAL", "14/04/2026"},
        {"date minus date is days", "SELECT DATE '2026-03-15' - DATE '2026-03-01' FROM DUAL", "14"},
        {"add_months to a shorter month", "SELECT ADD_MONTHS(DATE '2026-01-31', 1) FROM DUAL", "28/02/2026"},
        {"last_day of a leap February", "SELECT LAST_DAY(DATE '2024-02-10') FROM DUAL", "29/02/2024"},
        {"trunc to the month", "SELECT TRUNC(TO_DATE('15/03/2026 10:30','DD/MM/YYYY HH24:MI'), 'MONTH') FROM DUAL",
         "01/03/2026"},
        {"nvl over dates", "SELECT NVL(NULL, DATE '2026-01-01') FROM DUAL", "01/01/2026"},
        {"decode over dates", "SELECT DECODE(1, 1, DATE '2026-05-01', NULL) FROM DUAL", "01/05/2026"},
        {"case over dates", "SELECT CASE WHEN 1 = 1 THEN DATE '2026-05-01' + 1 END FROM DUAL", "02/05/2026"},
        {"greatest of dates", "SELECT GREATEST(DATE '2026-01-01', DATE '2026-02-01') FROM DUAL", "01/02/2026"},
        {"max over a subquery's dates",
         "SELECT MAX(D) FROM (SELECT DATE '2026-01-01' D FROM DUAL UNION ALL SELECT DATE '2026-02-01' FROM DUAL)",
         "01/02/2026"},
        {"each branch of a union", "SELECT 1 N, NULL D FROM DUAL UNION ALL SELECT 2, DATE '2026-01-02' FROM DUAL ORDER BY 1",
         "1,\n2,02/01/2026"},
        {"to_char of a date without a mask", "SELECT TO_CHAR(DATE '2026-03-05') FROM DUAL", "05/03/2026"},
        {"a date in ||", "SELECT 'Em ' || DATE '2026-03-05' FROM DUAL", "Em 05/03/2026"},
        {"date compared with a text", "SELECT COUNT(*) FROM DUAL WHERE DATE '2026-03-05' = '05/03/2026'", "1"},
        {"date compared with a text that is no date", "SELECT COUNT(*) FROM DUAL WHERE DATE '2026-03-05' = 'amanhã'",
         "", "ORA-01861"},
        // Texts compared with numbers are read as numbers.
        {"nvl number with a text", "SELECT COUNT(*) FROM DUAL WHERE NVL(NULL, 15) = '15'", "1"},
        {"arithmetic with a text", "SELECT COUNT(*) FROM DUAL WHERE 1 + 1 = '2'", "1"},
        // DECODE evaluates only the branch that matches.
        {"decode skips an unmatched division by zero", "SELECT DECODE(0, 0, 'zero', 1 / 0) FROM DUAL", "zero"},
        {"decode skips an unmatched many-row subquery",
         "SELECT NVL(DECODE(2, 1, (SELECT 1 FROM DUAL UNION ALL SELECT 2 FROM DUAL), NULL), -1) FROM DUAL", "-1"},
        {"decode compares by the first search value", "SELECT DECODE('01', 1, 'one', 'other') FROM DUAL", "one"},
        {"decode matches a null search value", "SELECT DECODE(NULL, 1, 'one', NULL, 'null', 'other') FROM DUAL",
         "null"},
        {"decode evaluates the branch that matches", "SELECT DECODE(1, 1, 1 / 0, 0) FROM DUAL", "",
         "ORA-01476"},
        {"decode number with a decimal comma", "SELECT COUNT(*) FROM DUAL WHERE DECODE('X', 'X', 7.5) = '7,5'", "1"},
        {"case number in a list of texts", "SELECT COUNT(*) FROM DUAL WHERE CASE WHEN 1 = 1 THEN 3 END IN ('2', '3')",
         "1"},
        {"a text in arithmetic", "SELECT '1,5' + 1, 2 * '3' FROM DUAL", "2.5,6"},
        {"a text that is no number in arithmetic", "SELECT 'abc' * 2 FROM DUAL", "", "ORA-01722"},
        {"text that is no number", "SELECT COUNT(*) FROM DUAL WHERE NVL(NULL, 15) = 'abc'", "", "ORA-01722"},
        {"to_number with the decimal comma", "SELECT TO_NUMBER('1,5') FROM DUAL", "1.5"},
        {"to_number of a point under the decimal comma", "SELECT TO_NUMBER('1.5') FROM DUAL", "", "ORA-01722"},
        {"to_char of a number writes the decimal comma", "SELECT TO_CHAR(1.5) FROM DUAL", "\"1,5\""},
        {"trunc on the decimal value", "SELECT TRUNC(0.29 * 100) FROM DUAL", "29"},
        {"round half away from zero on the decimal value", "SELECT ROUND(2.675, 2) FROM DUAL", "2.68"},
        // Errors the server raises.
        {"division by zero", "SELECT 1 / 0 FROM DUAL", "", "ORA-01476"},
        {"division by a computed zero", "SELECT 10 / (2 - NVL(NULL, 2)) FROM DUAL", "", "ORA-01476"},
        {"single-row subquery with two rows",
         "SELECT (SELECT X FROM (SELECT 1 X FROM DUAL UNION ALL SELECT 2 FROM DUAL)) FROM DUAL", "", "ORA-01427"},
        {"single-row subquery with one row", "SELECT (SELECT X FROM (SELECT 7 X FROM DUAL)) FROM DUAL", "7"},
        {"single-row subquery in a condition",
         "SELECT COUNT(*) FROM DUAL WHERE 1 = (SELECT X FROM (SELECT 1 X FROM DUAL UNION ALL SELECT 1 FROM DUAL))", "",
         "ORA-01427"},
        {"unknown package member", "SELECT ORBEX_MAT.PKG_NADA.FUNCAO(1) FROM DUAL", "",
         "ORA-00904: \"ORBEX_MAT.PKG_NADA.FUNCAO\""},
        {"unknown quoted function", "SELECT \"orbex_mat.nada\"(1) FROM DUAL", "", "ORA-00904: \"orbex_mat.nada\""},
        {"unknown function", "SELECT FUNCAO_NENHUMA(1) FROM DUAL", "", "ORA-00904: \"FUNCAO_NENHUMA\""},
        {"two nextval of one sequence in one row",
         "SELECT ORBEX_MAT.SQ_ID_REQUISICAO.NEXTVAL - ORBEX_MAT.SQ_ID_REQUISICAO.NEXTVAL FROM DUAL", "0"},
        // One SYSDATE per statement.
        {"sysdate minus sysdate", "SELECT SYSDATE - SYSDATE FROM DUAL", "0"},
        {"one sysdate over ten thousand rows",
         ORBEX_TEN_THOUSAND "SELECT COUNT(DISTINCT SYSDATE) FROM D A, D B, D C, D E", "1"},
        {"sysdate is a date", "SELECT COUNT(*) FROM DUAL WHERE TRUNC(SYSDATE) = TO_DATE(TO_CHAR(SYSDATE))", "1"},
    };
    return c;
}

#undef ORBEX_TEN_THOUSAND

}  // namespace servercases
