/*
 * Gives consultation windows their extra tool bar buttons, with texts in three languages, and
 * re-sorts a grid when its column title is clicked. CliqueTitulo takes the query and the field
 * name from the grid, rewrites the statement through OrdenaSqlPorCampo, stores it in the query and
 * opens the query again. The rewriting relies on marker comments that stay in the statement as
 * lines of their own, so a later click finds the earlier sort and replaces it instead of adding a
 * second ORDER BY.
 */
#include "framework/C_Consult_Form5.h"

#include <QPrintDialog>

#include "framework/Legendas.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

namespace {

const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");

}  // namespace

QStringList OrdenaSqlPorCampo(const QStringList& sql, const QString& fieldName) {
    QStringList out = sql;
    int marker = -1;
    // Searches from the end and stops before index 0, so the erase below can never remove the
    // first line of the statement.
    for (int i = out.size() - 1; i >= 1 && marker < 0; --i)
        if (out.at(i).contains(kOrderMarker)) marker = i;
    if (marker >= 0) {
        out.erase(out.begin() + marker, out.end());
    } else {
        // Without an order marker nothing is cut: three lines become six, with the order marker at
        // index 4. The next click cuts at index 4 and appends two lines, so the count stays at six
        // however often the user sorts.
        out << kWhereMarker;
    }
    QString quoted = fieldName;
    // Doubling keeps a quote inside the name from ending the quoted identifier early: a"b is
    // written as "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    out << kOrderMarker << QStringLiteral("ORDER BY \"%1\"").arg(quoted);
    return out;
}

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setBorderIcons(biSystemMenu | biMinimize | biMaximize);
    B_Sair->setHint(QStringLiteral("Fechar a janela"));

    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"), QStringLiteral("localiza"));
    b_detalhe = addToolButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibir detalhes do item selecionado"), QStringLiteral("detalhe"));
    b_imprime = addToolButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir os dados da consulta"), QStringLiteral("imprime"));
    b_grafico = addToolButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                              QStringLiteral("Exibir o gráfico da consulta"), QStringLiteral("grafico"));
    b_grafico->hide();

    auto* lang = new ui::LangComponent(this);
    lang->setObjectName(QStringLiteral("siLang_F_Consult_Form5"));
    lang->addTexts({
        {"B_Sair", "toolTip", "Fechar a janela", "Cierra la ventana", "Closes the window"},
        legenda::texto("B_Localiza", legenda::kLocaliza),
        {"B_Localiza", "toolTip", "Localiza um registro", "Localiza un registro", "Finds a record"},
        {"b_detalhe", "text", "&Detalhes", "&Detalles", "&Details"},
        {"b_detalhe", "toolTip", "Exibir detalhes do item selecionado", "Muestra los detalles del ítem seleccionado",
         "Shows the selected item's details"},
        legenda::texto("b_imprime", legenda::kImprime),
        {"b_imprime", "toolTip", "Imprimir os dados da consulta", "Imprime los datos de la consulta",
         "Prints the inquiry's data"},
        {"b_grafico", "text", "&Gráfico", "&Gráfico", "&Chart"},
        {"b_grafico", "toolTip", "Exibir o gráfico da consulta", "Muestra el gráfico de la consulta",
         "Shows the inquiry's chart"},
    });
    lang->apply();

    ui::bind(B_Localiza, &QAbstractButton::clicked, this, [this] { B_LocalizaClick(); });
}

void TF_Consult_Form5::B_LocalizaClick() {
    // Taking the focus away makes the control that had it go through its normal focus loss; with
    // no focused child nothing happens.
    if (QWidget* active = focusWidget()) active->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(ui::DBGrid* grid, int column) {
    ui::HourGlass wait;
    db::Query* query = grid ? grid->query() : nullptr;
    const QString fieldName = grid ? grid->fieldNameAt(column) : QString();
    if (!query || fieldName.isEmpty()) return;
    query->setSql(OrdenaSqlPorCampo(query->sql(), fieldName));
    query->open();
}

QPrintDialog* TF_Consult_Form5::PrintDialog1() {
    // The dialog is a child of the window, so Qt deletes it together with the window and the
    // pointer needs no cleanup.
    if (!printDialog_) {
        printDialog_ = new QPrintDialog(this);
        printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return printDialog_;
}
