/*
 * Filters a caller's statement and confirms by itself when a search leaves a single row. Open
 * wraps the statement, binds its parameters, opens it and prepares the controls before the modal
 * run. A search goes through B_LocalizaClick, where ExecutaPesquisa refreshes the list and
 * AposPesquisa then decides by the number of rows. modoPesquisa_ is set anew by each Open, and
 * FocoInicial and showEvent depend on it during the run.
 */
#include "framework/C_PesquisaGlobal5.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {
const QString kRowId = QStringLiteral("ROWID");
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TF_PesquisaPorColuna(parent, {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                    QStringLiteral("Contendo"), QStringLiteral("="), QStringLiteral("<"),
                                    QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                                    QStringLiteral("<>")}) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    B_Localiza = ToolBar1->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"), QStringLiteral("localiza"), 85);
    // A disabled Qt button ignores click(), so F3, which clicks this button, also waits for text.
    // Return calls B_LocalizaClick directly and works with an empty box.
    B_Localiza->setEnabled(false);
    Pesquisar1->setText(QStringLiteral("&Localizar"));

    // Attached to the text box rather than to Panel1, so Return searches from there and not from
    // the column and operator lists.
    PopupMenu2 = new ui::PopupMenu(Word_Search, QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), Qt::Key_Return, [this] {
        B_LocalizaClick();
        DBGrid1->setFocus();
    });

    // A ROWID column of any letter case is a field that no grid column shows,
    // whatever statement the query opens next.
    Query->addField(kRowId).setVisible(false);

    // Here the menu's search item finds a row, as B_Localiza does.
    siLang_Pesquisa->addTexts({
        {"Pesquisar1", "text", "&Localizar", "&Localizar", "&Find"},
        {"Localizar1", "text", "Localizar", "Localizar", "Find"},
        {"B_Localiza", "toolTip", "Localiza um registro", "Localiza un registro", "Finds a record"},
    });
    // The call is virtual, so a derived class that overrides B_LocalizaClick changes what the
    // button and Return do.
    ui::bind(B_Localiza, &QAbstractButton::clicked, this, [this] { B_LocalizaClick(); });
    ui::bind(Word_Search, &QLineEdit::textChanged, this,
             [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField) {
    return Open(SQL, QVariantMap(), ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, const QVariantMap& Parametros, int ResultField,
                                  int DefaultField, int DefaultOperator, pgStyle Style, const QString& OrderField) {
    Query->close();
    QStringList sql = QStringList{QStringLiteral("SELECT * FROM (")} + Linhas(SQL) +
                      QStringList{QStringLiteral(")"), QStringLiteral("/* Clausula WHERE */"),
                                  QStringLiteral("/* Clausula ORDER BY */")};
    // A blank name adds no clause, and " NOME " becomes ORDER BY "NOME". In standard SQL a quoted
    // name must match the column's letter case.
    if (!OrderField.trimmed().isEmpty()) sql << QStringLiteral("ORDER BY ") + IdentificadorSql(OrderField.trimmed());
    Query->setSql(sql);
    for (auto it = Parametros.cbegin(); it != Parametros.cend(); ++it) {
        db::Param& p = Query->paramByName(it.key());
        if (it.value().isNull()) p.clear();
        else p.setValue(it.value());
    }
    Query->open();
    modoPesquisa_ = Style == pgWordSearch;
    B_Localiza->setVisible(modoPesquisa_);
    Panel1->setVisible(modoPesquisa_);
    Pesquisar1->setEnabled(modoPesquisa_);
    if (modoPesquisa_) {
        // The default column counts ROWID, as the statement does.
        PreencheColunas(DefaultField, DefaultOperator);
        // Removed only after the default is selected. With ROWID, CODIGO, NOME and DefaultField 2,
        // CODIGO is selected and stays so when ROWID goes. Counting down keeps the indexes still
        // to be visited valid.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemText(i).compare(kRowId, Qt::CaseInsensitive) == 0) ComboBox1->removeItem(i);
    }

    return ResultadoModal(ResultField);
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    ExecutaPesquisa();
    AposPesquisa();
}

void TF_PesquisaGlobal5::AposPesquisa() {
    // No rows leaves the dialog open with its empty list, so the user can try another word.
    if (Query->recordCount() == 1) {
        // Clicking the button takes the same path as a user's OK.
        B_OK->click();
    } else if (Query->recordCount() > 1) {
        Query->first();
    }
}

QWidget* TF_PesquisaGlobal5::FocoInicial() {
    // With pgSingle the text box is in a hidden panel and could not take the focus.
    return modoPesquisa_ ? static_cast<QWidget*>(Word_Search) : DBGrid1;
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* e) {
    TF_PesquisaPorColuna::showEvent(e);
    // Whatever the box holds is selected, so the first key typed replaces it.
    if (modoPesquisa_) Word_Search->selectAll();
}

QAbstractButton* TF_PesquisaGlobal5::BotaoPesquisa() const { return B_Localiza; }
