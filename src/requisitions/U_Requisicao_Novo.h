#pragma once
// The requisition maintenance ("Manutenção de Requisições"): the list of one
// company's requisitions in a period, by situation, kind and movement type,
// from which users create, alter and delete requisitions through the detail
// window, approve or consult their items, filter and print the list.
//
// Every header is checked here before it is saved (Q_RequisicaoBeforePost),
// whichever window posts it: the detail window edits the current row of
// Q_Requisicao through DSQ_Requisicao.
#include <QList>
#include <QPair>
#include <QString>

#include "framework/C_EntryGrid2.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class TF_Login_Confirmacao;
class TF_Requisicao_Novo_Detalhe;

namespace db {
class DataSource;
class Query;
class UpdateSql;
}  // namespace db
namespace ui {
struct GridCell;
struct GridCellColors;
class DateEdit;
class DBGrid;
class DBLookupComboBox;
class LangComponent;
class SpeedButton;
}  // namespace ui

class TF_Requisicao_Novo : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Requisicao_Novo(QWidget* parent = nullptr);
    ~TF_Requisicao_Novo() override;

    // ---- life
    // Base creation; the detail window; MainTable; the first opening of
    // Q_Requisicao; Q_Funcionario; the window user.
    void FormCreate() override;
    // Base showing; then, while executa_show is set, the period, company,
    // situation boxes, kind options, list, approve button and the
    // cancellation columns.
    void FormShow() override;
    // Closes Q_Requisicao and Q_Username.
    void FormClose();
    // Base destruction, then the detail window is released.
    void FormDestroy() override;

    // ---- handlers
    // Reloads the list from the template of the chosen kind with every filter.
    void localiza();
    void CheckNAtendidasClick();
    // New requisition through the detail window.
    void B_NovoClick();
    // Alter (also the grid's double click while B_Altera is enabled).
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_FiltroClick() override;
    void B_PrintClick() override;
    void sbAprovarClick();
    void sbConsultarClick();
    // Opens the purchase request list (the opener the module registered).
    void sbSolicitacoesCompraClick();
    void b_tipoClick();
    void edtTipoMovimentacaoExit();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();

    // ---- dataset events of Q_Requisicao
    void Q_RequisicaoAfterInsert();
    void Q_RequisicaoBeforePost();
    void Q_RequisicaoBeforeDelete();
    void Q_RequisicaoAfterScroll();
    void Q_RequisicaoAfterEdit();
    void Q_RequisicaoAfterOpen();

    // ---- used by the detail and item windows
    // The user's PERMITE_ALTERAR_REQUISICAO is 1 and the current row's
    // ATENDIDA is "Sim".
    bool permiteAlterarRequisicao();
    // The user's PERMITE_ALTERAR_REQUISICAO (null as 0) is 1.
    bool permiteAlterarRequisicaoContabil();
    // The user's EXCLUIR_REQUISICAO from Q_Funcionario; 0 without a row.
    int excluir_requisicao() const;
    // The window user (read once at creation with "select user from dual").
    const QString& usuario() const { return usuario_; }
    // Whether the list shows employee requisitions ("Funcionários" visible
    // and checked).
    bool listaFuncionarios() const;
    // The company chosen in Combo_Empresa (0 without one).
    double empresaEscolhida() const;

    // ---- state
    bool executa_show = true;

    // ---- components
    ui::DBGrid* DBGrid1 = nullptr;
    db::Query* Q_Requisicao = nullptr;
    db::UpdateSql* UpdateSQL1 = nullptr;
    db::DataSource* DSQ_Requisicao = nullptr;
    db::Query* Q_Requisicoes_Materiais = nullptr;
    db::Query* Q_Requisicoes_Funcionarios = nullptr;
    db::Query* Q_Empresa = nullptr;
    db::DataSource* DS_Empresa = nullptr;
    db::Query* Q_Funcionario = nullptr;
    db::Query* Q_Username = nullptr;
    ui::DBLookupComboBox* Combo_Empresa = nullptr;
    QRadioButton* rbReqMat = nullptr;
    QRadioButton* rbReqMatFunc = nullptr;
    QCheckBox* CheckNAtendidas = nullptr;
    QCheckBox* CheckAtendidas = nullptr;
    QCheckBox* CheckCanceladas = nullptr;
    QCheckBox* CheckExpiradas = nullptr;
    ui::DateEdit* DataInicialEd = nullptr;
    ui::DateEdit* DataFinalEd = nullptr;
    QLineEdit* edtTipoMovimentacao = nullptr;
    ui::SpeedButton* b_tipo = nullptr;
    QLabel* lbltipomov = nullptr;
    ui::SpeedButton* B_Pesquisa = nullptr;
    ui::SpeedButton* sbConsultar = nullptr;
    ui::SpeedButton* sbAprovar = nullptr;
    // "Solicitações": the purchase request list (also Ctrl+M, menu item
    // SolicitacoesCompra1); shown only when the module registered its opener.
    ui::SpeedButton* sbSolicitacoesCompra = nullptr;
    QAction* SolicitacoesCompra1 = nullptr;
    ui::LangComponent* siLang_Requisicao_Novo = nullptr;

    TF_Requisicao_Novo_Detalhe* F_Requisicao_Novo_Detalhe = nullptr;

protected:
    // Where the approval window opens (sbAprovarClick after its checks,
    // sbConsultarClick at once); `consulta` true only consults.
    virtual void AbreAprovacao(bool consulta, const QString& nome_usuario);
    // Runs FormClose, then lets the window close.
    void closeEvent(QCloseEvent* e) override;

private:
    // Grid columns whose visibility depends on the list.
    static constexpr int kColunaFuncionario = 6;
    static constexpr int kColunaCancelamento = 12;
    static constexpr int kColunaExpiracao = 13;

    // Text colour of a list row: white on the selected row of the focused
    // grid, black for material requisitions, red for employee ones.
    ui::GridCellColors corDaLinha(const ui::GridCell& c) const;
    // Whether the window user created the requisition or is the creator's
    // direct superior (no message).
    bool usuarioOuSuperiorDe(const QString& solicitante);
    // Whether the database holds the current requisition as attended
    // ("Sim" in the list: attended and, for material requisitions, not
    // cancelled), whatever the list read earlier.
    bool atendidaGravada();
    // Deletes the current row: the cached delete is applied and committed in
    // one transaction; on failure nothing is deleted and the row is back.
    void excluiLinhaAtual();
    // Puts the list back on the requisition with this year and number.
    void reabreEm(double ano, double numero);

    // Delete and alter buttons for the current row.
    void regrasDosBotoes();
    // Binds the filters to the current statement and opens it.
    void atribuiFiltrosEAbre(int atendida);
    // The user confirmation when "UTILIZA_REQUISICAO" is 1; true when no
    // confirmation is needed or a user was confirmed.
    bool confirmaUsuario();
    // The requisition belongs to the window user or a subordinate; otherwise
    // the information message is shown and false returned.
    bool pertenceAoUsuarioOuSubordinado();
    // Shows "Canceladas", "Expiradas" and grid columns 12 and 13 by the
    // chosen company's automatic cancellation.
    void mostraCancelamento();

    QString usuario_;
    // Year and number of every header inserted during the current "Novo",
    // in order, so the list can return to the last one stored.
    QList<QPair<double, double>> novos_;
};
