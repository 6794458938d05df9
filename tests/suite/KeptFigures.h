#pragma once
// Every figure the suite keeps instead of recomputing, against a
// recomputation from the raw rows: the company and the company's running
// balances of each ledger row, the open flag of each requisition item and
// its copy of its requisition's company and date, and the server figures
// read from them (average cost, issues, available stock, quota consumption,
// commitment and balance, and the months these last are kept in) for every
// material, company or warehouse and every day of the ledger or month of a
// quota.
//
// The kept balances are sums of the same movements in another order than
// the recomputation's, so values are compared within 1e-9 of their size:
// floating-point sums of non-whole values differ in the last bits with the
// order of the terms, and no order would match every reading.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "suite/Session.h"

namespace kept {

// Rows of a statement that lists mismatches, as text, the first few.
inline std::string mismatches(sqlite3* db, const std::string& sql, int* count) {
    sqlite3_stmt* st = nullptr;
    *count = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return std::string("cannot prepare: ") + sqlite3_errmsg(db);
    std::string out;
    *count = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (++*count > 5) continue;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            out += std::string(sqlite3_column_name(st, i)) + "=" + (t ? reinterpret_cast<const char*>(t) : "null") + " ";
        }
        out += "\n";
    }
    if (rc != SQLITE_DONE) out += std::string("error: ") + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return out;
}

// "a and b differ", nulls included.
inline std::string differ(const std::string& a, const std::string& b) {
    return "(" + a + " IS NULL OR " + b + " IS NULL OR ABS((" + a + ") - (" + b + ")) > 1e-9 * MAX(1, ABS(" + b + ")))";
}

inline std::string signedQty(const char* r) {
    return std::string("CASE ") + r + ".OPERACAO WHEN 'E' THEN " + r + ".QUANTIDADE ELSE -" + r + ".QUANTIDADE END";
}
inline std::string signedValue(const char* r) {
    return std::string("CASE ") + r + ".OPERACAO WHEN 'E' THEN " + r + ".VALOR ELSE -" + r + ".VALOR END";
}
inline std::string issue(const char* r) {
    return std::string("CASE WHEN ") + r + ".OPERACAO = 'S' AND " + r +
           ".ESPECIE NOT IN (SELECT T.CODIGO_ESPECIE FROM ORBEX_MAT.TIPO_MOVIMENTACAO T WHERE T.CLASSIFICACAO = 'T'"
           " AND T.CODIGO_ESPECIE IS NOT NULL) THEN " + r + ".QUANTIDADE ELSE 0 END";
}

// A company's sum of `term` over the ledger rows of material `m` (company
// `e`, an expression) before `until`, from the warehouses' own table.
inline std::string companySum(const std::string& term, const std::string& m, const std::string& e,
                              const std::string& until) {
    return "(SELECT COALESCE(SUM(" + term + "), 0) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE P"
           " JOIN ORBEX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = P.CODIGO_ALMOXARIFADO"
           " WHERE P.CODIGO_MATERIAL = " + m + " AND W.CODIGO_EMPRESA = " + e + " AND P.DATA_SALDO < " + until + ")";
}

// The opening of a statement over every quota row and month (P): the month
// (MES), the first month of the quota's period that holds it (PRIMEIRO), and
// the period's first day (DE) and the day after its last (ATE).
inline const std::string quotaMonths =
    "WITH M AS (SELECT 1 AS MES UNION ALL SELECT MES + 1 FROM M WHERE MES < 12),"
    "     Q AS (SELECT C.*, M.MES,"
    "                  CASE C.TIPO_COTA WHEN 'B' THEN M.MES - 1 + M.MES % 2 WHEN 'T' THEN (M.MES - 1) / 3 * 3 + 1"
    "                       WHEN 'S' THEN CASE WHEN M.MES <= 6 THEN 1 ELSE 7 END WHEN 'A' THEN 1 ELSE M.MES END AS PRIMEIRO"
    "             FROM ORBEX_MAT.COTA_CONSUMO C CROSS JOIN M),"
    "     P AS (SELECT Q.*, julianday(printf('%04d-%02d-01', Q.ANO, Q.PRIMEIRO)) - 2415018.5 AS DE,"
    "                  julianday(printf('%04d-%02d-01', Q.ANO, Q.MES), '+1 month') - 2415018.5 AS ATE FROM Q),";

inline void expectKeptFiguresMatchTheRows(suite::Session& s) {
    sqlite3* db = s.db();
    int n = 0;
    std::string out;

    // Each row: its warehouse's company, and that company's running balances
    // over the rows up to and including it.
    const std::string upTo =
        " FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE P JOIN ORBEX_MAT.ALMOXARIFADO W"
        "   ON W.CODIGO_ALMOXARIFADO = P.CODIGO_ALMOXARIFADO"
        " WHERE P.CODIGO_MATERIAL = R.CODIGO_MATERIAL AND W.CODIGO_EMPRESA = A.CODIGO_EMPRESA"
        "   AND (P.DATA_SALDO < R.DATA_SALDO OR (P.DATA_SALDO = R.DATA_SALDO AND P.rowid <= R.rowid))";
    out = mismatches(db,
                     "SELECT R.rowid, R.CODIGO_MATERIAL, R.CODIGO_ALMOXARIFADO, R.CODIGO_EMPRESA, A.CODIGO_EMPRESA AS EXPECTED,"
                     "       R.EMPRESA_SALDO_QUANTIDADE, R.EMPRESA_SALDO_VALOR, R.EMPRESA_SAIDA_ACUMULADA"
                     "  FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE R JOIN ORBEX_MAT.ALMOXARIFADO A"
                     "    ON A.CODIGO_ALMOXARIFADO = R.CODIGO_ALMOXARIFADO"
                     " WHERE R.CODIGO_EMPRESA IS NOT A.CODIGO_EMPRESA OR " +
                         differ("R.EMPRESA_SALDO_QUANTIDADE", "(SELECT SUM(" + signedQty("P") + ")" + upTo + ")") +
                         " OR " + differ("R.EMPRESA_SALDO_VALOR", "(SELECT SUM(" + signedValue("P") + ")" + upTo + ")") +
                         " OR " + differ("R.EMPRESA_SAIDA_ACUMULADA", "(SELECT SUM(" + issue("P") + ")" + upTo + ")"),
                     &n);
    EXPECT_EQ(n, 0) << "ledger rows whose company balances disagree with the ledger:\n" << out;

    // Each row naming a cost object: what the requisition exits of its
    // material took for that cost object in its company, up to and including it.
    const std::string reqExit = "CASE WHEN P.OPERACAO = 'S' AND P.ESPECIE = 'REQ' THEN P.QUANTIDADE ELSE 0 END";
    out = mismatches(db,
                     "SELECT R.rowid, R.CODIGO_MATERIAL, R.CODIGO_OBJETO_CUSTO, A.CODIGO_EMPRESA, R.OBJETO_CONSUMO_ACUMULADO"
                     "  FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE R JOIN ORBEX_MAT.ALMOXARIFADO A"
                     "    ON A.CODIGO_ALMOXARIFADO = R.CODIGO_ALMOXARIFADO"
                     " WHERE R.CODIGO_OBJETO_CUSTO IS NOT NULL AND " +
                         differ("R.OBJETO_CONSUMO_ACUMULADO",
                                "(SELECT SUM(" + reqExit + ")" + upTo + " AND P.CODIGO_OBJETO_CUSTO = R.CODIGO_OBJETO_CUSTO)"),
                     &n);
    EXPECT_EQ(n, 0) << "ledger rows whose cost object consumption disagrees with the ledger:\n" << out;

    // Each item: open while its requisition is neither attended nor cancelled.
    out = mismatches(db,
                     "SELECT I.ANO_REQUISICAO, I.NUMERO_REQUISICAO, I.CODIGO_MATERIAL, I.REQUISICAO_ABERTA"
                     "  FROM ORBEX_MAT.ITEM_REQUISICAO I LEFT JOIN ORBEX_MAT.REQUISICAO R"
                     "    ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
                     " WHERE I.REQUISICAO_ABERTA IS NOT (CASE WHEN R.ANO_REQUISICAO IS NULL THEN 1"
                     "       WHEN COALESCE(R.ATENDIDA, 0) <> 1 AND R.DATA_CANCELAMENTO IS NULL THEN 1 ELSE 0 END)",
                     &n);
    EXPECT_EQ(n, 0) << "items whose open flag disagrees with their requisition:\n" << out;

    // The company figures at the end of every day a material moved, and of
    // the day before its first movement, for every company.
    const std::string until = "(D.DAY + 1)";
    const std::string q = companySum(signedQty("P"), "D.M", "E.CODIGO_EMPRESA", until);
    const std::string v = companySum(signedValue("P"), "D.M", "E.CODIGO_EMPRESA", until);
    const std::string lastEntry =
        "COALESCE((SELECT CAST(P.VALOR AS REAL) / P.QUANTIDADE FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE P"
        "  JOIN ORBEX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = P.CODIGO_ALMOXARIFADO"
        " WHERE P.CODIGO_MATERIAL = D.M AND W.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND P.OPERACAO = 'E'"
        "   AND P.QUANTIDADE > 0 AND P.DATA_SALDO < " + until + " ORDER BY P.DATA_SALDO DESC, P.rowid DESC LIMIT 1), 0)";
    const std::string days =
        "WITH D AS (SELECT DISTINCT CODIGO_MATERIAL AS M, CAST(DATA_SALDO AS INTEGER) + K.K AS DAY"
        "             FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE, (SELECT -1 AS K UNION ALL SELECT 0) K),"
        "     E AS (SELECT DISTINCT CODIGO_EMPRESA FROM ORBEX_MAT.ALMOXARIFADO),"
        "     F AS (SELECT D.M, E.CODIGO_EMPRESA AS EMPRESA, D.DAY,"
        "                  \"orbex_mat.custo_medio\"(D.M, D.DAY, E.CODIGO_EMPRESA) AS CUSTO,"
        "                  CASE WHEN " + q + " > 0 THEN CAST(" + v + " AS REAL) / " + q + " ELSE " + lastEntry + " END AS CUSTO_LEDGER,"
        "                  \"orbex_mat.saidas\"(D.M, D.DAY - 20, D.DAY, E.CODIGO_EMPRESA) AS SAIDAS,"
        "                  " + companySum(issue("P"), "D.M", "E.CODIGO_EMPRESA", until) + " - " +
        companySum(issue("P"), "D.M", "E.CODIGO_EMPRESA", "(D.DAY - 20)") + " AS SAIDAS_LEDGER"
        "             FROM D CROSS JOIN E)";
    out = mismatches(db, days + " SELECT * FROM F WHERE " + differ("CUSTO", "CUSTO_LEDGER") + " OR " +
                             differ("SAIDAS", "SAIDAS_LEDGER"),
                     &n);
    EXPECT_EQ(n, 0) << "average costs or issues that disagree with the ledger:\n" << out;

    // A quota's consumption for every quota row and month: the requisition
    // exits of the company's warehouses for the cost object in the period
    // (from the first month of the quota's period to the month's end).
    out = mismatches(
        db,
        quotaMonths +
        "     F AS (SELECT P.CODIGO_EMPRESA, P.CODIGO_OBJETO_CUSTO, P.CODIGO_MATERIAL, P.ANO, P.MES,"
        "                  \"orbex_mat.pkg_cota_consumo.consumido\"(P.CODIGO_EMPRESA, P.CODIGO_OBJETO_CUSTO,"
        "                      P.CODIGO_MATERIAL, P.ANO, P.MES) AS CONSUMIDO,"
        "                  (SELECT COALESCE(SUM(L.QUANTIDADE), 0) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE L"
        "                     JOIN ORBEX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = L.CODIGO_ALMOXARIFADO"
        "                    WHERE L.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND L.CODIGO_OBJETO_CUSTO = P.CODIGO_OBJETO_CUSTO"
        "                      AND W.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND L.OPERACAO = 'S' AND L.ESPECIE = 'REQ'"
        "                      AND L.DATA_SALDO >= P.DE AND L.DATA_SALDO < P.ATE)"
        "                    AS CONSUMIDO_LEDGER"
        "             FROM P)"
        " SELECT * FROM F WHERE " + differ("CONSUMIDO", "CONSUMIDO_LEDGER"),
        &n);
    EXPECT_EQ(n, 0) << "quota consumption that disagrees with the ledger:\n" << out;

    // Each item: its requisition's company and date, null without one.
    out = mismatches(db,
                     "SELECT I.ANO_REQUISICAO, I.NUMERO_REQUISICAO, I.CODIGO_MATERIAL, I.CODIGO_EMPRESA_REQUISICAO,"
                     "       I.DATA_REQUISICAO, R.CODIGO_EMPRESA, R.DATA"
                     "  FROM ORBEX_MAT.ITEM_REQUISICAO I LEFT JOIN ORBEX_MAT.REQUISICAO R"
                     "    ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
                     " WHERE I.CODIGO_EMPRESA_REQUISICAO IS NOT R.CODIGO_EMPRESA OR I.DATA_REQUISICAO IS NOT R.DATA",
                     &n);
    EXPECT_EQ(n, 0) << "items whose copy of their requisition's company or date disagrees with it:\n" << out;

    // A quota's commitment and balance for every quota row and month: what
    // approved items of the company's open requisitions dated in the period
    // still have to take, read from the items and their requisitions; the
    // balance is the quota less it and less the consumption.
    out = mismatches(
        db,
        quotaMonths +
        "     F AS (SELECT P.CODIGO_EMPRESA, P.CODIGO_OBJETO_CUSTO, P.CODIGO_MATERIAL, P.ANO, P.MES,"
        "                  \"orbex_mat.pkg_cota_consumo.requisitado\"(P.CODIGO_EMPRESA, P.CODIGO_OBJETO_CUSTO,"
        "                      P.CODIGO_MATERIAL, P.ANO, P.MES) AS REQUISITADO,"
        "                  \"orbex_mat.pkg_cota_consumo.saldo_disponivel\"(P.CODIGO_EMPRESA, P.CODIGO_OBJETO_CUSTO,"
        "                      P.CODIGO_MATERIAL, P.ANO, P.MES) AS SALDO,"
        "                  (SELECT COALESCE(SUM(I.QUANTIDADE_APROVADA - COALESCE(I.QUANTIDADE_RETIRADA, 0)), 0)"
        "                     FROM ORBEX_MAT.ITEM_REQUISICAO I NOT INDEXED JOIN ORBEX_MAT.REQUISICAO R"
        "                       ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
        "                    WHERE I.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND I.CODIGO_OBJETO_CUSTO = P.CODIGO_OBJETO_CUSTO"
        "                      AND R.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND R.DATA >= P.DE AND R.DATA < P.ATE"
        "                      AND COALESCE(R.ATENDIDA, 0) <> 1 AND R.DATA_CANCELAMENTO IS NULL"
        "                      AND I.QUANTIDADE_APROVADA > COALESCE(I.QUANTIDADE_RETIRADA, 0)) AS REQUISITADO_ITENS,"
        "                  P.QUANTIDADE_COTA"
        "                  - (SELECT COALESCE(SUM(L.QUANTIDADE), 0) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE L"
        "                       JOIN ORBEX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = L.CODIGO_ALMOXARIFADO"
        "                      WHERE L.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND L.CODIGO_OBJETO_CUSTO = P.CODIGO_OBJETO_CUSTO"
        "                        AND W.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND L.OPERACAO = 'S' AND L.ESPECIE = 'REQ'"
        "                        AND L.DATA_SALDO >= P.DE AND L.DATA_SALDO < P.ATE) AS COTA_MENOS_CONSUMO"
        "             FROM P)"
        " SELECT * FROM F WHERE " + differ("REQUISITADO", "REQUISITADO_ITENS") + " OR " +
            differ("SALDO", "COTA_MENOS_CONSUMO - REQUISITADO_ITENS"),
        &n);
    EXPECT_EQ(n, 0) << "quota commitments or balances that disagree with the items and the ledger:\n" << out;

    // The months kept for the quota figures: the twelve of every quota row,
    // each with its row's quota and its period's first day and the day after
    // its last, and none of a quota row that is not there.
    out = mismatches(
        db,
        quotaMonths +
        "     F AS (SELECT P.CODIGO_EMPRESA, P.CODIGO_OBJETO_CUSTO, P.CODIGO_MATERIAL, P.ANO, P.MES, P.TIPO_COTA,"
        "                  P.DE, P.ATE, P.QUANTIDADE_COTA, K.INICIO, K.FIM, K.QUANTIDADE_COTA AS KEPT"
        "             FROM P LEFT JOIN ORBEX_MAT.COTA_CONSUMO_MES K"
        "               ON K.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND K.CODIGO_OBJETO_CUSTO = P.CODIGO_OBJETO_CUSTO"
        "              AND K.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND K.ANO = P.ANO AND K.MES = P.MES)"
        " SELECT * FROM F WHERE INICIO IS NOT DE OR FIM IS NOT ATE OR KEPT IS NOT QUANTIDADE_COTA"
        " UNION ALL "
        "SELECT K.CODIGO_EMPRESA, K.CODIGO_OBJETO_CUSTO, K.CODIGO_MATERIAL, K.ANO, K.MES, NULL, NULL, NULL, NULL,"
        "       K.INICIO, K.FIM, K.QUANTIDADE_COTA FROM ORBEX_MAT.COTA_CONSUMO_MES K"
        " WHERE K.MES NOT BETWEEN 1 AND 12 OR NOT EXISTS (SELECT 1 FROM ORBEX_MAT.COTA_CONSUMO C"
        "       WHERE C.CODIGO_EMPRESA = K.CODIGO_EMPRESA AND C.ANO = K.ANO"
        "         AND C.CODIGO_OBJETO_CUSTO = K.CODIGO_OBJETO_CUSTO AND C.CODIGO_MATERIAL = K.CODIGO_MATERIAL)",
        &n);
    EXPECT_EQ(n, 0) << "quota months that disagree with the quota rows:\n" << out;

    // Available stock of every material and warehouse at those days: stock
    // on hand less what the items of open requisitions have still to take.
    out = mismatches(
        db,
        "WITH D AS (SELECT DISTINCT CODIGO_MATERIAL AS M, CODIGO_ALMOXARIFADO AS A,"
        "                  CAST(DATA_SALDO AS INTEGER) + K.K AS DAY"
        "             FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE, (SELECT -1 AS K UNION ALL SELECT 0) K"
        "           UNION SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, 50000 FROM ORBEX_MAT.ITEM_REQUISICAO),"
        "     F AS (SELECT D.M, D.A, D.DAY,"
        "                  \"orbex_mat.pkg_requisicao_reservado.saldo_disponivel\"(D.M, D.A, D.DAY) AS DISPONIVEL,"
        "                  (SELECT COALESCE(SUM(" + signedQty("P") + "), 0) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE P"
        "                    WHERE P.CODIGO_MATERIAL = D.M AND P.CODIGO_ALMOXARIFADO = D.A AND P.DATA_SALDO < D.DAY + 1)"
        "                - (SELECT COALESCE(SUM(I.QUANTIDADE_REQUISITADA - COALESCE(I.QUANTIDADE_RETIRADA, 0)), 0)"
        "                     FROM ORBEX_MAT.ITEM_REQUISICAO I NOT INDEXED JOIN ORBEX_MAT.REQUISICAO R"
        "                       ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
        "                    WHERE I.CODIGO_MATERIAL = D.M AND I.CODIGO_ALMOXARIFADO = D.A"
        "                      AND COALESCE(R.ATENDIDA, 0) <> 1 AND R.DATA_CANCELAMENTO IS NULL"
        "                      AND I.QUANTIDADE_REQUISITADA > COALESCE(I.QUANTIDADE_RETIRADA, 0)) AS DISPONIVEL_LEDGER"
        "             FROM D)"
        " SELECT * FROM F WHERE " + differ("DISPONIVEL", "DISPONIVEL_LEDGER"),
        &n);
    EXPECT_EQ(n, 0) << "available stock that disagrees with the ledger and the open requisitions:\n" << out;
}

}  // namespace kept
