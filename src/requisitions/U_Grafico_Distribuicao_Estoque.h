#pragma once
// The stock distribution chart ("Gráfico de Distribuição do Estoque"): a pie
// titled "Estoque" of warehouse name against quantity, taken from the rows
// of the stock consultation's Q_Almoxarifado when the window is created.
// "&Sair" (and Esc) closes it; "&Imprime" prints the chart on a lying (landscape) page
// through the report layer's print preview. Opened modally by the
// consultation and freed when it closes.
#include "framework/C_Global_Form.h"

class QAction;
class QChart;
class QChartView;
class QPieSeries;

namespace db {
class Query;
}
namespace report {
class Report;
}
namespace ui {
class LangComponent;
class PopupMenu;
class SpeedButton;
}  // namespace ui

class TF_Grafico_Distribuicao_Estoque : public TF_Global_Form {
    Q_OBJECT
public:
    // `almoxarifados`: the consultation's open list (NOME, Estoque); its
    // current row does not move.
    explicit TF_Grafico_Distribuicao_Estoque(db::Query* almoxarifados, QWidget* parent = nullptr);
    ~TF_Grafico_Distribuicao_Estoque() override;

    // Closes the window.
    void Toolbutton1Click();
    // Prints the chart in landscape.
    void ToolButton3Click();

    // The page ToolButton3Click prints: the chart drawn on one lying A4
    // page. The caller owns it.
    report::Report* RelatorioDoGrafico();

    ui::SpeedButton* Toolbutton1 = nullptr;
    ui::SpeedButton* ToolButton3 = nullptr;
    QChartView* DBChart1 = nullptr;
    QPieSeries* Series1 = nullptr;
    ui::PopupMenu* PopupMenu1 = nullptr;
    QAction* Sair1 = nullptr;  // Esc: clicks Toolbutton1
    ui::LangComponent* siLang_Grafico_Distribuicao_Estoque = nullptr;

private:
    void carregaSerie(db::Query* almoxarifados);
};
