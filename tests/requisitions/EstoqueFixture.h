#pragma once
// The requisition fixture (RequisicaoFixture.h) with stock: where each
// material is kept and what its ledger holds. Open requisition 1011 reserves
// 2 of material 100 and 3 of material 101 in warehouse 10.
//
// Material 100 "Papel A4" (identification 1 "Consumo", XYZ "X", period "M"):
//   warehouse 10 (address "Rua A - Prateleira 3"): 50 in at 10.00 (-30 days),
//     12 out (-10 days): 38 on hand, 36 available;
//   warehouse 11: 7 in (-20 days): 7 on hand and available;
//   warehouse 12: 3 in, its stock record inactive (not in the search list);
//   warehouse 20 (company 2): 15 in.
//   Consumption 12 in the last 12 weeks: 1 a week.
// Material 101 "Caneta Azul" (identification 1), never issued:
//   warehouse 10: 5.5 on hand, 2.5 available; warehouse 11: 0.4.
// Material 102 "Grampeador" (identification 1): no stock record.
#include "requisitions/RequisicaoFixture.h"

class EstoqueTest : public RequisicaoTest {
protected:
    void SetUp() override;
    // Makes a company the connection's current one.
    static void empresaCorrente(int empresa);
};
