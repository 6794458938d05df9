// Version 7 of the suite's tables: the lookups read most often answered from
// their index alone, without reading the row the index points at.
//
// The company sequence of the stock ledger carries its order (date, then row
// id) and the company's running balances, so the average cost and a
// company's issues at a date are one search of the index. The requisition
// list's total cost reads each requisition's items (material and quantity)
// from an index of their own, and every quota figure its quota row's type and
// quantity.
#include <vector>

#include "suite/SuiteDdlServer.h"

namespace suite {

namespace {

constexpr int kVersion = 7;

constexpr const char* kScript = R"SQL(
DROP INDEX ORBEX_MAT.IX_CONTA_CORRENTE_EMPRESA;
CREATE INDEX ORBEX_MAT.IX_CONTA_CORRENTE_EMPRESA ON CONTA_CORRENTE_ESTOQUE
    (CODIGO_MATERIAL, CODIGO_EMPRESA, DATA_SALDO, ID_CONTA_CORRENTE_ESTOQUE,
     EMPRESA_SALDO_QUANTIDADE, EMPRESA_SALDO_VALOR, EMPRESA_SAIDA_ACUMULADA);
CREATE INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_CUSTO ON ITEM_REQUISICAO
    (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL, QUANTIDADE_REQUISITADA);
CREATE INDEX ORBEX_MAT.IX_COTA_CONSUMO_PERIODO ON COTA_CONSUMO
    (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, TIPO_COTA, QUANTIDADE_COTA);
)SQL";

}  // namespace

void appendCoveringIndexes(std::vector<SchemaScript>& out) { out.push_back({kVersion, "ORBEX_MAT", kScript}); }

}  // namespace suite
