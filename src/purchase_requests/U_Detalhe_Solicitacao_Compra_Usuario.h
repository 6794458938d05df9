#pragma once
// The purchase request detail ("Detalhe Solicitação de Compra"): one
// purchase request, the current row of the list window's MainTable (every
// data control is bound to the list's DS_MainTable). Each code field is
// checked as the user leaves it and filled through the shared search
// dialog; the window shows the material's stock, consumption, pending
// quantities and last purchase price, the accounting classification box
// (commitment or account, cost object) and the request's attachments.
//
// The checks and defaults themselves are functions over the row and a
// context (VerificaSolicitacao, ClassificacaoSolicitacao); the window reads
// the values they need, runs them and shows their results. The list window
// runs the save checks with contextoVerificacao().
//
// One instance lives as long as the list window; it is shown modally by the
// list's new / alter operations and by CriaSolicitacao.
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "framework/C_DetailGrid2.h"

class QGroupBox;
class QLabel;
class QTabWidget;
class QWidget;
class AnexosSolicitacaoCompra;
class TF_Solicitacao_Compra_Usuario;

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace ui {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBRadioGroup;
class DBText;
class LangComponent;
class Panel;
class SpeedButton;
}  // namespace ui
namespace solicitacao {
struct ContextoClassificacao;
struct ContextoSolicitacao;
}  // namespace solicitacao

class TF_Detalhe_Solicitacao_Compra_Usuario : public TF_DetailGrid2 {
    Q_OBJECT
public:
    // `lista` owns the window and holds MainTable, DS_MainTable, Q_Empresa
    // and Material_Bloqueado.
    explicit TF_Detalhe_Solicitacao_Compra_Usuario(TF_Solicitacao_Compra_Usuario* lista);
    ~TF_Detalhe_Solicitacao_Compra_Usuario() override;

    // Opens a new request prefilled from a requisition item on MTable and
    // shows the window modally; returns when the window closes, saved or not.
    void CriaSolicitacao(db::Query* MTable, double CodigoMaterial, double Quantidade,
                         double CodigoObjetoCusto, double CodigoSolicitante);

    // ---- life
    // Inserts a row; a request being raised by CriaSolicitacao is filled
    // from the requisition item.
    void Novo() override;
    // The base's save; a refused save leaves the cost-object field as it
    // was before (the row itself is given back by the save's checks).
    void Grava() override;
    void FormCreate() override;
    void FormShow() override;
    // The base's close; then an attachment row still in edit is posted.
    void FormClose(bool& CanClose) override;

    // ---- handlers
    // Saves, inserts the next request, shows it again on the first page.
    void B_NovoClick() override;
    void AdrockDBRadioGroup1Click();
    void DBEdit1Exit();    // company
    void DBEdit13Exit();   // warehouse
    void DBEdit2Exit();    // material
    void DBEdit11Exit();   // requester
    void edtOrdemServicoExit();
    void DBEdit14Exit();   // commitment / account
    void DBEdit12Exit();   // cost object
    void b_EmpresaClick();
    void B_AlmoxarifadoClick();
    void SpeedButton6Click();  // material search
    void b_usuarioClick();
    void btnOrdemServicoClick();
    void SpeedButton5Click();  // commitment / account search
    void SpeedButton4Click();  // cost object search
    void B_SolicitacoesPendentesClick();

    // ---- offered to the list window and the rules
    // Enables the commitment field, its button and label when the user's
    // employee record allows changing the commitment.
    void VerificaPermissaoEmpenho();
    // Applies the cost-object rules of an account to the row and locks or
    // unlocks the cost-object field accordingly.
    void verifica_conta_contabil(const QVariant& codigo_empenho);
    // The nine material figures for a material (0 or less: all zero).
    void MostraIndicadores(double codigo_material);
    // What the save checks read from this window.
    solicitacao::ContextoSolicitacao contextoVerificacao();

    // The window's height with the classification box shown.
    static constexpr int kAltura = 660;

    // ---- fields
    int plano_contas_unificado = 0;
    int Utiliza_Baixa_Solicit_Compra = 0;

    TF_Solicitacao_Compra_Usuario* lista() const { return lista_; }

    // ---- components
    ui::Panel* Panel1 = nullptr;
    ui::DBRadioGroup* AdrockDBRadioGroup1 = nullptr;
    ui::DBEdit* DBEdit1 = nullptr;
    ui::SpeedButton* b_Empresa = nullptr;
    ui::DBText* DBTxtEmpresa = nullptr;
    ui::DBEdit* DBEdit8 = nullptr;
    ui::DBEdit* DBEdit7 = nullptr;
    ui::DBDateEdit* AdrockDBDateTimeEdit1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;   // "Geral"
    QWidget* TabSheet2 = nullptr;   // "Anexos"
    ui::DBEdit* DBEdit13 = nullptr;
    ui::SpeedButton* B_Almoxarifado = nullptr;
    ui::DBText* DBTxtAlmoxarifado = nullptr;
    ui::DBEdit* DBEdit2 = nullptr;
    ui::SpeedButton* SpeedButton6 = nullptr;
    ui::DBText* DBTxtMaterial = nullptr;
    ui::DBText* DBText2 = nullptr;  // family
    ui::DBText* DBText3 = nullptr;  // group
    ui::DBMemo* DBMemo1 = nullptr;
    ui::DBEdit* DBEdit5 = nullptr;
    ui::DBEdit* DBEdit3 = nullptr;
    ui::DBText* DBTxtQuantidade = nullptr;
    ui::DBDateEdit* AdrockDBDateTimeEdit2 = nullptr;
    ui::DBEdit* DBEdit11 = nullptr;
    ui::SpeedButton* b_usuario = nullptr;
    ui::DBText* DBTxtSolicitante = nullptr;
    ui::DBEdit* edtOrdemServico = nullptr;
    ui::SpeedButton* btnOrdemServico = nullptr;
    QLabel* txtOrdemServico = nullptr;
    ui::DBMemo* DBMemo2 = nullptr;
    ui::DBCheckBox* DBCheckBox1 = nullptr;
    // classification box
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label15 = nullptr;
    ui::DBEdit* DBEdit14 = nullptr;
    ui::SpeedButton* SpeedButton5 = nullptr;
    ui::DBText* DBText1 = nullptr;
    ui::DBEdit* DBEdit12 = nullptr;
    ui::SpeedButton* SpeedButton4 = nullptr;
    ui::DBText* DBText4 = nullptr;
    // figures
    QGroupBox* GrupoEstoque = nullptr;
    QLabel* stEstoqueInicial = nullptr;
    QLabel* stEstoqueMinimo = nullptr;
    QLabel* stEstoqueMaximo = nullptr;
    QGroupBox* GrupoConsumo = nullptr;
    QLabel* stConsumoAtual = nullptr;
    QLabel* stConsumoAnterior = nullptr;
    QLabel* stConsumoTrimestral = nullptr;
    QGroupBox* GrupoPendentes = nullptr;
    QLabel* stSolicitacoesPendentes = nullptr;
    ui::SpeedButton* B_SolicitacoesPendentes = nullptr;
    QLabel* stOrdensPendentes = nullptr;
    QLabel* stPrecoUltimaCompra = nullptr;
    AnexosSolicitacaoCompra* Anexos = nullptr;

    db::Query* Q_Pesquisa_Material = nullptr;
    ui::LangComponent* siLang_Detalhe_Solicitacao_Compra_Usuario = nullptr;

private:
    void criaComponentes();
    void criaTraducoes();
    void ligaCampos();
    // The request row (MainTable); null before a row is handed over.
    db::Query* linha() const;
    QVariant valor(const QString& campo) const;
    // Stores a value, putting the row in edit state first when browsing.
    void atribui(const QString& campo, const QVariant& valor);
    bool novaSolicitacao() const;
    // Shows or hides the classification box and sets the height.
    void ajustaClassificacao();
    // A search through F_PesquisaGlobal5; a chosen value goes into the
    // field and its exit handling runs.
    void pesquisa(ui::DBEdit* edit, const QString& campo, const QString& sql, const QVariantMap& parametros,
                  int colunaPadrao, void (TF_Detalhe_Solicitacao_Compra_Usuario::*saida)());
    // Q_Pesquisa_Material reopened for a material; its names and unit go
    // into the row.
    void copiaMaterial(const QVariant& material);
    // Locks (read-only, search disabled) or frees the cost-object field.
    void travaObjetoCusto(bool travado);
    // "Empenho", or "Conta Contábil" under the unified chart, in a language
    // (0: the one shown).
    QString rotuloEmpenho(int language = 0) const;
    // What the classification rules read from the window.
    solicitacao::ContextoClassificacao contextoClassificacao();

    // The requisition item a request is being raised from (CriaSolicitacao),
    // until the row is inserted.
    struct Criada {
        double material = 0;
        double quantidade = 0;
        double objetoCusto = 0;
        double solicitante = 0;
    };
    std::optional<Criada> criada_;

    TF_Solicitacao_Compra_Usuario* lista_ = nullptr;
    bool ligado_ = false;
    // Whether travaObjetoCusto last locked the cost-object field.
    bool objetoCustoTravado_ = false;
    // The material the request had when shown, or that the material exit
    // last accepted: leaving the field without changing it keeps the
    // forecast date.
    QVariant materialConferido_;
};
