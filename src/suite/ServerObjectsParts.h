#pragma once
// The suite's business objects, by area, appended to the catalogue beside the
// session's own objects (ServerObjectsCore.h).
#include <vector>

#include "suite/ServerObjects.h"

namespace suite {

// Rights, permitted companies, error messages, accounting inconsistencies,
// accounts and equipment (ORBEX, ORBEX_FIS, ORBEX_FRO).
void appendSessionServerObjects(std::vector<ServerObject>& out);
// Stock on hand, available stock, units, average cost and consumption (ORBEX_MAT).
void appendStockServerObjects(std::vector<ServerObject>& out);
// Consumption quotas (ORBEX_MAT.PKG_COTA_CONSUMO).
void appendQuotaServerObjects(std::vector<ServerObject>& out);
// Purchase orders and purchase requests (ORBEX_MAT.PKG_ORDEM_COMPRA, PKG_SOLICITACAO_COMPRA).
void appendPurchaseServerObjects(std::vector<ServerObject>& out);

}  // namespace suite
