#pragma once
// The search dialog that wraps a caller's statement ("Pesquisa "): the
// caller passes the statement to Open, the user narrows the list with a
// word search on a chosen column (B_Pesquisa, Enter in the search panel)
// and sorts it by clicking column titles, and OK returns one column of the
// row under the cursor. One instance, F_PesquisaGlobal2, lives from the
// module's load to LibExit; the material search derives from it.
#include <QVariant>
#include <QVariantMap>

#include "framework/C_PesquisaPorColuna.h"

class QPushButton;

// How a search dialog shows its list: the list alone, or with the word search.
enum pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaGlobal2 : public TF_PesquisaPorColuna {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // Lists `SQL` and returns the value of the 1-based column `ResultField`
    // of the row chosen with OK, or a null QVariant when cancelled.
    // `DefaultField` and `DefaultOperator` are the 1-based entries of the
    // column and operator lists selected at first. A statement that fails
    // raises before the dialog appears.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    // The same for a statement with named parameters: each gets its value
    // from `Parametros` (by name), so what the caller knows (a company, a
    // material) reaches the statement as a bound value, never as text.
    QVariant Open(const QString& SQL, const QVariantMap& Parametros, int ResultField, int DefaultField,
                  int DefaultOperator, pgStyle Style);

    // The word search: narrows the list to the rows whose chosen column
    // matches the typed text.
    void B_PesquisaClick();

    QPushButton* B_Pesquisa = nullptr;
    ui::PopupMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

protected:
    QWidget* FocoInicial() override;
    QAbstractButton* BotaoPesquisa() const override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
