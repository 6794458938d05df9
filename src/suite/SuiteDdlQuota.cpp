// Version 6 of the suite's tables: what a quota figure reads, each in one
// index search.
//
// Quota commitments. Every requisition item carries its requisition's
// company (CODIGO_EMPRESA_REQUISICAO) and date (DATA_REQUISICAO), both null
// while the requisition is not written, kept by triggers on both tables. The
// commitment index holds the approved items of open requisitions that still
// have something to take, by material, cost object, company and date, with
// the quantities: what a cost object of a company holds of a quota in a
// period is one range of it, read without the items or their requisitions.
// Approving, withdrawing, attending, cancelling, reopening, deleting, or
// moving a requisition to another company or date moves its items in it.
//
// Quota consumption. The cost object sequence of the ledger's running
// consumption carries the row id and the balance in its index, so the
// balance at a date is read from the index alone.
#include <string>
#include <vector>

#include "suite/SuiteDdlServer.h"

namespace suite {

namespace {

constexpr int kVersion = 6;

// Brings the header copies of the items of requisition (year, number) to
// that requisition's company and date (null when there is none); `extra`
// narrows the items further.
std::string refreshItems(const std::string& year, const std::string& number, const std::string& extra = "") {
    const std::string header = " FROM REQUISICAO R WHERE R.ANO_REQUISICAO = " + year +
                               " AND R.NUMERO_REQUISICAO = " + number + ")";
    const std::string company = "(SELECT R.CODIGO_EMPRESA" + header;
    const std::string date = "(SELECT R.DATA" + header;
    return "    UPDATE ITEM_REQUISICAO SET CODIGO_EMPRESA_REQUISICAO = " + company + ", DATA_REQUISICAO = " + date +
           " WHERE ANO_REQUISICAO = " + year + " AND NUMERO_REQUISICAO = " + number + extra +
           " AND (CODIGO_EMPRESA_REQUISICAO IS NOT " + company + " OR DATA_REQUISICAO IS NOT " + date + ");\n";
}

std::string script() {
    std::string s = R"SQL(
ALTER TABLE ORBEX_MAT.ITEM_REQUISICAO ADD COLUMN CODIGO_EMPRESA_REQUISICAO NUMBER;
ALTER TABLE ORBEX_MAT.ITEM_REQUISICAO ADD COLUMN DATA_REQUISICAO DATE;
UPDATE ORBEX_MAT.ITEM_REQUISICAO AS I
   SET CODIGO_EMPRESA_REQUISICAO = R.CODIGO_EMPRESA, DATA_REQUISICAO = R.DATA
  FROM ORBEX_MAT.REQUISICAO AS R
 WHERE R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO;

-- Approved items of open requisitions still to be taken, by material, cost
-- object, company and date of the requisition (quota commitments), with
-- every column the commitment reads, so the items themselves are not read.
DROP INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_APROVADO;
CREATE INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_COTA ON ITEM_REQUISICAO
    (CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, CODIGO_EMPRESA_REQUISICAO, DATA_REQUISICAO,
     QUANTIDADE_APROVADA, QUANTIDADE_RETIRADA, REQUISICAO_ABERTA)
    WHERE REQUISICAO_ABERTA = 1 AND QUANTIDADE_APROVADA - COALESCE(QUANTIDADE_RETIRADA, 0) > 0;

-- The cost object sequence, its order (date, then row id) and its balance:
-- the consumption at a date without reading the ledger's rows.
DROP INDEX ORBEX_MAT.IX_CONTA_CORRENTE_OBJETO_EMPRESA;
CREATE INDEX ORBEX_MAT.IX_CONTA_CORRENTE_OBJETO_CONSUMO ON CONTA_CORRENTE_ESTOQUE
    (CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, CODIGO_EMPRESA, DATA_SALDO, ID_CONTA_CORRENTE_ESTOQUE,
     OBJETO_CONSUMO_ACUMULADO)
    WHERE CODIGO_OBJETO_CUSTO IS NOT NULL;
)SQL";
    // An item takes its requisition's company and date when written or moved
    // to another requisition; the copies are never written apart from it.
    s += "CREATE TRIGGER ORBEX_MAT.TG_ITEM_REQUISICAO_CABECALHO_INSERT AFTER INSERT ON ITEM_REQUISICAO\nBEGIN\n" +
         refreshItems("NEW.ANO_REQUISICAO", "NEW.NUMERO_REQUISICAO", " AND rowid = NEW.rowid") + "END;\n";
    s += "CREATE TRIGGER ORBEX_MAT.TG_ITEM_REQUISICAO_CABECALHO_UPDATE AFTER UPDATE OF ANO_REQUISICAO,"
         " NUMERO_REQUISICAO, CODIGO_EMPRESA_REQUISICAO, DATA_REQUISICAO ON ITEM_REQUISICAO\nBEGIN\n" +
         refreshItems("NEW.ANO_REQUISICAO", "NEW.NUMERO_REQUISICAO", " AND rowid = NEW.rowid") + "END;\n";
    // A requisition written (after its items), moved to another company,
    // date or key, or deleted passes what it is now to the items of its old
    // and its new key.
    s += "CREATE TRIGGER ORBEX_MAT.TG_REQUISICAO_CABECALHO_INSERT AFTER INSERT ON REQUISICAO\nBEGIN\n" +
         refreshItems("NEW.ANO_REQUISICAO", "NEW.NUMERO_REQUISICAO") + "END;\n";
    s += "CREATE TRIGGER ORBEX_MAT.TG_REQUISICAO_CABECALHO_UPDATE AFTER UPDATE OF CODIGO_EMPRESA, DATA,"
         " ANO_REQUISICAO, NUMERO_REQUISICAO ON REQUISICAO\nBEGIN\n" +
         refreshItems("OLD.ANO_REQUISICAO", "OLD.NUMERO_REQUISICAO") +
         refreshItems("NEW.ANO_REQUISICAO", "NEW.NUMERO_REQUISICAO") + "END;\n";
    s += "CREATE TRIGGER ORBEX_MAT.TG_REQUISICAO_CABECALHO_DELETE AFTER DELETE ON REQUISICAO\nBEGIN\n" +
         refreshItems("OLD.ANO_REQUISICAO", "OLD.NUMERO_REQUISICAO") + "END;\n";
    return s;
}

}  // namespace

void appendQuotaFigureTables(std::vector<SchemaScript>& out) {
    static const std::string sql = script();
    out.push_back({kVersion, "ORBEX_MAT", sql.c_str()});
}

}  // namespace suite
