#pragma once
// "Aprovar Requisição": the items of the requisition current in the
// requisition list, for an approver to approve one by one ("&Aprovar"),
// all at once ("Ap&rovar Todos") or to withdraw an approval ("&Não
// Aprovar"), within the consumption quotas of each cost object and
// material; the quota group shows the figures of the current item, and its
// "Não Retirado" and "Consumido" open the rows behind them. In consult mode
// nothing can be changed. The rules live in RegrasAprovacao; this window
// only shows their outcome.
//
// The opener creates it, sets `consulta`, `nome_usuario` and the list query
// (setLista), shows it modally and frees it.
#include <QString>

#include "framework/C_Global_Form.h"
#include "requisitions/RegrasAprovacao.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class TNumEdit;

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace ui {
struct GridCell;
struct GridCellColors;
class DBGrid;
class LangComponent;
class SpeedButton;
}  // namespace ui

class TF_Aprovar_Requisicao_Novo : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Aprovar_Requisicao_Novo(QWidget* parent = nullptr);
    ~TF_Aprovar_Requisicao_Novo() override;

    // ---- set by the opener
    bool consulta = false;
    QString nome_usuario;
    // The list's query, positioned on the requisition to approve.
    void setLista(db::Query* lista) { lista_ = lista; }

    // ---- computed
    int ano = 0;
    int mes = 1;
    int mes_inicial = 1;
    int mes_final = 1;

    // ---- life and handlers
    void FormShow() override;
    void FormDestroy() override;
    // Reloads the items with the chosen filter, then the button rule.
    void AtivaQuery();
    void b_aprovarClick();
    void b_nao_aprovarClick();
    void b_aprovar_todasClick();
    // Saves the approved quantity typed for the current item, unless the
    // approve button has taken it already.
    void edtQtdAprovadaExit();
    void atualiza_meses(int mes, const QString& tipo_cota);
    void Label8Click();  // "Não Retirado"
    void Label9Click();  // "Consumido"
    void Q_Item_RequisicaoAfterScroll();
    // The three buttons are enabled when not consulting and the requisition
    // is not attended.
    void regraDosBotoes();
    // The current item as the rules see it (with its quota row).
    aprovacao::ItemAprovacao itemAtual() const;
    aprovacao::ContextoAprovacao contexto() const;

    // ---- components
    QLabel* lblRequisicao = nullptr;
    QLabel* lblData = nullptr;
    QLabel* lblSolicitante = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    ui::SpeedButton* b_aprovar = nullptr;
    ui::SpeedButton* b_nao_aprovar = nullptr;
    ui::SpeedButton* b_aprovar_todas = nullptr;
    ui::DBGrid* DBGrid1 = nullptr;
    db::Query* Q_Item_Requisicao = nullptr;
    db::DataSource* DS_Item_Requisicao = nullptr;
    QLabel* lblQtdAprovada = nullptr;
    TNumEdit* edtQtdAprovada = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* lblObjetoCusto = nullptr;
    QLabel* lblCota = nullptr;
    QLabel* Label8 = nullptr;  // "Não Retirado" figure
    QLabel* Label9 = nullptr;  // "Consumido" figure
    QLabel* lblSaldo = nullptr;
    ui::LangComponent* siLang_Aprovar_Requisicao_Novo = nullptr;

protected:
    // Opens the quota detail window modally (consumido: "Consumido").
    virtual void AbreDetalhes(bool consumido);

private:
    void criaLayout();
    void criaTraducoes();
    void mostraCota();
    void depoisDaAcao();
    // Shows the current item's stored approved quantity in the field.
    void mostraQtdAprovada(double quantidade);
    // The quantity typed in the field and not taken yet, taken now: once
    // taken, neither the field's exit nor the button takes it again.
    std::optional<double> tomaQuantidadeDigitada();
    ui::GridCellColors corDaLinha(const ui::GridCell& c) const;

    db::Query* lista_ = nullptr;
    std::optional<aprovacao::Cota> cota_;
    // The approved quantity the field was last given or taken with; a
    // different value in it is typed and not taken yet.
    double qtdAprovadaMostrada_ = 0;
};
