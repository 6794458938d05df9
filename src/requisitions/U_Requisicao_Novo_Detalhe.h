#pragma once
// The requisition detail ("Detalhe Requisição"): the header of one
// requisition, laid out for its movement type (transfer warehouses, fleet or
// industrial service order, customer, asset, integration document), with a
// lookup behind every code field, and the requisition's items.
//
// The header is the current row of the list window's Q_Requisicao (every
// header control is bound to its DSQ_Requisicao); the list window checks it
// before it is saved. The window owns the item dataset Q_Item_Requisicao.
// One instance lives as long as the list window, which shows it modally
// through NovoRegistro and AlteraRegistro.
#include <QPointer>
#include <QString>

#include "framework/C_DetailGrid2.h"
#include "requisitions/VerificaItem.h"

class QFrame;
class QLabel;
class TF_Item_Requisicao_Novo2;
class TF_Requisicao_Novo;

namespace db {
class DataSource;
class Query;
class UpdateSql;
}  // namespace db
namespace ui {
class LangComponent;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBText;
class Panel;
class SpeedButton;
}  // namespace ui

class TF_Requisicao_Novo_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    // `lista` owns the window and holds the header query.
    explicit TF_Requisicao_Novo_Detalhe(TF_Requisicao_Novo* lista);
    ~TF_Requisicao_Novo_Detalhe() override;

    // ---- life
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    // Deletes a requisition left without items, then (not attended only)
    // the base save prompt.
    void FormClose(bool& CanClose) override;
    void FormDestroy() override;

    // ---- handlers
    void B_NovoClick() override;
    void B_PrintClick();
    // Lays the header out for its movement type.
    void DBEdit2Exit();
    void DBEdtAlmoxOrigemExit();
    void DBEdit3Exit();
    void DBEdit5Exit();
    void DBEdit4Exit();
    void DBEdit6Exit();
    void edtBemExit();
    void b_movimentacaoClick();
    void b_almoxarifadoOrigemClick();
    void SpeedButton1Click();
    void b_pesquisaOrdemServicoFrotasClick();
    void b_pesquisaOrdemServicoManutencaoIndustrialClick();
    void SpeedButton6Click();
    void btnBemClick();
    void Q_Item_RequisicaoAfterOpen();
    // The defaults of a new item and the checks before an item is stored,
    // whoever posts it (the item window's save, an approval).
    void Q_Item_RequisicaoAfterInsert();
    void Q_Item_RequisicaoBeforePost();

    // ---- item actions
    void SpeedButton3Click();  // add (also Adiciona1)
    void SpeedButton4Click();  // change (also Modifica1)
    void SpeedButton5Click();  // delete (also Exclui1)
    void SpeedButton2Click();  // approve
    void b_estoqueClick();     // stock consultation (also the grid's double click)
    void DBGrid1DblClick();
    // Re-sorts the items by the clicked column (again: the other way).
    void DBGrid1TitleClick(int column);

    // ---- offered to the other requisition windows
    // Shows the employee of an employee requisition beside the date.
    void MostraFuncionario();
    // Q_Familia_Grupo on one material.
    void AtivaFamilia_Grupo(double codigo_material);
    // Whether an item of the requisition has an approved quantity.
    bool ExisteItemAprovado(int ano, int numero);
    // The requisition is attended and approved (or has an approver).
    bool requisicaoFechada() const;
    // Posts the header, stores and commits it in a transaction of its own
    // (or the one open), and puts it back in edit state.
    void gravaCabecalho();
    // What the item rules read besides the row: the item window's context
    // while one is open, else one built from this window and the list.
    requisicao::ContextoItem contextoItem();

    // ---- fields
    QString usuario;
    bool adiciona = false;
    int mes = 0;
    int ano = 0;

    TF_Requisicao_Novo* lista() const { return lista_; }
    // The item window of the action under way (null between actions).
    QPointer<TF_Item_Requisicao_Novo2> F_Item_Requisicao_Novo2;

    // ---- components
    QFrame* ToolButton1 = nullptr;  // divider before B_Print
    ui::SpeedButton* B_Print = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::DBText* DBText1 = nullptr;
    ui::DBDateEdit* DBDateEdit1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    ui::DBEdit* DBEdit1 = nullptr;
    ui::DBEdit* DBEdit2 = nullptr;
    ui::SpeedButton* b_movimentacao = nullptr;
    ui::DBText* DBText2 = nullptr;
    ui::Panel* PnlAlmoxaridadoDestino = nullptr;
    ui::DBEdit* DBEdtAlmoxOrigem = nullptr;
    ui::SpeedButton* b_almoxarifadoOrigem = nullptr;
    ui::DBText* DBTextalmoxOrigem = nullptr;
    ui::DBEdit* DBEdit3 = nullptr;
    ui::SpeedButton* SpeedButton1 = nullptr;
    ui::DBText* DBText3 = nullptr;
    ui::Panel* PnlOrdemServicoFrotas = nullptr;
    ui::DBEdit* DBEdit5 = nullptr;
    ui::SpeedButton* b_pesquisaOrdemServicoFrotas = nullptr;
    ui::DBText* DBText5 = nullptr;
    ui::Panel* PnlOrdemServicoManutencaoIndustrial = nullptr;
    ui::DBEdit* DBEdit4 = nullptr;
    ui::SpeedButton* b_pesquisaOrdemServicoManutencaoIndustrial = nullptr;
    ui::DBText* DBText6 = nullptr;
    ui::Panel* PainelCliente = nullptr;
    ui::DBEdit* DBEdit6 = nullptr;
    ui::SpeedButton* SpeedButton6 = nullptr;
    ui::DBText* DBText4 = nullptr;
    ui::Panel* pnlBem = nullptr;
    ui::DBEdit* edtBem = nullptr;
    ui::SpeedButton* btnBem = nullptr;
    ui::DBText* txtBem = nullptr;
    ui::Panel* pnlDocumentoIntegracao = nullptr;
    ui::DBEdit* edtDocumentoIntegracao = nullptr;
    ui::Panel* Panel2 = nullptr;
    ui::DBGrid* DBGrid1 = nullptr;
    ui::Panel* Panel3 = nullptr;
    ui::SpeedButton* SpeedButton3 = nullptr;  // "A&diciona"
    ui::SpeedButton* SpeedButton4 = nullptr;  // "&Modifica"
    ui::SpeedButton* SpeedButton5 = nullptr;  // "&Exclui"
    ui::SpeedButton* SpeedButton2 = nullptr;  // "&Aprovar"
    ui::SpeedButton* b_estoque = nullptr;     // "Es&toque"

    db::Query* Q_Item_Requisicao = nullptr;
    db::UpdateSql* UpdateSQL1 = nullptr;
    db::DataSource* DS_Item_Requisicao = nullptr;
    db::Query* Q_Familia_Grupo = nullptr;
    db::Query* Q_CotaConsumo = nullptr;
    db::Query* Q_Requisicao_atualiza = nullptr;
    ui::LangComponent* siLang_Requisicao_Novo_Detalhe = nullptr;

protected:
    // Prints the requisition shown over its items (TF_Imprime_Requisicao);
    // the employee line follows the list's choice of employee requisitions.
    virtual void ImprimeRequisicao();

private:
    // The current user's group right on the item's material (`coluna`:
    // "requisitar" or "autoriza_requisicao"); no row counts as none.
    bool direitoNoGrupo(const char* coluna);
    // The item's approved quantity has a whole part other than 0.
    bool itemAprovado() const;
    // A new item window for one action.
    TF_Item_Requisicao_Novo2* criaJanelaItem();
    void liberaJanelaItem();
    // Deletes the current item and commits at once.
    void excluiItem();
    int colunaOrdem_ = -1;
    bool ordemDescendente_ = false;

    // The header field a lookup fills: the value goes in, then the exit step.
    void preencheCampo(ui::DBEdit* edit, const QString& campo, const QVariant& valor,
                       void (TF_Requisicao_Novo_Detalhe::*saida)());
    // Shows or hides the grid's receipt columns ("Recebida", "Retorno").
    void mostraColunasRecepcao(bool mostrar);
    void confereAlmoxarifado(const QString& campoCodigo, const QString& campoNome);

    // Builds the controls, the grid and the translations (layout unit).
    void criaComponentes();
    void criaTraducoes();
    // Binds every header control to the list's DSQ_Requisicao once the
    // list has built it.
    void ligaCabecalho();
    // The header row: the list's Q_Requisicao (MainTable until the list
    // exists).
    db::Query* cabecalho() const;
    // A header field's value; null without a header row or such a field.
    QVariant valorCabecalho(const QString& campo) const;
    QString textoCabecalho(const QString& campo) const;
    // Stores a value in the header row when it differs from the one there,
    // putting the row in edit state first when it is browsing.
    void atribui(const QString& campo, const QVariant& valor);
    // Q_Item_Requisicao reopened for the header's year and number.
    void abreItens();
    // Removes the header of a requisition that has no items (see FormClose).
    void excluiRequisicaoSemItens();
    // Locks or unlocks the data controls (edits and their lookup buttons),
    // leaving the tool bar, the item buttons and the grid as they are: their
    // state follows the requisition's state, not the lock.
    void ativaControlesDeDados(bool ativo);

    TF_Requisicao_Novo* lista_ = nullptr;
    bool cabecalhoLigado_ = false;
    // "Esta requisição já foi atendida" is said once per showing, however
    // often the window is activated again (after each lookup dialog).
    bool avisouAtendida_ = false;
};
