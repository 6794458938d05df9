#pragma once
// "Detalhes Cota Consumo": the rows behind one quota figure of the approval
// window, read-only. "Não Retirado" lists what approved items of open
// requisitions still have to take; "Consumido" the requisition exits of the
// stock ledger. Both cover one cost object and material of a company from
// the first day of the quota period's first month to the last day of its
// last month, and add up to the figure shown beside them.
#include <QDate>

#include "framework/C_Global_Form.h"

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace ui {
class DBGrid;
}  // namespace ui

class TF_Requisicao_Novo_Cota_Consumo : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Requisicao_Novo_Cota_Consumo(QWidget* parent = nullptr);

    struct Filtro {
        double codigo_empresa = 0;
        int ano = 0;
        double codigo_objeto_custo = 0;
        double codigo_material = 0;
        int mes_inicial = 1;
        int mes_final = 1;
    };
    // Points the grid at Q_Consumido (true) or Q_NaoRetirado and opens it.
    void abre(bool consumido, const Filtro& filtro);

    ui::DBGrid* DBGrid1 = nullptr;
    db::Query* Q_Consumido = nullptr;
    db::Query* Q_NaoRetirado = nullptr;
    db::DataSource* DS_Detalhes = nullptr;
};
