// Version 5 of the suite's tables: figures kept per company, and a
// reservations index that holds only what still reserves stock.
//
// Company balances. Besides its warehouse's running balances (SALDO_*, see
// SuiteDdlServer.cpp), every ledger row carries its warehouse's company
// (CODIGO_EMPRESA, always that of ALMOXARIFADO) and the running balances of
// its material over every warehouse of that company, in the order of
// DATA_SALDO and then of the row id: stock quantity (EMPRESA_SALDO_QUANTIDADE),
// stock value (EMPRESA_SALDO_VALOR) and quantity issued (EMPRESA_SAIDA_ACUMULADA);
// and, when it names a cost object, what the requisition exits of the
// material took for that cost object in that company
// (OBJETO_CONSUMO_ACUMULADO, the consumption of quotas). A figure at a date
// is the balance of the sequence's last row before the next day: one index
// search, however many warehouses the company has and however long the
// history. The ledger's triggers keep every sequence right under rows written
// in any order, changed, moved or deleted, and under a warehouse that passes
// to another company; a row written after the later rows of its sequences
// costs a pass over those rows, so bulk loads go in date order per material.
//
// Open requisitions. Every requisition item carries REQUISICAO_ABERTA: 1
// while its requisition is neither attended nor cancelled (or not written
// yet), else 0, kept by triggers on both tables. The reservation and quota
// commitment indexes take only items of open requisitions, so attending or
// cancelling a requisition takes its items out. An expired requisition still
// reserves (its expiry is a matter of today's date, which no index can
// follow), as does one waiting for approval.
#include <string>
#include <utility>
#include <vector>

#include "suite/SuiteDdlServer.h"

namespace suite {

namespace {

constexpr int kVersion = 5;

// What a row (NEW or OLD) adds to a running balance.
using Term = std::string (*)(const char* row);

// The signed movement of a row, what it adds to the issues (exits other
// than transfers) and to the consumption of a cost object (requisition exits).
std::string qty(const char* row) {
    return std::string("(CASE ") + row + ".OPERACAO WHEN 'E' THEN " + row + ".QUANTIDADE ELSE -" + row +
           ".QUANTIDADE END)";
}
std::string value(const char* row) {
    return std::string("(CASE ") + row + ".OPERACAO WHEN 'E' THEN " + row + ".VALOR ELSE -" + row + ".VALOR END)";
}
std::string issued(const char* row) {
    return std::string("(CASE WHEN ") + row + ".OPERACAO = 'S' AND " + row +
           ".ESPECIE NOT IN (SELECT T.CODIGO_ESPECIE FROM TIPO_MOVIMENTACAO T"
           " WHERE T.CLASSIFICACAO = 'T' AND T.CODIGO_ESPECIE IS NOT NULL) THEN " + row + ".QUANTIDADE ELSE 0 END)";
}
std::string consumed(const char* row) {
    return std::string("(CASE WHEN ") + row + ".OPERACAO = 'S' AND " + row + ".ESPECIE = 'REQ' THEN " + row +
           ".QUANTIDADE ELSE 0 END)";
}

// One sequence of running balances: the rows of a material with the same
// keys, in the order of DATA_SALDO and then of the row id. A row whose key
// is null is in no sequence: its balances are its own movement.
struct Seq {
    std::vector<const char*> keys;
    std::vector<std::pair<const char*, Term>> balances;
};
const Seq kWarehouse{{"CODIGO_ALMOXARIFADO"},
                     {{"SALDO_QUANTIDADE", qty}, {"SALDO_VALOR", value}, {"SAIDA_ACUMULADA", issued}}};
const Seq kCompany{{"CODIGO_EMPRESA"},
                   {{"EMPRESA_SALDO_QUANTIDADE", qty}, {"EMPRESA_SALDO_VALOR", value},
                    {"EMPRESA_SAIDA_ACUMULADA", issued}}};
const Seq kCostObject{{"CODIGO_OBJETO_CUSTO", "CODIGO_EMPRESA"}, {{"OBJETO_CONSUMO_ACUMULADO", consumed}}};
const Seq* const kSequences[] = {&kWarehouse, &kCompany, &kCostObject};

// The company of NEW's warehouse.
const std::string kNewCompany =
    "(SELECT W.CODIGO_EMPRESA FROM ALMOXARIFADO W WHERE W.CODIGO_ALMOXARIFADO = NEW.CODIGO_ALMOXARIFADO)";

// The value of a row's key: its column, except the company of NEW, which
// follows its warehouse even before the column is written.
std::string keyOf(const char* key, const char* row) {
    if (std::string(key) == "CODIGO_EMPRESA" && std::string(row) == "NEW") return kNewCompany;
    return std::string(row) + "." + key;
}

std::string sameKeys(const Seq& seq, const char* row, const char* alias = "") {
    std::string s = std::string(alias) + "CODIGO_MATERIAL = " + row + ".CODIGO_MATERIAL";
    for (const char* k : seq.keys) s += std::string(" AND ") + alias + k + " = " + keyOf(k, row);
    return s;
}

// Rows of `row`'s sequence after it (or from it on, with `inclusive`).
std::string after(const Seq& seq, const char* row, bool inclusive = false) {
    const std::string r = row;
    return sameKeys(seq, row) + " AND DATA_SALDO >= " + r + ".DATA_SALDO AND NOT (DATA_SALDO = " + r +
           ".DATA_SALDO AND rowid " + (inclusive ? "<" : "<=") + " " + r + ".rowid)";
}

// The running balance `column` of the row just before NEW in its sequence,
// 0 when it is the first.
std::string before(const Seq& seq, const char* column) {
    return std::string("COALESCE((SELECT P.") + column + " FROM CONTA_CORRENTE_ESTOQUE P WHERE " +
           sameKeys(seq, "NEW", "P.") +
           " AND P.DATA_SALDO <= NEW.DATA_SALDO AND NOT (P.DATA_SALDO = NEW.DATA_SALDO AND P.rowid >= NEW.rowid)"
           " ORDER BY P.DATA_SALDO DESC, P.rowid DESC LIMIT 1), 0)";
}

// SET lists: each balance from an expression of its column and its term.
template <class F>
std::string setEach(const Seq& seq, F f) {
    std::string s;
    for (const auto& [column, term] : seq.balances) s += std::string(s.empty() ? "" : ", ") + column + " = " + f(column, term);
    return s;
}
std::string minus(const Seq& seq, const char* row) {
    return setEach(seq, [&](const char* c, Term t) { return std::string(c) + " - " + t(row); });
}
std::string plusChange(const Seq& seq) {
    return setEach(seq, [](const char* c, Term t) { return std::string(c) + " + " + t("NEW") + " - " + t("OLD"); });
}

// A change that moves a row within a sequence, and one of its movement there.
std::string movedIn(const Seq& seq) {
    std::string s = "(OLD.CODIGO_MATERIAL IS NOT NEW.CODIGO_MATERIAL";
    for (const char* k : seq.keys) s += std::string(" OR OLD.") + k + " IS NOT " + keyOf(k, "NEW");
    return s + " OR OLD.DATA_SALDO IS NOT NEW.DATA_SALDO OR OLD.rowid <> NEW.rowid)";
}
std::string movementChanged(const Seq& seq) {
    std::string s;
    for (const auto& [column, term] : seq.balances)
        s += std::string(s.empty() ? "(" : " OR ") + term("NEW") + " IS NOT " + term("OLD");
    return s + ")";
}
std::string movedAnywhere() {
    std::string s;
    for (const Seq* seq : kSequences) s += (s.empty() ? "(" : " OR ") + movedIn(*seq);
    return s + ")";
}

// Average unit cost for an exit NEW that is not in the balances yet: the
// company's stock value over its stock quantity at the end of NEW's day, NEW
// left out; else the unit cost of the company's latest entry up to that day;
// else 0. Two index searches.
std::string exitUnitCost() {
    const std::string dayEnd = "CAST(NEW.DATA_SALDO AS INTEGER) + 1";
    return "COALESCE("
           "(SELECT CASE WHEN X.EMPRESA_SALDO_QUANTIDADE > 0"
           "             THEN CAST(X.EMPRESA_SALDO_VALOR AS REAL) / X.EMPRESA_SALDO_QUANTIDADE END"
           "   FROM CONTA_CORRENTE_ESTOQUE X"
           "  WHERE X.CODIGO_MATERIAL = NEW.CODIGO_MATERIAL AND X.CODIGO_EMPRESA = " + kNewCompany +
           "    AND X.DATA_SALDO < " + dayEnd + " AND X.rowid <> NEW.rowid"
           "  ORDER BY X.DATA_SALDO DESC, X.rowid DESC LIMIT 1),"
           "(SELECT CAST(E.VALOR AS REAL) / E.QUANTIDADE"
           "   FROM CONTA_CORRENTE_ESTOQUE E"
           "  WHERE E.CODIGO_MATERIAL = NEW.CODIGO_MATERIAL AND E.CODIGO_EMPRESA = " + kNewCompany +
           "    AND E.OPERACAO = 'E' AND E.QUANTIDADE > 0 AND E.DATA_SALDO < " + dayEnd +
           "  ORDER BY E.DATA_SALDO DESC, E.rowid DESC LIMIT 1),"
           "0)";
}

std::string tables() {
    return R"SQL(
ALTER TABLE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE ADD COLUMN CODIGO_EMPRESA NUMBER;
ALTER TABLE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE ADD COLUMN EMPRESA_SALDO_QUANTIDADE NUMBER;
ALTER TABLE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE ADD COLUMN EMPRESA_SALDO_VALOR NUMBER;
ALTER TABLE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE ADD COLUMN EMPRESA_SAIDA_ACUMULADA NUMBER;
ALTER TABLE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE ADD COLUMN OBJETO_CONSUMO_ACUMULADO NUMBER;
UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE AS C
   SET CODIGO_EMPRESA = A.CODIGO_EMPRESA
  FROM ORBEX_MAT.ALMOXARIFADO AS A
 WHERE A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO;
UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE AS C
   SET EMPRESA_SALDO_QUANTIDADE = R.Q, EMPRESA_SALDO_VALOR = R.V, EMPRESA_SAIDA_ACUMULADA = R.S
  FROM (SELECT rowid AS RID,
               SUM(CASE OPERACAO WHEN 'E' THEN QUANTIDADE ELSE -QUANTIDADE END) OVER W AS Q,
               SUM(CASE OPERACAO WHEN 'E' THEN VALOR ELSE -VALOR END) OVER W AS V,
               SUM(CASE WHEN OPERACAO = 'S' AND ESPECIE NOT IN (
                             SELECT T.CODIGO_ESPECIE FROM ORBEX_MAT.TIPO_MOVIMENTACAO T
                              WHERE T.CLASSIFICACAO = 'T' AND T.CODIGO_ESPECIE IS NOT NULL)
                        THEN QUANTIDADE ELSE 0 END) OVER W AS S
          FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE
        WINDOW W AS (PARTITION BY CODIGO_MATERIAL, CODIGO_EMPRESA ORDER BY DATA_SALDO, rowid
                     ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)) AS R
 WHERE C.rowid = R.RID AND C.SALDO_QUANTIDADE IS NOT NULL;
UPDATE ORBEX_MAT.CONTA_CORRENTE_ESTOQUE AS C
   SET OBJETO_CONSUMO_ACUMULADO = R.S
  FROM (SELECT rowid AS RID,
               CASE WHEN CODIGO_OBJETO_CUSTO IS NULL
                    THEN CASE WHEN OPERACAO = 'S' AND ESPECIE = 'REQ' THEN QUANTIDADE ELSE 0 END
                    ELSE SUM(CASE WHEN OPERACAO = 'S' AND ESPECIE = 'REQ' THEN QUANTIDADE ELSE 0 END) OVER W END AS S
          FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE
        WINDOW W AS (PARTITION BY CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, CODIGO_EMPRESA ORDER BY DATA_SALDO, rowid
                     ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)) AS R
 WHERE C.rowid = R.RID AND C.SALDO_QUANTIDADE IS NOT NULL;

-- The company sequence, and its entries for the unit cost of the latest
-- receipt. Entries by material and date alone are no longer looked up.
CREATE INDEX ORBEX_MAT.IX_CONTA_CORRENTE_EMPRESA ON CONTA_CORRENTE_ESTOQUE
    (CODIGO_MATERIAL, CODIGO_EMPRESA, DATA_SALDO);
CREATE INDEX ORBEX_MAT.IX_CONTA_CORRENTE_EMPRESA_ENTRADA ON CONTA_CORRENTE_ESTOQUE
    (CODIGO_MATERIAL, CODIGO_EMPRESA, DATA_SALDO, VALOR, QUANTIDADE)
    WHERE OPERACAO = 'E' AND QUANTIDADE > 0;
-- The cost object sequence, for the consumption of quotas; requisition
-- exits by cost object are no longer searched one by one.
CREATE INDEX ORBEX_MAT.IX_CONTA_CORRENTE_OBJETO_EMPRESA ON CONTA_CORRENTE_ESTOQUE
    (CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, CODIGO_EMPRESA, DATA_SALDO)
    WHERE CODIGO_OBJETO_CUSTO IS NOT NULL;
DROP INDEX ORBEX_MAT.IX_CONTA_CORRENTE_ENTRADA;
DROP INDEX ORBEX_MAT.IX_CONTA_CORRENTE_REQUISICAO;

ALTER TABLE ORBEX_MAT.ITEM_REQUISICAO ADD COLUMN REQUISICAO_ABERTA NUMBER;
UPDATE ORBEX_MAT.ITEM_REQUISICAO AS I
   SET REQUISICAO_ABERTA = COALESCE((SELECT CASE WHEN COALESCE(R.ATENDIDA, 0) <> 1 AND R.DATA_CANCELAMENTO IS NULL
                                                 THEN 1 ELSE 0 END
                                       FROM ORBEX_MAT.REQUISICAO AS R
                                      WHERE R.ANO_REQUISICAO = I.ANO_REQUISICAO
                                        AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO), 1);

-- Items of open requisitions still to be taken (stock reservations) and
-- approved and still to be taken (quota commitments).
DROP INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_A_RETIRAR;
DROP INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_APROVADO;
CREATE INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_A_RETIRAR ON ITEM_REQUISICAO
    (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ANO_REQUISICAO, NUMERO_REQUISICAO,
     QUANTIDADE_REQUISITADA, QUANTIDADE_RETIRADA)
    WHERE REQUISICAO_ABERTA = 1 AND QUANTIDADE_REQUISITADA - COALESCE(QUANTIDADE_RETIRADA, 0) > 0;
CREATE INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_APROVADO ON ITEM_REQUISICAO
    (CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, ANO_REQUISICAO, NUMERO_REQUISICAO,
     QUANTIDADE_APROVADA, QUANTIDADE_RETIRADA)
    WHERE REQUISICAO_ABERTA = 1 AND QUANTIDADE_APROVADA - COALESCE(QUANTIDADE_RETIRADA, 0) > 0;

DROP TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_INSERT;
DROP TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_VALOR;
DROP TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_LUGAR;
DROP TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_DELETE;
)SQL";
}

std::string ledgerTriggers() {
    std::string s;
    // A new row: it takes its warehouse's company, an exit without a value
    // is valued (the row is not in the balances yet, so the change of value
    // is no movement of its own); then, in each sequence, the row takes the
    // balances before it plus its movement and every later row carries it.
    // The value is read back from the row, as valued.
    const std::string valued = "(SELECT V.VALOR FROM CONTA_CORRENTE_ESTOQUE V WHERE V.rowid = NEW.rowid)";
    auto newTerm = [&](Term t) {
        return t == value ? "(CASE NEW.OPERACAO WHEN 'E' THEN " + valued + " ELSE -" + valued + " END)" : t("NEW");
    };
    std::string clear, given;
    for (const Seq* seq : kSequences)
        for (const auto& [column, term] : seq->balances) {
            clear += std::string(clear.empty() ? "" : ", ") + column + " = NULL";
            given += std::string(given.empty() ? "" : " OR ") + "NEW." + column + " IS NOT NULL";
        }
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_INSERT AFTER INSERT ON CONTA_CORRENTE_ESTOQUE\nBEGIN\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " + clear + " WHERE rowid = NEW.rowid AND (" + given + ");\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET CODIGO_EMPRESA = " + kNewCompany +
         " WHERE rowid = NEW.rowid AND CODIGO_EMPRESA IS NOT " + kNewCompany + ";\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET VALOR = NEW.QUANTIDADE * " + exitUnitCost() +
         " WHERE rowid = NEW.rowid AND NEW.OPERACAO = 'S' AND NEW.VALOR = 0 AND NEW.QUANTIDADE > 0;\n";
    // The row's own balances in one write: in each sequence, the balance
    // of the row before it plus its movement.
    std::string own;
    for (const Seq* seq : kSequences)
        own += (own.empty() ? "" : ", ") +
               setEach(*seq, [&](const char* c, Term t) { return before(*seq, c) + " + " + newTerm(t); });
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " + own + " WHERE rowid = NEW.rowid;\n";
    for (const Seq* seq : kSequences)
        s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " +
             setEach(*seq, [&](const char* c, Term t) { return std::string(c) + " + " + newTerm(t); }) + " WHERE " +
             after(*seq, "NEW") + ";\n";
    s += "END;\n";

    // A row that changes its operation, quantity, value or species in place:
    // it and every later row of each sequence carry the difference.
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_VALOR AFTER UPDATE OF OPERACAO, QUANTIDADE, VALOR,"
         " ESPECIE ON CONTA_CORRENTE_ESTOQUE WHEN OLD.SALDO_QUANTIDADE IS NOT NULL AND NOT " + movedAnywhere() +
         "\nBEGIN\n";
    for (const Seq* seq : kSequences)
        s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " + plusChange(*seq) + " WHERE " + after(*seq, "NEW", true) +
             " AND " + movementChanged(*seq) + ";\n";
    s += "END;\n";

    // A row that moves (material, warehouse, company, cost object, date or
    // id): in each sequence where its place or its movement changed, it
    // leaves its old place and takes its new one, with whatever else changed
    // with it. A warehouse passing to another company moves its rows so.
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_LUGAR AFTER UPDATE OF ID_CONTA_CORRENTE_ESTOQUE,"
         " CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO, CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO"
         " ON CONTA_CORRENTE_ESTOQUE WHEN OLD.SALDO_QUANTIDADE IS NOT NULL AND " + movedAnywhere() + "\nBEGIN\n";
    s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET CODIGO_EMPRESA = " + kNewCompany +
         " WHERE rowid = NEW.rowid AND CODIGO_EMPRESA IS NOT " + kNewCompany + ";\n";
    for (const Seq* seq : kSequences) {
        const std::string when = " AND (" + movedIn(*seq) + " OR " + movementChanged(*seq) + ")";
        s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " + minus(*seq, "OLD") + " WHERE " + after(*seq, "OLD") +
             " AND rowid <> NEW.rowid" + when + ";\n";
        s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " +
             setEach(*seq, [](const char* c, Term t) { return std::string(c) + " + " + t("NEW"); }) + " WHERE " +
             after(*seq, "NEW") + " AND rowid <> NEW.rowid" + when + ";\n";
        s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " +
             setEach(*seq, [&](const char* c, Term t) { return before(*seq, c) + " + " + t("NEW"); }) +
             " WHERE rowid = NEW.rowid" + when + ";\n";
    }
    s += "END;\n";

    // The company of a row is its warehouse's, never written apart from it.
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_EMPRESA BEFORE UPDATE OF CODIGO_EMPRESA ON CONTA_CORRENTE_ESTOQUE"
         " WHEN NEW.CODIGO_EMPRESA IS NOT " + kNewCompany +
         "\nBEGIN\n    SELECT RAISE(ABORT, 'A empresa de um movimento de estoque é a do seu almoxarifado');\nEND;\n";

    // A deleted row's movement leaves the rows after it in each sequence.
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_SALDO_DELETE AFTER DELETE ON CONTA_CORRENTE_ESTOQUE"
         " WHEN OLD.SALDO_QUANTIDADE IS NOT NULL\nBEGIN\n";
    for (const Seq* seq : kSequences)
        s += "    UPDATE CONTA_CORRENTE_ESTOQUE SET " + minus(*seq, "OLD") + " WHERE " + after(*seq, "OLD") + ";\n";
    s += "END;\n";

    // A warehouse that passes to another company takes its rows along.
    s += "CREATE TRIGGER ORBEX_MAT.TG_ALMOXARIFADO_EMPRESA AFTER UPDATE OF CODIGO_EMPRESA ON ALMOXARIFADO"
         " WHEN OLD.CODIGO_EMPRESA IS NOT NEW.CODIGO_EMPRESA\nBEGIN\n"
         "    UPDATE CONTA_CORRENTE_ESTOQUE SET CODIGO_EMPRESA = NEW.CODIGO_EMPRESA"
         " WHERE CODIGO_ALMOXARIFADO = NEW.CODIGO_ALMOXARIFADO;\nEND;\n";
    return s;
}

std::string itemTriggers() {
    // 1 while the requisition (year, number) is open or not written yet.
    auto open = [](const std::string& year, const std::string& number) {
        return "COALESCE((SELECT CASE WHEN COALESCE(R.ATENDIDA, 0) <> 1 AND R.DATA_CANCELAMENTO IS NULL"
               " THEN 1 ELSE 0 END FROM REQUISICAO R WHERE R.ANO_REQUISICAO = " + year +
               " AND R.NUMERO_REQUISICAO = " + number + "), 1)";
    };
    const std::string itemOpen = open("NEW.ANO_REQUISICAO", "NEW.NUMERO_REQUISICAO");
    const std::string headerOpen =
        "(CASE WHEN COALESCE(NEW.ATENDIDA, 0) <> 1 AND NEW.DATA_CANCELAMENTO IS NULL THEN 1 ELSE 0 END)";
    std::string s;
    // An item takes its requisition's state when written or moved to another
    // requisition; the flag is never written apart from it.
    s += "CREATE TRIGGER ORBEX_MAT.TG_ITEM_REQUISICAO_ABERTA_INSERT AFTER INSERT ON ITEM_REQUISICAO"
         " WHEN NEW.REQUISICAO_ABERTA IS NOT " + itemOpen + "\nBEGIN\n"
         "    UPDATE ITEM_REQUISICAO SET REQUISICAO_ABERTA = " + itemOpen + " WHERE rowid = NEW.rowid;\nEND;\n";
    s += "CREATE TRIGGER ORBEX_MAT.TG_ITEM_REQUISICAO_ABERTA_UPDATE AFTER UPDATE OF ANO_REQUISICAO,"
         " NUMERO_REQUISICAO, REQUISICAO_ABERTA ON ITEM_REQUISICAO WHEN NEW.REQUISICAO_ABERTA IS NOT " + itemOpen +
         "\nBEGIN\n"
         "    UPDATE ITEM_REQUISICAO SET REQUISICAO_ABERTA = " + itemOpen + " WHERE rowid = NEW.rowid;\nEND;\n";
    // Attending, cancelling or reopening a requisition (or writing it after
    // its items) passes the state to its items.
    for (const char* event : {"INSERT", "UPDATE OF ATENDIDA, DATA_CANCELAMENTO, ANO_REQUISICAO, NUMERO_REQUISICAO"}) {
        s += std::string("CREATE TRIGGER ORBEX_MAT.TG_REQUISICAO_ABERTA_") +
             (event[0] == 'I' ? "INSERT" : "UPDATE") + " AFTER " + event + " ON REQUISICAO\nBEGIN\n"
             "    UPDATE ITEM_REQUISICAO SET REQUISICAO_ABERTA = " + headerOpen +
             " WHERE ANO_REQUISICAO = NEW.ANO_REQUISICAO AND NUMERO_REQUISICAO = NEW.NUMERO_REQUISICAO"
             " AND REQUISICAO_ABERTA IS NOT " + headerOpen + ";\nEND;\n";
    }
    return s;
}

}  // namespace

void appendKeptFigureTables(std::vector<SchemaScript>& out) {
    static const std::string sql = tables() + ledgerTriggers() + itemTriggers();
    out.push_back({kVersion, "ORBEX_MAT", sql.c_str()});
}

}  // namespace suite
