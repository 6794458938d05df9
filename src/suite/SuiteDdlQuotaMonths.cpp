// Version 8 of the suite's tables: the quota figures kept per month, and the
// reservations read from their index alone.
//
// Reservations. An item carries its requisition's date once the requisition
// is written (DATA_REQUISICAO, see SuiteDdlQuota.cpp) and the open flag of
// its requisition (REQUISICAO_ABERTA, see SuiteDdlKept.cpp), so the index of
// items still to be taken holds exactly those of written, open requisitions:
// what a material's stock in a warehouse has reserved is one range of it,
// without reading the requisitions.
//
// Quota months.
// ORBEX_MAT.COTA_CONSUMO_MES holds, for every quota row and every month of
// its year, the month's quota period (INICIO, its first day; FIM, the day
// after the month's last), the quota (QUANTIDADE_COTA) and what the period
// has consumed (CONSUMIDO) and holds in commitments (REQUISITADO), worked out
// by the very expressions the quota functions used to evaluate per call. A
// quota figure is then one search of the table's key.
//
// Triggers keep the months right, each by working the figures out again from
// the ledger's cost object sequence and the commitment index, never by adding
// differences, so a kept figure is always the one a fresh reading gives:
//  - a quota row written, changed or deleted makes, makes again or takes out
//    its twelve months;
//  - a row of the cost object sequence that comes, goes, moves or changes its
//    running consumption refreshes the consumption of the months of its
//    sequence that end after its date (and of its old place too);
//  - an item that is or was a commitment (open requisition, approved, still
//    to take) refreshes the commitment of the months whose period holds its
//    requisition's date, in its old and its new place.
// Each trigger fires after its row has changed, so the last change that
// touches a month is followed by a refresh that sees everything as it ends.
#include <string>
#include <vector>

#include "suite/SuiteDdlServer.h"

namespace suite {

namespace {

constexpr int kVersion = 8;

// The day number (from 1899-12-30) of the first day of month `m` of year `y`,
// and of the day after the last day of that month.
std::string firstDay(const std::string& y, const std::string& m) {
    return "(julianday(printf('%04d-%02d-01', " + y + ", " + m + ")) - 2415018.5)";
}
std::string dayAfter(const std::string& y, const std::string& m) {
    return "(CASE WHEN " + m + " = 12 THEN julianday(printf('%04d-12-31', " + y + ")) - 2415017.5 ELSE " +
           firstDay(y, m + " + 1") + " END)";
}
// The first month of the period of type `type` that holds month `m`.
std::string periodFirstMonth(const std::string& type, const std::string& m) {
    return "(CASE " + type + " WHEN 'B' THEN " + m + " - 1 + " + m + " % 2 WHEN 'T' THEN (" + m +
           " - 1) / 3 * 3 + 1 WHEN 'S' THEN CASE WHEN " + m + " <= 6 THEN 1 ELSE 7 END WHEN 'A' THEN 1 ELSE " + m +
           " END)";
}

constexpr const char* kMonth = "COTA_CONSUMO_MES";

// The cost object's running consumption in the company before `day`: its
// sequence's last row before that day, 0 without one.
std::string consumedBefore(const std::string& day) {
    const std::string k = std::string(kMonth) + ".";
    return "COALESCE((SELECT C.OBJETO_CONSUMO_ACUMULADO"
           " FROM CONTA_CORRENTE_ESTOQUE C INDEXED BY IX_CONTA_CORRENTE_OBJETO_CONSUMO"
           " WHERE C.CODIGO_MATERIAL = " + k + "CODIGO_MATERIAL AND C.CODIGO_OBJETO_CUSTO = " + k +
           "CODIGO_OBJETO_CUSTO AND C.CODIGO_EMPRESA = " + k + "CODIGO_EMPRESA AND C.DATA_SALDO < " + day +
           " ORDER BY C.DATA_SALDO DESC, C.ID_CONTA_CORRENTE_ESTOQUE DESC LIMIT 1), 0)";
}

// What a month's period consumed: the consumption at its end less at its start.
std::string consumed() {
    const std::string k = std::string(kMonth) + ".";
    return "(" + consumedBefore(k + "FIM") + " - " + consumedBefore(k + "INICIO") + ")";
}

// What approved items of the company's open requisitions dated in the
// period still have to take: one range of the commitment index.
std::string committed() {
    const std::string k = std::string(kMonth) + ".";
    return "(SELECT COALESCE(SUM(I.QUANTIDADE_APROVADA - COALESCE(I.QUANTIDADE_RETIRADA, 0)), 0)"
           " FROM ITEM_REQUISICAO I INDEXED BY IX_ITEM_REQUISICAO_COTA"
           " WHERE I.CODIGO_MATERIAL = " + k + "CODIGO_MATERIAL AND I.CODIGO_OBJETO_CUSTO = " + k +
           "CODIGO_OBJETO_CUSTO AND I.CODIGO_EMPRESA_REQUISICAO = " + k + "CODIGO_EMPRESA"
           " AND I.DATA_REQUISICAO >= " + k + "INICIO AND I.DATA_REQUISICAO < " + k + "FIM"
           " AND I.REQUISICAO_ABERTA = 1 AND I.QUANTIDADE_APROVADA - COALESCE(I.QUANTIDADE_RETIRADA, 0) > 0)";
}

// The months of material `m`, cost object `o` and company `e` (expressions
// of a trigger's row) that `where` selects.
std::string monthsOf(const std::string& m, const std::string& o, const std::string& e, const std::string& where) {
    return " WHERE CODIGO_MATERIAL = " + m + " AND CODIGO_OBJETO_CUSTO = " + o + " AND CODIGO_EMPRESA = " + e +
           " AND " + where;
}
// SET items that work a month's consumption or commitment out again.
std::string setConsumption() { return "CONSUMIDO = " + consumed(); }
std::string setCommitment() { return "REQUISITADO = " + committed(); }
// The months of `table` that `where` selects, with `figures` worked out again.
std::string refresh(const std::string& table, const std::string& figures, const std::string& where) {
    return "UPDATE " + table + " SET " + figures + where + ";\n";
}
std::string refreshConsumption(const std::string& where) { return "    " + refresh(kMonth, setConsumption(), where); }
std::string refreshCommitment(const std::string& where) { return "    " + refresh(kMonth, setCommitment(), where); }

// The twelve months of the quota row `q` (NEW, or an alias that `from`
// names) into table `into`, with the figures still to be worked out.
std::string monthsOfQuota(const std::string& into, const std::string& q, const std::string& from) {
    const std::string y = q + ".ANO";
    return "INSERT INTO " + into +
           " (CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, CODIGO_EMPRESA, ANO, MES, INICIO, FIM, QUANTIDADE_COTA)"
           " SELECT " + q + ".CODIGO_MATERIAL, " + q + ".CODIGO_OBJETO_CUSTO, " + q + ".CODIGO_EMPRESA, " + y +
           ", M.column1, " + firstDay(y, periodFirstMonth(q + ".TIPO_COTA", "M.column1")) + ", " +
           dayAfter(y, "M.column1") + ", " + q + ".QUANTIDADE_COTA FROM " + from +
           "(VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12)) AS M;\n";
}

std::string tables() {
    std::string s = R"SQL(
DROP INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_A_RETIRAR;
CREATE INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_A_RETIRAR ON ITEM_REQUISICAO
    (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ANO_REQUISICAO, NUMERO_REQUISICAO,
     QUANTIDADE_REQUISITADA, QUANTIDADE_RETIRADA)
    WHERE REQUISICAO_ABERTA = 1 AND DATA_REQUISICAO IS NOT NULL
      AND QUANTIDADE_REQUISITADA - COALESCE(QUANTIDADE_RETIRADA, 0) > 0;

-- The quota functions no longer read the quota rows themselves.
DROP INDEX ORBEX_MAT.IX_COTA_CONSUMO_PERIODO;

CREATE TABLE ORBEX_MAT.COTA_CONSUMO_MES (
    CODIGO_MATERIAL      NUMBER NOT NULL,
    CODIGO_OBJETO_CUSTO  NUMBER NOT NULL,
    CODIGO_EMPRESA       NUMBER NOT NULL,
    ANO                  NUMBER NOT NULL,
    MES                  NUMBER NOT NULL,
    INICIO               DATE,
    FIM                  DATE,
    QUANTIDADE_COTA      NUMBER,
    CONSUMIDO            NUMBER DEFAULT 0,
    REQUISITADO          NUMBER DEFAULT 0,
    CONSTRAINT PK_COTA_CONSUMO_MES PRIMARY KEY (CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, CODIGO_EMPRESA, ANO, MES)
) WITHOUT ROWID;
)SQL";
    // The months of the quota rows there are, then their figures.
    s += monthsOfQuota("ORBEX_MAT." + std::string(kMonth), "Q", "ORBEX_MAT.COTA_CONSUMO AS Q, ");
    s += refresh("ORBEX_MAT." + std::string(kMonth), setConsumption() + ", " + setCommitment(), "");
    return s;
}

std::string quotaTriggers() {
    const std::string ofNew = monthsOf("NEW.CODIGO_MATERIAL", "NEW.CODIGO_OBJETO_CUSTO", "NEW.CODIGO_EMPRESA",
                                       "ANO = NEW.ANO");
    const std::string ofOld = monthsOf("OLD.CODIGO_MATERIAL", "OLD.CODIGO_OBJETO_CUSTO", "OLD.CODIGO_EMPRESA",
                                       "ANO = OLD.ANO");
    // A quota row's months, made afresh.
    const std::string make = "    DELETE FROM " + std::string(kMonth) + ofNew + ";\n    " +
                             monthsOfQuota(kMonth, "NEW", "") + "    " +
                             refresh(kMonth, setConsumption() + ", " + setCommitment(), ofNew);
    std::string s;
    s += "CREATE TRIGGER ORBEX_MAT.TG_COTA_CONSUMO_MES_INSERT AFTER INSERT ON COTA_CONSUMO\nBEGIN\n" + make + "END;\n";
    s += "CREATE TRIGGER ORBEX_MAT.TG_COTA_CONSUMO_MES_UPDATE AFTER UPDATE ON COTA_CONSUMO\nBEGIN\n"
         "    DELETE FROM " + std::string(kMonth) + ofOld + ";\n" + make + "END;\n";
    s += "CREATE TRIGGER ORBEX_MAT.TG_COTA_CONSUMO_MES_DELETE AFTER DELETE ON COTA_CONSUMO\nBEGIN\n"
         "    DELETE FROM " + std::string(kMonth) + ofOld + ";\nEND;\n";
    return s;
}

std::string ledgerTriggers() {
    // The months of row's sequence that end after its date.
    auto endingAfter = [](const char* row, const std::string& more = "") {
        const std::string r = row;
        return monthsOf(r + ".CODIGO_MATERIAL", r + ".CODIGO_OBJETO_CUSTO", r + ".CODIGO_EMPRESA",
                        "FIM > " + r + ".DATA_SALDO" + more);
    };
    const char* columns[] = {"ID_CONTA_CORRENTE_ESTOQUE", "CODIGO_MATERIAL", "CODIGO_OBJETO_CUSTO", "CODIGO_EMPRESA",
                             "DATA_SALDO", "OBJETO_CONSUMO_ACUMULADO"};
    std::string of, changed;
    for (const char* c : columns) {
        of += std::string(of.empty() ? "" : ", ") + c;
        changed += std::string(changed.empty() ? "(" : " OR ") + "OLD." + c + " IS NOT NEW." + c;
    }
    changed += ")";
    // Months the new place refreshes anyway are not refreshed for the old one.
    const std::string sameSequence =
        "OLD.CODIGO_MATERIAL IS NEW.CODIGO_MATERIAL AND OLD.CODIGO_OBJETO_CUSTO IS NEW.CODIGO_OBJETO_CUSTO"
        " AND OLD.CODIGO_EMPRESA IS NEW.CODIGO_EMPRESA";
    std::string s;
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_COTA_INSERT AFTER INSERT ON CONTA_CORRENTE_ESTOQUE"
         " WHEN NEW.CODIGO_OBJETO_CUSTO IS NOT NULL\nBEGIN\n" + refreshConsumption(endingAfter("NEW")) + "END;\n";
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_COTA_UPDATE AFTER UPDATE OF " + of +
         " ON CONTA_CORRENTE_ESTOQUE WHEN (OLD.CODIGO_OBJETO_CUSTO IS NOT NULL OR NEW.CODIGO_OBJETO_CUSTO IS NOT NULL)"
         " AND " + changed + "\nBEGIN\n" +
         refreshConsumption(endingAfter("OLD", " AND NOT (" + sameSequence + " AND FIM > NEW.DATA_SALDO)")) +
         refreshConsumption(endingAfter("NEW")) + "END;\n";
    s += "CREATE TRIGGER ORBEX_MAT.TG_CONTA_CORRENTE_COTA_DELETE AFTER DELETE ON CONTA_CORRENTE_ESTOQUE"
         " WHEN OLD.CODIGO_OBJETO_CUSTO IS NOT NULL\nBEGIN\n" + refreshConsumption(endingAfter("OLD")) + "END;\n";
    return s;
}

std::string itemTriggers() {
    // An item that is a commitment, and the months whose period holds its date.
    auto commitment = [](const char* row) {
        const std::string r = row;
        return "(" + r + ".REQUISICAO_ABERTA = 1 AND " + r + ".QUANTIDADE_APROVADA - COALESCE(" + r +
               ".QUANTIDADE_RETIRADA, 0) > 0)";
    };
    auto holding = [&](const char* row, const std::string& more = "") {
        const std::string r = row;
        return monthsOf(r + ".CODIGO_MATERIAL", r + ".CODIGO_OBJETO_CUSTO", r + ".CODIGO_EMPRESA_REQUISICAO",
                        "INICIO <= " + r + ".DATA_REQUISICAO AND FIM > " + r + ".DATA_REQUISICAO AND " +
                            commitment(row) + more);
    };
    // Months the new place refreshes anyway are not refreshed for the old one.
    const std::string samePlace =
        " AND NOT (" + commitment("NEW") +
        " AND OLD.CODIGO_MATERIAL IS NEW.CODIGO_MATERIAL AND OLD.CODIGO_OBJETO_CUSTO IS NEW.CODIGO_OBJETO_CUSTO"
        " AND OLD.CODIGO_EMPRESA_REQUISICAO IS NEW.CODIGO_EMPRESA_REQUISICAO"
        " AND OLD.DATA_REQUISICAO IS NEW.DATA_REQUISICAO)";
    std::string s;
    s += "CREATE TRIGGER ORBEX_MAT.TG_ITEM_REQUISICAO_COTA_INSERT AFTER INSERT ON ITEM_REQUISICAO WHEN " +
         commitment("NEW") + "\nBEGIN\n" + refreshCommitment(holding("NEW")) + "END;\n";
    s += "CREATE TRIGGER ORBEX_MAT.TG_ITEM_REQUISICAO_COTA_UPDATE AFTER UPDATE OF CODIGO_MATERIAL,"
         " CODIGO_OBJETO_CUSTO, CODIGO_EMPRESA_REQUISICAO, DATA_REQUISICAO, QUANTIDADE_APROVADA, QUANTIDADE_RETIRADA,"
         " REQUISICAO_ABERTA ON ITEM_REQUISICAO WHEN " + commitment("OLD") + " OR " + commitment("NEW") +
         "\nBEGIN\n" + refreshCommitment(holding("OLD", samePlace)) + refreshCommitment(holding("NEW")) + "END;\n";
    s += "CREATE TRIGGER ORBEX_MAT.TG_ITEM_REQUISICAO_COTA_DELETE AFTER DELETE ON ITEM_REQUISICAO WHEN " +
         commitment("OLD") + "\nBEGIN\n" + refreshCommitment(holding("OLD")) + "END;\n";
    return s;
}

}  // namespace

void appendQuotaMonths(std::vector<SchemaScript>& out) {
    static const std::string sql = tables() + quotaTriggers() + ledgerTriggers() + itemTriggers();
    out.push_back({kVersion, "ORBEX_MAT", sql.c_str()});
}

}  // namespace suite
