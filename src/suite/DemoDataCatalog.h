#pragma once
// The demo database's own materials, warehouses and activity: the pieces
// DemoData.cpp puts together after the shared reference data.
#include <map>
#include <utility>

#include "suite/DemoDataParts.h"

namespace suite::demo {

// ---------------------------------------------------------------- materials

const std::vector<WarehouseRow>& demoWarehouses();
const std::vector<MaterialRow>& demoMaterials();
const MaterialRow& demoMaterial(int codigo);
const std::vector<StockRow>& demoStock();
// Whether the material has an active stock record in the warehouse.
bool stocked(int material, int almoxarifado);
// Whether the warehouse is open to the user (ALMOXARIFADO_USUARIO).
bool warehouseOpenTo(int almoxarifado, const QString& usuario);
const WarehouseRow& demoWarehouse(int codigo);
// Whether the material's latest blocking entry on that day says blocked.
bool blockedOn(int material, int daysAgo);

// Warehouses, addresses, materials with their units, stock records, sales
// products and the blocking history.
void writeDemoMaterials(sqlite3* db, const Calendar& cal);

// ---------------------------------------------------------------- activity

using StockKey = std::pair<int, int>;  // material, warehouse

struct DemoActivity {
    std::vector<RequisitionRow> requisitions;  // in number order
    std::vector<MovementRow> ledger;           // in date order
    std::map<StockKey, double> balance;        // stock on hand at the end
};

// Requisitions of the last year in every state, numbered by date, with the
// stock ledger their withdrawals, the purchases and the opening inventory make.
DemoActivity buildDemoActivity(const Calendar& cal);
// Runs the ledger over the attended items of `a` (numbers already given):
// opening inventory, purchases whenever an issue would leave a stock below its
// minimum, issues and transfers at the moving average cost.
void simulateLedger(const Calendar& cal, DemoActivity& a);

// Consumption quotas of the materials under quota control, per company, year
// and cost object, sized from what the requisitions asked (one kept tight
// and one left out on purpose).
void writeQuotas(sqlite3* db, const Calendar& cal, const DemoActivity& a);

// Purchase orders with quantities still to arrive, purchase requests in all
// six situations and attachments. Returns how many requests and attachments
// it numbered (their sequences move past them).
struct PurchaseCounts {
    int requests = 0;
    int attachments = 0;
};
PurchaseCounts writePurchases(sqlite3* db, const Calendar& cal);

}  // namespace suite::demo
