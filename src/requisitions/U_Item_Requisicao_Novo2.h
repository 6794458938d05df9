#pragma once
// The requisition item ("Itens da Requisição"): one item of a requisition,
// its material, employee, warehouse, asset, quantity and unit, cost object
// and commitment (or accounting account). While the user types it shows the
// material's stock position in the warehouse and, for quota-controlled
// materials, the month's quota of the cost object, and it presets what it
// can (warehouse, unit, group commitment, cost objects, average cost).
//
// The window edits the current row of the detail window's Q_Item_Requisicao
// (every item control is bound to its DS_Item_Requisicao). The detail window
// creates one per item action and releases it afterwards. The item rules
// (defaults, the checks of the save, the warehouse and accounting rules)
// live in VerificaItem; this window fills their context (contexto()) and
// keeps its controls in step with them.
#include <QString>
#include <QVariant>

#include "framework/C_DetailGrid2.h"
#include "requisitions/VerificaItem.h"

class QGroupBox;
class QLabel;
class TF_Requisicao_Novo;
class TF_Requisicao_Novo_Detalhe;
class TNumEdit;

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace ui {
class LangComponent;
class DBEdit;
class DBText;
class Panel;
class SpeedButton;
}  // namespace ui

class TF_Item_Requisicao_Novo2 : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Item_Requisicao_Novo2(TF_Requisicao_Novo_Detalhe* detalhe);
    ~TF_Item_Requisicao_Novo2() override;

    // ---- life
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose(bool& CanClose) override;

    // ---- handlers
    void B_GravaClick() override;
    void B_NovoClick() override;
    // The base save; reached from the close prompt ("Dados alterados"), it
    // first runs the checks of the save button, so no way of saving skips
    // them.
    void Grava() override;
    // The save button's steps and the save, without closing.
    void B_GravaClickSemFechar();
    void Edit1Enter();
    void Edit1Exit();
    void b_FuncionarioClick();
    void DBEdit1Exit();
    void b_materialClick();
    void DBEdit2Exit(QWidget* sender);
    void DBEdit11Exit();
    void b_unidadeClick();
    void DBEdit3Exit();
    void b_objeto_custoClick();
    void edtBemExit();
    void b_equipamentoClick();
    void DBEdit4Exit();
    void b_almoxarifadoClick();
    void DBEdit5Exit();
    void SpeedButton1Click();

    // ---- warehouse and accounting rules, with their messages and controls
    // The item's default warehouse when none was carried over.
    void verificaAlmoxarifado(double Material, double Empresa);
    // The warehouse's name, or empty after saying why it is refused.
    QString ValidaAlmoxarifado(const QVariant& codigo_almoxarifado, double codigo_empresa,
                               const QVariant& codigo_material);
    // Loads the account of a commitment and sets the cost object and its
    // controls from it.
    requisicao::ContaContabil verifica_conta_contabil(const QVariant& codigo_empenho);
    // The commitment or account check of the save.
    void ValidaContaContabil();

    // ---- own operations
    void AtualizaFuncionario();
    // Stops the save of a new item of a material bought through the purchase
    // process when the warehouse cannot cover it.
    void Solicita_Compra();
    void AtualizaEndereco();
    void AtualizaCustoMedio();

    // What the item rules read besides the row.
    requisicao::ContextoItem contexto();
    // The quantity and its unit may be typed (or not) together: a new unit
    // changes the requested quantity as much as a new quantity does.
    void liberaQuantidade(bool livre);

    // ---- fields
    int mes = 0;
    int ano = 0;
    double controla_cota_consumo = 0;
    int plano_contas_unificado = 0;
    bool setouAlmoxarifado = false;
    QVariant codigoAlmoxarifado;
    QVariant codigoAlmoxarifadoAnt;
    double familia = 0;
    double grupo = 0;
    // The account last loaded by verifica_conta_contabil.
    requisicao::ContaContabil contaContabil;

    // ---- components
    QGroupBox* GroupBox1 = nullptr;
    ui::DBText* DBText8 = nullptr;
    ui::DBText* DBText9 = nullptr;
    ui::DBText* DBText10 = nullptr;
    ui::Panel* Panel1 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    ui::DBText* DBText11 = nullptr;
    ui::DBText* DBText12 = nullptr;
    ui::DBText* DBText13 = nullptr;
    ui::DBText* DBText14 = nullptr;
    ui::Panel* Panel2 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label21 = nullptr;
    ui::Panel* Panel3 = nullptr;
    ui::Panel* pnlTop = nullptr;
    QLabel* Label7 = nullptr;
    TNumEdit* Edit1 = nullptr;
    ui::SpeedButton* b_Funcionario = nullptr;
    QLabel* Label6 = nullptr;
    ui::DBEdit* DBEdit1 = nullptr;
    ui::SpeedButton* b_material = nullptr;
    ui::DBText* DBText1 = nullptr;
    ui::DBEdit* DBEdit4 = nullptr;
    ui::SpeedButton* b_almoxarifado = nullptr;
    ui::DBText* DBText3 = nullptr;
    ui::DBText* DBText15 = nullptr;
    ui::Panel* pnlEquipamento = nullptr;
    ui::DBEdit* edtBem = nullptr;
    ui::SpeedButton* b_equipamento = nullptr;
    ui::DBText* DBText7 = nullptr;
    ui::Panel* Panel4 = nullptr;
    ui::DBEdit* DBEdit2 = nullptr;
    ui::DBEdit* DBEdit11 = nullptr;
    ui::SpeedButton* b_unidade = nullptr;
    ui::DBText* DBText4 = nullptr;
    ui::DBText* DBText5 = nullptr;
    ui::DBEdit* DBEdit3 = nullptr;
    ui::SpeedButton* b_objeto_custo = nullptr;
    ui::DBText* DBText2 = nullptr;
    QLabel* Label8 = nullptr;
    ui::DBEdit* DBEdit5 = nullptr;
    ui::SpeedButton* SpeedButton1 = nullptr;
    ui::DBText* DBText6 = nullptr;
    ui::DBText* DBText16 = nullptr;
    ui::DBText* DBText17 = nullptr;
    ui::DBText* DBText18 = nullptr;

    db::Query* Q_PosicaoEstoque = nullptr;
    db::DataSource* DS_PosicaoEstoque = nullptr;
    db::Query* Q_CotaConsumo = nullptr;
    db::DataSource* DS_CotaConsumo = nullptr;
    db::Query* Q_CustoMedio = nullptr;
    db::Query* Q_Verifica = nullptr;
    db::Query* Q_ObjCusto = nullptr;
    db::Query* Q_INFORMAR_EQUIPAMENTO = nullptr;
    db::Query* Q_Solicitante = nullptr;
    ui::LangComponent* siLang_Item_Requisicao_Novo2 = nullptr;

    TF_Requisicao_Novo_Detalhe* detalhe() const { return detalhe_; }

private:
    // Builds the controls and the translations (layout unit).
    void criaComponentes();
    void criaTraducoes();

    TF_Requisicao_Novo* lista() const;
    db::Query* item() const;
    db::Query* cabecalho() const;
    QVariant valorItem(const QString& campo) const;
    QString textoItem(const QString& campo) const;
    QVariant valorCabecalho(const QString& campo) const;
    QString textoCabecalho(const QString& campo) const;
    // Stores a value in the item row, putting it in edit state when browsing.
    void atribui(const QString& campo, const QVariant& valor);
    bool inserindo() const;
    bool editando() const;
    // The company current in the list window's Q_Empresa.
    double empresa() const;
    bool permiteAlterarRequisicao() const;

    // The current user's employee fixes Edit1 when the header names another.
    void funcionarioPadrao();
    // The stock panel and the quota panel for the item's keys.
    void mostraPosicaoEstoque();
    void mostraCotaConsumo();
    // A new item's warehouse may be chosen (not in a transfer).
    void liberaAlmoxarifado(bool livre);
    // A transfer: the detail window shows its destination warehouse.
    bool transferencia() const;
    // FirstTabField: the employee when it may change, else the material
    // when it may, else the cost object.
    void escolhePrimeiroCampo();
    void abreCotaConsumo();
    // "Descrição Objeto Custo" for the item's cost object.
    void descreveObjetoCusto();
    // The asset's cost object into the item, then the cost object exit.
    void objetoCustoDoBem();
    // The purchase request offer once the user accepted it: opens the
    // request the module registered for the missing quantity.
    void ofereceSolicitacaoCompra(double quantidade);
    // Empties the material (and the warehouse when it may change) after a
    // refused lookup.
    void limpaMaterial();
    // The locks the row's rules set (existing item, fixed employee, group
    // commitment, the account's cost object), applied again after the
    // window unlocked its controls.
    void aplicaTravas();
    void travaObjetoCusto();
    // The new row as the window presented it (its defaults and presets);
    // while it is unchanged and no typed text waits in the focused edit, the
    // user has entered nothing and closing asks nothing.
    void marcaApresentado();
    bool novoIntocado() const;

    // Set while the save button or save-and-new has run its own steps.
    bool passosDoBotao_ = false;
    bool funcionarioFixo_ = false;
    bool empenhoFixo_ = false;
    bool objetoCustoTravado_ = false;
    // The material whose default unit the new item holds.
    QVariant materialDaUnidade_;
    QVariantList apresentado_;
    // The quota panel's title before month and year, in the language shown.
    QString prefixoCota_ = QStringLiteral("Cota Consumo");
    TF_Requisicao_Novo_Detalhe* detalhe_ = nullptr;
};
