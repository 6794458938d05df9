/*
 * Wraps a caller's SELECT in an outer one and shows its rows in a modal dialog, with or without a
 * search panel. Open sets the statement, binds the parameters and opens the query, and only then
 * runs the dialog. The search button and Return both end in ExecutaPesquisa, which the base class
 * supplies.
 */
#include "framework/C_PesquisaGlobal2.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TF_PesquisaPorColuna(parent, {QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                                    QStringLiteral("Finalizado"), QStringLiteral("="), QStringLiteral("<"),
                                    QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                                    QStringLiteral("<>")}) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    B_Pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);
    // The row of controls already exists, so the position is looked up: the button goes directly
    // after the text box, ahead of whatever follows it.
    LinhaPesquisa()->insertWidget(LinhaPesquisa()->indexOf(Word_Search) + 1, B_Pesquisa);

    PopupMenu2 = new ui::PopupMenu(Panel1, QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"), Qt::Key_Return, [this] {
        B_PesquisaClick();
        DBGrid1->setFocus();
    });
    ui::bind(B_Pesquisa, &QPushButton::clicked, this, [this] { B_PesquisaClick(); });
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style) {
    // An empty map gives the binding loop nothing to do, so both overloads share one path.
    return Open(SQL, {}, ResultField, DefaultField, DefaultOperator, Style);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, const QVariantMap& Parametros, int ResultField,
                                  int DefaultField, int DefaultOperator, pgStyle Style) {
    Query->close();
    // The caller's statement stays whole between the parentheses. The marker comments stand after
    // it, so a clause placed there acts on its result columns.
    Query->setSql(QStringList{QStringLiteral("SELECT * FROM (")} + Linhas(SQL) +
                  QStringList{QStringLiteral(")"), QStringLiteral("/* Clausula WHERE */"),
                              QStringLiteral("/* Clausula ORDER BY */")});
    // Done after setSql, because the names belong to the new statement, and before open, which
    // runs with these values. A null value clears the parameter.
    for (auto it = Parametros.cbegin(); it != Parametros.cend(); ++it) {
        db::Param& p = Query->paramByName(it.key());
        if (it.value().isNull()) p.clear();
        else p.setValue(it.value());
    }
    Query->open();
    const bool palavra = Style == pgWordSearch;
    B_Pesquisa->setVisible(palavra);
    Panel1->setVisible(palavra);
    // F3 clicks B_Pesquisa, so it is switched off together with the hidden panel.
    Pesquisar1->setEnabled(palavra);
    if (palavra) PreencheColunas(DefaultField, DefaultOperator);

    return ResultadoModal(ResultField);
}

void TF_PesquisaGlobal2::B_PesquisaClick() { ExecutaPesquisa(); }

QWidget* TF_PesquisaGlobal2::FocoInicial() { return Word_Search; }

QAbstractButton* TF_PesquisaGlobal2::BotaoPesquisa() const { return B_Pesquisa; }
