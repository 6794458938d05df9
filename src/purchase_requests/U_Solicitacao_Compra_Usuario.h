#pragma once
// "Solicitação de Compra Usuário": the list of purchase requests of one
// company (or of all) in a period, by situation, each row coloured by its
// situation, from which users raise, alter and delete requests through the
// detail window.
//
// The window owns the request dataset MainTable (written through
// UPD_MainTable) and the rules on its events, whichever window edits the
// row: a new row gets its defaults (MainTableAfterInsert), a row is checked
// before it is written (MainTableBeforePost) and a request takes its
// attachments with it when deleted (MainTableBeforeDelete). The detail
// window edits the current row of MainTable.
//
// Created by its opener, which releases it; creating it creates the detail
// window (F_Detalhe_Solicitacao_Compra_Usuario), releasing it releases that.
#include <QColor>
#include <QString>
#include <QVariant>

#include "framework/C_EntryGrid5.h"

class QCheckBox;
class QLabel;
class TF_Detalhe_Solicitacao_Compra_Usuario;

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace ui {
struct GridCell;
struct GridCellColors;
class DateEdit;
class DBGrid;
class DBLookupComboBox;
class LangComponent;
class Panel;
class SpeedButton;
}  // namespace ui

// The detail window of the purchase requests, while a list window exists
// (created by its FormCreate, released by its FormDestroy).
extern TF_Detalhe_Solicitacao_Compra_Usuario* F_Detalhe_Solicitacao_Compra_Usuario;

namespace solicitacao {

// The situation whose colour a list row is drawn in.
enum class CorSituacao { Normal, Aguardando, Aprovada, NaoAprovada, EmCompra, Comprada, Baixada };

// What the colouring reads of a row.
struct LinhaSituacao {
    bool baixada = false;          // DATA_BAIXA is set
    QString aprovado;              // "P", "S", "N" or empty
    QVariant numeroProcesso;       // NUMERO_PROCESSO (null when none)
    double ordemCompra = 0;        // ORDEM_COMPRA
};

// The first test that holds, in this order: written off (only while the
// "Baixadas" box is shown), not approved, approved and not in a process,
// awaiting approval, in a process (bought once a purchase order exists).
CorSituacao corDaSituacao(const LinhaSituacao& linha, bool baixadasVisivel);

}  // namespace solicitacao

class TF_Solicitacao_Compra_Usuario : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_Solicitacao_Compra_Usuario(QWidget* parent = nullptr);
    ~TF_Solicitacao_Compra_Usuario() override;

    // ---- life
    // Base creation, then the detail window.
    void FormCreate() override;
    // Base showing; the companies with the current one chosen; the last 365
    // days up to the server's date; "Baixadas" by the write-off flag; the
    // search; the caption of the commitment column by the chart of accounts.
    void FormShow() override;
    // Base destruction, then the detail window is released.
    void FormDestroy() override;

    // ---- handlers
    // Reopens MainTable with the chosen company (0 = all), the situations
    // and the whole days of the period.
    void B_LocalizaClick() override;
    // The company chosen: the list again with the other filters unchanged.
    void DBComboBoxEmpresaCloseUp();
    // New request through the detail window.
    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void cxGridPrincipalDBTVDblClick();
    void B_PrintClick() override;
    // Shows the colour legend modally.
    void b_legendaClick();

    // ---- dataset events of MainTable
    void MainTableAfterInsert();
    void MainTableBeforePost();
    void MainTableBeforeDelete();

    // ---- used by the detail window
    // Whether the material is blocked: the newest row of its blocking
    // history says "B", or, without history, the material's situation does.
    bool Material_Bloqueado(const QVariant& codigo_material);
    // The company chosen in the combo (0 = all, also before the first show).
    double empresaEscolhida() const;
    // The font colour of a situation (that of its check box).
    QColor corDe(solicitacao::CorSituacao situacao) const;

    // ---- state
    // The configuration flag Utiliza_Baixa_Solicit_Compra, read at each show.
    int utiliza_baixa = 0;

    // ---- components
    ui::Panel* PnlParametros = nullptr;
    ui::DBLookupComboBox* DBComboBoxEmpresa = nullptr;
    ui::DateEdit* edtDataInicial = nullptr;
    ui::DateEdit* edtDataFinal = nullptr;
    QCheckBox* ckbAguardandoAprovacao = nullptr;
    QCheckBox* ckbAprovadas = nullptr;
    QCheckBox* ckbNaoAprovado = nullptr;
    QCheckBox* ckbEmCompra = nullptr;
    QCheckBox* ckbCompradas = nullptr;
    QCheckBox* ckbBaixadas = nullptr;
    ui::DBGrid* cxGridPrincipalDBTV = nullptr;
    ui::SpeedButton* b_legenda = nullptr;
    QAction* Legenda1 = nullptr;
    db::Query* Q_Empresa = nullptr;
    db::DataSource* DS_Empresa = nullptr;
    db::Query* Q_Funcionario = nullptr;
    ui::LangComponent* siLang_Solicitacao_Compra_Usuario = nullptr;

private:
    static constexpr int kColunaEmpenho = 14;

    ui::GridCellColors corDaLinha(const ui::GridCell& c) const;
    // Binds every parameter of MainTable from the panel (before the first
    // show: no period, so nothing is listed).
    void atribuiParametros();
    // After a new request or an alteration: the list read again, on the
    // request just saved.
    void mostraGravada();
    void criaTraducoes();

    TF_Detalhe_Solicitacao_Compra_Usuario* detalhe_ = nullptr;
};
