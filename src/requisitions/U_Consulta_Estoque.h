#pragma once
// The stock consultation ("Consulta de Estoque") of one material: the stock
// on hand per warehouse with its storage address (Q_Almoxarifado), and the
// material's average cost, total balance, average weekly consumption,
// coverage in weeks, XYZ class, period of use, identification, family and
// group (Q_Informacoes). "&Gráfico" draws the per-warehouse stock as a pie.
//
// The opener creates the window (framework::CreateForm), puts a material
// code into NumEdit1, runs NumEdit1Exit, shows it modally and frees it
// (Free) when the modal run returns. It only reads.
#include <QStringList>

#include "framework/C_Global_Form.h"

class QGroupBox;
class QLabel;
class TNumEdit;

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace ui {
class DBGrid;
class DBText;
class LangComponent;
class SpeedButton;
}  // namespace ui

class TF_Consulta_Estoque : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Consulta_Estoque(QWidget* parent = nullptr);
    ~TF_Consulta_Estoque() override;

    // A code of 0 or less clears the name and refreshes nothing else;
    // otherwise the name, Q_Material and both lists are read again for the
    // code (empty lists for a code that is not a material) in the current
    // company (0: every company). The chart button is then enabled exactly
    // when Q_Almoxarifado has rows.
    void NumEdit1Exit();
    // F3 presses SpeedButton1.
    void NumEdit1KeyDown(int Key);
    // The material search: a chosen code goes into NumEdit1 and is read.
    void SpeedButton1Click();
    // The chart of the per-warehouse stock, modally.
    void SpeedButton2Click();
    // cobertura: the balance over the average weekly consumption, 0 when
    // nothing was consumed.
    void Q_InformacoesCalcFields(db::Query& DataSet);
    // Enables the chart button exactly when Q_Almoxarifado has rows.
    void AtualizaGrafico();

    TNumEdit* NumEdit1 = nullptr;
    ui::SpeedButton* SpeedButton1 = nullptr;
    QLabel* Label15 = nullptr;
    ui::SpeedButton* SpeedButton2 = nullptr;
    ui::DBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    db::DataSource* DSQ_Almoxarifado = nullptr;
    db::Query* Q_Almoxarifado = nullptr;
    db::DataSource* DSQ_Informacoes = nullptr;
    db::Query* Q_Informacoes = nullptr;
    db::Query* Q_Material = nullptr;
    ui::LangComponent* siLang_Consulta_Estoque = nullptr;

private:
    void criaInformacoes();
    void criaTraducoes();
};

// The window's statements.
namespace consultaestoque::sql {
// The material row (:CODIGO_MATERIAL).
inline const QStringList kMaterial{
    QStringLiteral("SELECT * FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL"),
};
// The list of the material search button.
inline const QString kPesquisaMaterial =
    QStringLiteral("SELECT CODIGO_MATERIAL \"Código\", NOME \"Material\" FROM ORBEX_MAT.MATERIAL");
// Stock on hand of a material (:Material) per stock record, in the
// warehouses of a company (:Empresa; 0: every company).
inline const QStringList kAlmoxarifado{
    QStringLiteral("Select Almoxarifado.Codigo_Almoxarifado, Almoxarifado.Nome,"),
    QStringLiteral("       ORBEX_MAT.Estoque_Atual_Almoxarifado(:Material, Almoxarifado.Codigo_Almoxarifado, "
                   "Sysdate) \"Estoque\","),
    QStringLiteral("       Material.Codigo_Unidade_Medida, ENDERECO_ALMOXARIFADO.DESCRICAO"),
    QStringLiteral("  From ORBEX_MAT.Material, ORBEX_MAT.Almoxarifado, ORBEX_MAT.Estoque"),
    QStringLiteral("       LEFT JOIN ORBEX_MAT.ENDERECO_ALMOXARIFADO ON "
                   "ENDERECO_ALMOXARIFADO.ID_ENDERECO_ALMOXARIFADO = ESTOQUE.ID_ENDERECO_ALMOXARIFADO"),
    QStringLiteral(" Where Material.Codigo_Material = :Material"),
    QStringLiteral("   And Estoque.Codigo_Material = Material.Codigo_Material"),
    QStringLiteral("   And Almoxarifado.Codigo_Almoxarifado = Estoque.Codigo_Almoxarifado"),
    QStringLiteral("   And Almoxarifado.Codigo_Empresa = DECODE(:Empresa, 0, Almoxarifado.Codigo_Empresa, :Empresa)"),
};
// The material's total stock on hand over the warehouses of a company
// (:Empresa; 0: every company) with its attributes (:material).
inline const QStringList kInformacoes{
    QStringLiteral("SELECT Estoque_Minimo, Estoque_Maximo, XYZ, Codigo_Identificacao,"),
    QStringLiteral("       sum(Estoque_Atual) Estoque_Atual, Consumo_Medio, Custo_Medio, Periodo_Utilizacao,"),
    QStringLiteral("       Codigo_Familia, Codigo_Grupo, Codigo_Material, FAMILIA, GRUPO, IDENTIFICACAO"),
    QStringLiteral("  FROM (SELECT Material.Estoque_Minimo, Material.Estoque_Maximo, Material.XYZ, "
                   "Material.Codigo_Identificacao,"),
    QStringLiteral("               ORBEX_MAT.Estoque_Atual_Almoxarifado(Estoque.Codigo_Material, "
                   "Estoque.Codigo_Almoxarifado, Sysdate) Estoque_Atual,"),
    QStringLiteral("               ORBEX_MAT.Consumo_Medio(Estoque.Codigo_Material, Sysdate) Consumo_Medio,"),
    QStringLiteral("               ORBEX_MAT.Custo_Medio(Estoque.Codigo_Material, Sysdate, almoxarifado.codigo_empresa) "
                   "Custo_Medio,"),
    QStringLiteral("               Material.Periodo_Utilizacao, Material.Codigo_Familia, Material.Codigo_Grupo, "
                   "Material.Codigo_Material,"),
    QStringLiteral("               Familia.Nome FAMILIA, Grupo.Nome GRUPO, Identificacao.Descricao IDENTIFICACAO"),
    QStringLiteral("          FROM ORBEX_MAT.Material, ORBEX_MAT.Almoxarifado, ORBEX_MAT.IDENTIFICACAO,"),
    QStringLiteral("               ORBEX_MAT.FAMILIA, ORBEX_MAT.GRUPO, orbex_mat.estoque"),
    QStringLiteral("         WHERE (Estoque.Codigo_Almoxarifado = Almoxarifado.Codigo_Almoxarifado"),
    QStringLiteral("           and Familia.Codigo_Familia = Material.Codigo_Familia"),
    QStringLiteral("           and Grupo.Codigo_Familia = Material.Codigo_Familia"),
    QStringLiteral("           and Grupo.Codigo_Grupo = Material.Codigo_Grupo"),
    QStringLiteral("           And Estoque.Codigo_Material = Material.Codigo_Material"),
    QStringLiteral("           And Almoxarifado.Codigo_Almoxarifado = Estoque.Codigo_Almoxarifado"),
    QStringLiteral("           and Identificacao.Codigo_Identificacao = Material.Codigo_Identificacao)"),
    QStringLiteral("           And Almoxarifado.Codigo_Empresa = DECODE(:Empresa, 0, Almoxarifado.Codigo_Empresa, "
                   ":Empresa)"),
    QStringLiteral("           and Material.Codigo_Material = :material)"),
    QStringLiteral("GROUP BY Estoque_Minimo, Estoque_Maximo, XYZ, Codigo_Identificacao, Consumo_Medio, Custo_Medio,"),
    QStringLiteral("         Periodo_Utilizacao, Codigo_Familia, Codigo_Grupo, Codigo_Material, FAMILIA, GRUPO, "
                   "IDENTIFICACAO"),
};
}  // namespace consultaestoque::sql
