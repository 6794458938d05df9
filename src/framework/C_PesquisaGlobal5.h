#pragma once
// The search dialog in the grid-suite look ("Pesquisa "): as
// TF_PesquisaGlobal2, with the search command on the tool bar (B_Localiza,
// enabled once something is typed), an optional sort column, a word search
// that confirms at once when it finds a single row, and ROWID columns kept
// out of sight (hidden in the grid, left out of the column list) while their
// values stay in the rows. One instance, F_PesquisaGlobal5, lives from the
// module's load to LibExit.
#include <QVariant>
#include <QVariantMap>

#include "framework/C_PesquisaGlobal2.h"

class TF_PesquisaGlobal5 : public TF_PesquisaPorColuna {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // As TF_PesquisaGlobal2::Open (the operator entries are those of this
    // dialog's list: 1 is "Iniciado"); a non-empty `OrderField` sorts the
    // list by that column.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField = QString());
    // The same for a statement with named parameters, each bound from
    // `Parametros` by name (what the caller knows reaches the statement as
    // a value, never as text).
    QVariant Open(const QString& SQL, const QVariantMap& Parametros, int ResultField, int DefaultField,
                  int DefaultOperator, pgStyle Style, const QString& OrderField = QString());

    // The word search; a single row found confirms the dialog with it, two
    // or more leave the cursor on the first.
    virtual void B_LocalizaClick();

    ui::SpeedButton* B_Localiza = nullptr;
    ui::PopupMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

protected:
    QWidget* FocoInicial() override;
    QAbstractButton* BotaoPesquisa() const override;
    void showEvent(QShowEvent* e) override;
    // Confirms with the single row found, or moves to the first of several.
    void AposPesquisa();

    bool modoPesquisa_ = false;  // opened with pgWordSearch
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
