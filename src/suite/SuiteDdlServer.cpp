// Version 3 of the suite's tables: what the server objects need beyond the
// tables themselves.
//
// Running balances. Every row of the stock ledger carries, for its material
// in its warehouse and over the movements up to and including it in the order
// of DATA_SALDO and then of the row id: the stock quantity (SALDO_QUANTIDADE),
// the stock value (SALDO_VALOR) and the quantity issued so far
// (SAIDA_ACUMULADA: exits other than transfers between warehouses, a transfer
// being an exit whose species is that of a movement type classified 'T' when
// the row is written). Stock on hand at a date is the running balance of the
// last row before the next day, and the issues of a period the difference of
// two such balances: index searches, however long the history. Triggers keep
// the balances right when rows are written in any order, changed or deleted;
// a row written before later ones costs a pass over those later rows of its
// material and warehouse, so bulk loads go fastest in date order.
//
// Exit values. An exit written with VALOR 0 leaves at the average cost of its
// company at its date (stock value over stock quantity of the company's
// warehouses, the exit itself not counted; the unit cost of the latest entry
// when that stock is not positive). With every exit valued so, stock value
// over stock quantity is the moving average cost: an exit never moves it, a
// receipt moves it towards the receipt's unit cost in proportion to the
// quantities. An exit written with a value keeps it.
#include "suite/SuiteDdlServer.h"

#include <string>

namespace suite {

namespace {

constexpr int kVersion = 3;

// The signed movement of a ledger row (NEW or OLD): entries add, exits take.
std::string qty(const char* row) {
    return std::string("(CASE ") + row + ".OPERACAO WHEN 'E' THEN " + row + ".QUANTIDADE ELSE -" + row +
           ".QUANTIDADE END)";
}
std::string value(const char* row) {
    return std::string("(CASE ") + row + ".OPERACAO WHEN 'E' THEN " + row + ".VALOR ELSE -" + row + ".VALOR END)";
}
// What a ledger row adds to the quantity issued.
std::string issued(const char* row) {
    return std::string("(CASE WHEN ") + row + ".OPERACAO = 'S' AND " + row +
           ".ESPECIE NOT IN (SELECT T.CODIGO_ESPECIE FROM TIPO_MOVIMENTACAO T"
           " WHERE T.CLASSIFICACAO = 'T' AND T.CODIGO_ESPECIE IS NOT NULL) THEN " + row + ".QUANTIDADE ELSE 0 END)";
}

// Rows of the updated table's material and warehouse after `row` (or from
// `row` on, with `inclusive`).
std::string after(const char* row, bool inclusive = false) {
    const std::string r = row;
    return "CODIGO_MATERIAL = " + r + ".CODIGO_MATERIAL AND CODIGO_ALMOXARIFADO = " + r +
           ".CODIGO_ALMOXARIFADO AND DATA_SALDO >= " + r + ".DATA_SALDO AND NOT (DATA_SALDO = " + r +
           ".DATA_SALDO AND rowid " + (inclusive ? "<" : "<=") + " " + r + ".rowid)";
}

// The running balance `column` of the row just before `row` in its material
// and warehouse, 0 when it is the first.
std::string before(const char* row, const char* column) {
    const std::string r = row;
    return std::string("COALESCE((SELECT P.") + column +
           " FROM CONTA_CORRENTE_ESTOQUE P"
           " WHERE P.CODIGO_MATERIAL = " + r + ".CODIGO_MATERIAL AND P.CODIGO_ALMOXARIFADO = " + r +
           ".CODIGO_ALMOXARIFADO AND P.DATA_SALDO <= " + r + ".DATA_SALDO AND NOT (P.DATA_SALDO = " + r +
           ".DATA_SALDO AND P.rowid >= " + r + ".rowid)"
           " ORDER BY P.DATA_SALDO DESC, P.rowid DESC LIMIT 1), 0)";
}

// Average unit cost for an exit NEW that is not yet in the running balances:
// the stock value of its company's warehouses over their stock quantity at
// the end of NEW's day, NEW left out; else the unit cost of the company's
// latest entry up to that day; else 0.
std::string exitUnitCost() {
    const std::string company =
        "(SELECT W.CODIGO_EMPRESA FROM ALMOXARIFADO W WHERE W.CODIGO_ALMOXARIFADO = NEW.CODIGO_ALMOXARIFADO)";
    const std::string dayEnd = "CAST(NEW.DATA_SALDO AS INTEGER) + 1";
    return "COALESCE("
           "(SELECT CASE WHEN T.Q > 0 THEN CAST(T.V AS REAL) / T.Q END"
           "   FROM (SELECT SUM(C.SALDO_QUANTIDADE) AS Q, SUM(C.SALDO_VALOR) AS V"
           "           FROM ALMOXARIFADO A"
           "           CROSS JOIN CONTA_CORRENTE_ESTOQUE C"
           "             ON C.rowid = (SELECT X.rowid FROM CONTA_CORRENTE_ESTOQUE X"
           "                            WHERE X.CODIGO_MATERIAL = NEW.CODIGO_MATERIAL"
           "                              AND X.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"
           "                              AND X.DATA_SALDO < " + dayEnd + " AND X.rowid <> NEW.rowid"
           "                            ORDER BY X.DATA_SALDO DESC, X.rowid DESC LIMIT 1)"
           "          WHERE A.CODIGO_EMPRESA = " + company + ") T),"
           "(SELECT CAST(E.VALOR AS REAL) / E.QUANTIDADE"
           "   FROM CONTA_CORRENTE_ESTOQUE E"
           "   CROSS JOIN ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
           "  WHERE E.CODIGO_MATERIAL = NEW.CODIGO_MATERIAL AND E.OPERACAO = 'E' AND E.QUANTIDADE > 0"
           "    AND E.DATA_SALDO < " + dayEnd + " AND A.CODIGO_EMPRESA = " + company +
           "  ORDER BY E.DATA_SALDO DESC, E.rowid DESC LIMIT 1),"
           "0)";
}

// A change that moves a row within the ledger's order.
constexpr const char* kMoved =
    "(OLD.CODIGO_MATERIAL IS NOT NEW.CODIGO_MATERIAL OR OLD.CODIGO_ALMOXARIFADO IS NOT NEW.CODIGO_ALMOXARIFADO"
    " OR OLD.DATA_SALDO IS NOT NEW.DATA_SALDO OR OLD.rowid <> NEW.rowid)";

// The SET list of the three running balances.
std::string setBalances(const std::string& quantity, const std::string& value, const std::string& issues) {
    return "SALDO_QUANTIDADE = " + quantity + ", SALDO_VALOR = " + value + ", SAIDA_ACUMULADA = " + issues;
}

std::string script() {
    std::string s = R"SQL(
-- Running balances of the stock ledger (see the head of this script). A row
-- whose SALDO_QUANTIDADE is null is not in the balances yet.
ALTER TABLE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE ADD COLUMN SALDO_QUANTIDADE NUMBER;
ALTER TABLE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE ADD COLUMN SALDO_VALOR NUMBER;
ALTER TABLE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE ADD COLUMN SAIDA_ACUMULADA NUMBER;
UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE AS C
   SET SALDO_QUANTIDADE = R.Q, SALDO_VALOR = R.V, SAIDA_ACUMULADA = R.S
  FROM (SELECT rowid AS RID,
               SUM(CASE OPERACAO WHEN 'E' THEN QUANTIDADE ELSE -QUANTIDADE END) OVER W AS Q,
               SUM(CASE OPERACAO WHEN 'E' THEN VALOR ELSE -VALOR END) OVER W AS V,
               SUM(CASE WHEN OPERACAO = 'S' AND ESPECIE NOT IN (
                             SELECT T.CODIGO_ESPECIE FROM ORBEX_MAT.TIPO_MOVIMENTACAO T
                              WHERE T.CLASSIFICACAO = 'T' AND T.CODIGO_ESPECIE IS NOT NULL)
                        THEN QUANTIDADE ELSE 0 END) OVER W AS S
          FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE
        WINDOW W AS (PARTITION BY CODIGO_MATERIAL, CODIGO_ALMOXARIFADO ORDER BY DATA_SALDO, rowid
                     ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)) AS R
 WHERE C.rowid = R.RID;

-- Entries of a material by date, for the unit cost of the latest receipt;
-- requisition exits by cost object, carrying what quota consumption sums.
CREATE INDEX ORBEX_MAT.IX_CONTA_CORRENTE_ENTRADA ON CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, DATA_SALDO)
    WHERE OPERACAO = 'E';
CREATE INDEX ORBEX_MAT.IX_CONTA_CORRENTE_REQUISICAO ON CONTA_CORRENTE_ESTOQUE
    (CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, DATA_SALDO, CODIGO_ALMOXARIFADO, QUANTIDADE, OPERACAO, ESPECIE)
    WHERE OPERACAO = 'S' AND ESPECIE = 'REQ';

-- Items still to be taken (stock reservations) and items approved and still
-- to be taken (quota commitments). Items of attended or cancelled
-- requisitions that were never taken stay here; the header decides.
CREATE INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_A_RETIRAR ON ITEM_REQUISICAO
    (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ANO_REQUISICAO, NUMERO_REQUISICAO,
     QUANTIDADE_REQUISITADA, QUANTIDADE_RETIRADA)
    WHERE QUANTIDADE_REQUISITADA - COALESCE(QUANTIDADE_RETIRADA, 0) > 0;
CREATE INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_APROVADO ON ITEM_REQUISICAO
    (CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, ANO_REQUISICAO, NUMERO_REQUISICAO,
     QUANTIDADE_APROVADA, QUANTIDADE_RETIRADA)
    WHERE QUANTIDADE_APROVADA - COALESCE(QUANTIDADE_RETIRADA, 0) > 0;

-- Purchase order items still to arrive, items with a price, and what of an
-- order those lookups read.
CREATE INDEX ORBEX_MAT.IX_ITEM_ORDEM_COMPRA_PENDENTE ON ITEM_ORDEM_COMPRA
    (CODIGO_MATERIAL, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, QUANTIDADE, QUANTIDADE_RECEBIDA, QUANTIDADE_CANCELADA)
    WHERE QUANTIDADE - COALESCE(QUANTIDADE_RECEBIDA, 0) - COALESCE(QUANTIDADE_CANCELADA, 0) > 0;
CREATE INDEX ORBEX_MAT.IX_ITEM_ORDEM_COMPRA_PRECO ON ITEM_ORDEM_COMPRA
    (CODIGO_MATERIAL, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, VALOR_UNITARIO, QUANTIDADE, QUANTIDADE_CANCELADA)
    WHERE VALOR_UNITARIO IS NOT NULL;
CREATE INDEX ORBEX_MAT.IX_ORDEM_COMPRA_SITUACAO ON ORDEM_COMPRA
    (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO);
)SQL";

    // A new row: an exit without a value is valued first (the row is not in
    // the balances yet, so the change of value is no movement of its own);
    // then the row takes the balances before it plus its movement, and every
    // later row carries its movement.
    const std::string newValue = "(SELECT CASE NEW.OPERACAO WHEN 'E' THEN V.VALOR ELSE -V.VALOR END"
                                 " FROM CONTA_CORRENTE_ESTOQUE V WHERE V.rowid = NEW.rowid)";
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_INSERT AFTER INSERT ON CONTA_CORRENTE_ESTOQUE\nBEGIN\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " + setBalances("NULL", "NULL", "NULL") +
         " WHERE rowid = NEW.rowid AND NEW.SALDO_QUANTIDADE IS NOT NULL;\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET VALOR = NEW.QUANTIDADE * " + exitUnitCost() +
         " WHERE rowid = NEW.rowid AND NEW.OPERACAO = 'S' AND NEW.VALOR = 0 AND NEW.QUANTIDADE > 0;\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " +
         setBalances(before("NEW", "SALDO_QUANTIDADE") + " + " + qty("NEW"),
                     before("NEW", "SALDO_VALOR") + " + (CASE NEW.OPERACAO WHEN 'E' THEN VALOR ELSE -VALOR END)",
                     before("NEW", "SAIDA_ACUMULADA") + " + " + issued("NEW")) +
         " WHERE rowid = NEW.rowid;\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " +
         setBalances("SALDO_QUANTIDADE + " + qty("NEW"), "SALDO_VALOR + " + newValue,
                     "SAIDA_ACUMULADA + " + issued("NEW")) +
         " WHERE " + after("NEW") + ";\n";
    s += "END;\n";

    // A row that changes its operation, quantity, value or species in place:
    // it and every later row carry the difference.
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_VALOR AFTER UPDATE OF OPERACAO, QUANTIDADE, VALOR,"
         " ESPECIE ON CONTA_CORRENTE_ESTOQUE WHEN OLD.SALDO_QUANTIDADE IS NOT NULL AND NOT " + std::string(kMoved) +
         "\nBEGIN\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " +
         setBalances("SALDO_QUANTIDADE + " + qty("NEW") + " - " + qty("OLD"),
                     "SALDO_VALOR + " + value("NEW") + " - " + value("OLD"),
                     "SAIDA_ACUMULADA + " + issued("NEW") + " - " + issued("OLD")) +
         " WHERE " + after("NEW", true) + ";\n";
    s += "END;\n";

    // A row that moves (material, warehouse, date or id): it leaves its old
    // place and takes its new one, with whatever else changed with it.
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_LUGAR AFTER UPDATE OF ID_CONTA_CORRENTE_ESTOQUE,"
         " CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO ON CONTA_CORRENTE_ESTOQUE"
         " WHEN OLD.SALDO_QUANTIDADE IS NOT NULL AND " + std::string(kMoved) + "\nBEGIN\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " +
         setBalances("SALDO_QUANTIDADE - " + qty("OLD"), "SALDO_VALOR - " + value("OLD"),
                     "SAIDA_ACUMULADA - " + issued("OLD")) +
         " WHERE " + after("OLD") + " AND rowid <> NEW.rowid;\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " +
         setBalances("SALDO_QUANTIDADE + " + qty("NEW"), "SALDO_VALOR + " + value("NEW"),
                     "SAIDA_ACUMULADA + " + issued("NEW")) +
         " WHERE " + after("NEW") + " AND rowid <> NEW.rowid;\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " +
         setBalances(before("NEW", "SALDO_QUANTIDADE") + " + " + qty("NEW"),
                     before("NEW", "SALDO_VALOR") + " + " + value("NEW"),
                     before("NEW", "SAIDA_ACUMULADA") + " + " + issued("NEW")) +
         " WHERE rowid = NEW.rowid;\n";
    s += "END;\n";

    // A deleted row's movement leaves the rows after it.
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_DELETE AFTER DELETE ON CONTA_CORRENTE_ESTOQUE"
         " WHEN OLD.SALDO_QUANTIDADE IS NOT NULL\nBEGIN\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " +
         setBalances("SALDO_QUANTIDADE - " + qty("OLD"), "SALDO_VALOR - " + value("OLD"),
                     "SAIDA_ACUMULADA - " + issued("OLD")) +
         " WHERE " + after("OLD") + ";\n";
    s += "END;\n";
    return s;
}

}  // namespace

void appendServerObjectTables(std::vector<SchemaScript>& out) {
    static const std::string sql = script();
    out.push_back({kVersion, "ORBEX_MAT", sql.c_str()});
}

}  // namespace suite
