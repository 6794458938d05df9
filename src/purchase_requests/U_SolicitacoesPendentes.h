#pragma once
// "Solicitações Pendentes": the other open purchase requests of one
// material, with the quantity each still asks for, summed in the footer.
// Read only. The detail window creates it, calls atualiza_Grid, shows it
// modally and frees it.
#include <QDate>

#include "framework/C_Consult_Form5.h"

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace ui {
class DBGrid;
class LangComponent;
}  // namespace ui

class TF_SolicitacoesPendentes : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_SolicitacoesPendentes(QWidget* parent = nullptr);
    ~TF_SolicitacoesPendentes() override;

    // Reopens the list for a material in a company and warehouse (0: all),
    // counting what was asked and written off up to the base date (its time
    // ignored); the request being edited (year, number) is left out when
    // write-off is not in use.
    void atualiza_Grid(double p_codigo_material, double p_codigo_empresa, double p_codigo_almoxarifado,
                       const QDate& p_data_base, double p_ano_solicitacao, double p_numero_solicitacao);
    // QUANTIDADE shown as "###,##0.00".
    void Q_SolicitacoesPendentesAfterOpen();

    ui::DBGrid* cxGrid1 = nullptr;
    ui::DBGrid* cxGrid1DBTableView1 = nullptr;  // the grid's view: the same control
    db::DataSource* DS_SolicitacoesPendentes = nullptr;
    db::Query* Q_SolicitacoesPendentes = nullptr;
    ui::LangComponent* siLang_SolicitacoesPendentes = nullptr;

private:
    void criaTraducoes();
};
