#pragma once
// The search dialog whose statement the caller writes ("Pesquisa "): the
// caller puts the SQL lines and parameters into Query, sets ResultField and
// WordSearch, and calls Open. With WordSearch the typed text reaches the
// statement only as the value of its parameter :WordSearch, shaped by the
// search mode ("Conteúdo", "Iniciado por", "Finalizado por"). A click on a
// column title sorts the list (OrdenaGridPorTitulo). One instance,
// F_PesquisaGlobal, lives from the module's load to LibExit.
#include <QVariant>
#include <QVariantList>

#include "framework/C_PesquisaBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TF_PesquisaGlobal : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // Lists the caller's statement and returns the value of column
    // ResultField (1-based) of the row chosen with OK, or a null QVariant
    // when cancelled; a confirmed Open also fills Results. Query is closed
    // afterwards. A statement that fails raises before the dialog appears.
    QVariant Open();
    // The value of column `index` (1-based) of the row chosen by the last
    // confirmed Open; null for a column the row did not have.
    QVariant GetResults(int index) const;

    // Lists the rows whose searched text matches what is typed.
    void B_PesquisaClick();

    int ResultField = 1;
    bool WordSearch = false;
    QVariantList Results;

    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QPushButton* B_Pesquisa = nullptr;
    ui::PopupMenu* PopupMenu2 = nullptr;
    QAction* Pesquisar2 = nullptr;

protected:
    void FormShow() override;
    QWidget* FocoInicial() override;
    QAbstractButton* BotaoPesquisa() const override;

private:
    // Sets :WordSearch from the typed text, upper case and trimmed, with
    // "%" where the search mode leaves the text open.
    void atribuiPalavra();
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

// Sorts the grid's query by the clicked column: the statement keeps its
// condition and gets "order by <column>" ascending, or descending when it is
// already sorted ascending by that column (so clicks alternate). When the
// rewritten statement fails, says "Erro no filtro!" and brings the previous
// statement and list back. The statement is split at the first "where" and
// "order by" words of its text, wherever they are.
void OrdenaGridPorTitulo(ui::DBGrid* grid, int column);
