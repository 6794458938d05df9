#pragma once
// The multi-select search dialog ("Pesquisa "): the word search of
// TF_PesquisaGlobal5 on a grid of ten bindable columns (a check box column
// for the selection field SEL and nine text columns), optionally restricted
// to active or inactive records, returning the chosen values as texts.
// The caller fills parametrosPesquisa before each Open; the parameters go
// back to their defaults after every Open, whatever its outcome. One
// instance, F_PesquisaGlobal5Report, is owned by the module's application
// object.
#include <QStringList>
#include <optional>

#include "framework/C_PesquisaGlobal5.h"

class QCheckBox;

namespace db {
class UpdateSql;
}

struct TParametrosPesquisa {
    QString Sql;                  // the caller's statement
    int ResultField = 1;          // 1-based among the caller's columns, SEL not counted
    int DefaultField = 2;         // entry of the column list selected at first
    int DefaultOperator = 3;      // entry of the operator list selected at first
    QString nomeCampoAtivo;       // column of the active flag (1 active, 0 inactive); empty: none
    pgStyle Style = pgWordSearch; // kept for callers; the dialog always searches by word
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    // Columns of the grid that fields can be bound to: the check box column
    // and the nine text columns.
    static constexpr int kColunasVinculaveis = 10;

    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    // Clears F_PesquisaGlobal5Report when it is this dialog, however the
    // dialog goes (the application object frees it at unload).
    ~TF_PesquisaGlobal5Report() override;

    // Lists parametrosPesquisa.Sql and returns the chosen values as texts:
    // with multiple selection the ticked rows in row order (the only row when
    // the list has one), otherwise the current row. None when the user
    // cancels, when the statement has more fields than the grid can show
    // (after saying so), or when the database refuses a step (silently);
    // any other failure propagates.
    std::optional<QStringList> Open();

    // The search; refuses (with a message) to run with both situations unchecked.
    void B_LocalizaClick() override;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    // With multiple selection the row is ticked, then the dialog confirms.
    void DBGrid1DblClick() override;

    TParametrosPesquisa parametrosPesquisa;

    ui::DBGrid* cxGrid1 = nullptr;  // the inherited grid, in this dialog's name
    db::UpdateSql* UPD_Query = nullptr;
    ui::Panel* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    ui::Panel* pnlMultiplasSelecao = nullptr;
    ui::SpeedButton* b_SelecionarTodos = nullptr;
    ui::SpeedButton* b_DesmarcarTodos = nullptr;
    ui::SpeedButton* b_InverterSelecao = nullptr;

protected:
    void FormShow() override;
    // The ticks live only in the listed rows; sorting by reopening the
    // statement would drop them, so a title click does not sort here.
    void OrdenaPorTitulo(int) override {}

private:
    std::optional<QStringList> abre();
    QStringList instrucaoBase() const;
    void vinculaColunas(bool multipla);
    QStringList valoresEscolhidos(bool multipla) const;
    template <typename Fn>
    void marcaTodos(Fn novoValor);

    QString campoAtivo_;     // the active flag of the current Open
    bool filtraAtivo_ = false;
    bool ajustaColunas_ = false;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
