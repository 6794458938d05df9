/*
 * Shows the stock of each warehouse as a pie and can put that same picture on a report page. The
 * constructor works in a fixed order: buttons, chart and series, slices from the query, the view,
 * and last the texts in three languages. The rows are read once, there, and the query is not kept,
 * so later changes to it do not reach the chart. Printing does not build the pie again: it grabs
 * the view as it stands, places the image on a landscape page and previews that page.
 */
#include "requisitions/U_Grafico_Distribuicao_Estoque.h"

#include <QAbstractButton>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <memory>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/Image.h"
#include "platform/report/Report.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

namespace {
// The chart's title in each language.
const char* const kTitulos[] = {"Estoque", "Existencias", "Stock"};
}  // namespace

TF_Grafico_Distribuicao_Estoque::TF_Grafico_Distribuicao_Estoque(db::Query* almoxarifados, QWidget* parent)
    : TF_Global_Form(parent) {
    setObjectName(QStringLiteral("F_Grafico_Distribuicao_Estoque"));
    setWindowTitle(QStringLiteral("Gráfico de Distribuição do Estoque"));
    setBorderStyle(BorderStyle::Sizeable);
    resize(760, 540);

    Toolbutton1 = ToolBar1->addButton(QStringLiteral("Toolbutton1"), QStringLiteral("&Sair"),
                                      QStringLiteral("Sair do programa"), QStringLiteral("sair"));
    ToolButton3 = ToolBar1->addButton(QStringLiteral("ToolButton3"), QStringLiteral("&Imprime"),
                                      QStringLiteral("Imprime gráfico"), QStringLiteral("imprime"));
    ui::bind(Toolbutton1, &QAbstractButton::clicked, this, [this] { Toolbutton1Click(); });
    ui::bind(ToolButton3, &QAbstractButton::clicked, this, [this] { ToolButton3Click(); });
    // Esc closes the chart as it closes the consultation it came from.
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                                Toolbutton1);

    auto* chart = new QChart;
    chart->setTitle(QString::fromUtf8(kTitulos[0]));
    QFont fonte = chart->titleFont();
    fonte.setPointSize(fonte.pointSize() + 4);
    fonte.setBold(true);
    chart->setTitleFont(fonte);
    chart->setTheme(QChart::ChartThemeLight);
    // With no animation the pie stands complete at once, so a grab for printing cannot catch it
    // half drawn.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignRight);
    Series1 = new QPieSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    // The chart owns the series from here on, and the view created below takes over the chart, so
    // neither is deleted by hand. Series1 must exist before carregaSerie fills it.
    chart->addSeries(Series1);
    // Slice labels ("marks") stay hidden: the legend names the warehouses.
    carregaSerie(almoxarifados);

    DBChart1 = new QChartView(chart, this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    DBChart1->setInteractive(false);
    DBChart1->setDragMode(QGraphicsView::NoDrag);
    clientLayout()->addWidget(DBChart1, 1);

    siLang_Grafico_Distribuicao_Estoque = new ui::LangComponent(this);
    siLang_Grafico_Distribuicao_Estoque->setObjectName(QStringLiteral("siLang_Grafico_Distribuicao_Estoque"));
    siLang_Grafico_Distribuicao_Estoque->addTexts({
        {"", "windowTitle", "Gráfico de Distribuição do Estoque", "Gráfico de Distribución de Existencias",
         "Stock Distribution Chart"},
        {"Toolbutton1", "text", "&Sair", "&Salir", "E&xit"},
        {"Toolbutton1", "toolTip", "Sair do programa", "Salir del programa", "Leave the program"},
        {"Sair1", "text", "&Sair", "&Salir", "E&xit"},
        {"ToolButton3", "text", "&Imprime", "&Imprimir", "&Print"},
        {"ToolButton3", "toolTip", "Imprime gráfico", "Imprimir gráfico", "Print the chart"},
    });
    // The title belongs to the chart, not to a widget with a text property, so it is translated by
    // this callback. Languages count from 1 and the titles from 0: language 2 gives kTitulos[1],
    // "Existencias", and a number outside 1 to 3 falls back to "Estoque". It goes through
    // DBChart1, which must be set before the callback can run.
    siLang_Grafico_Distribuicao_Estoque->addCustom([this](int idioma) {
        DBChart1->chart()->setTitle(QString::fromUtf8(kTitulos[(idioma >= 1 && idioma <= 3) ? idioma - 1 : 0]));
    });
    siLang_Grafico_Distribuicao_Estoque->apply();
}

TF_Grafico_Distribuicao_Estoque::~TF_Grafico_Distribuicao_Estoque() = default;

// One slice per warehouse row: its name against its quantity. Every row
// gets its own slice (no grouping), so the legend never shows an "Other"
// entry. A warehouse whose stock is below zero has no share of a pie and is
// left out of it.
void TF_Grafico_Distribuicao_Estoque::carregaSerie(db::Query* almoxarifados) {
    // The old slices go first, so a null or closed query leaves an empty pie and not a stale one.
    Series1->clear();
    if (!almoxarifados || !almoxarifados->isActive()) return;
    for (int i = 0; i < almoxarifados->recordCount(); ++i) {
        // The view of row i is held until the end of the loop body, so both field reads below
        // belong to the same row.
        auto linha = almoxarifados->viewRow(i);
        const double quantidade = almoxarifados->fieldByName(QStringLiteral("Estoque")).asFloat();
        // Zero is kept: quantities 30, 0, -5 and 70 give three slices of 30%, 0% and 70%, and the
        // warehouse with 0 still has its legend entry.
        if (quantidade < 0) continue;
        QPieSlice* fatia = Series1->append(almoxarifados->fieldByName(QStringLiteral("NOME")).asString(), quantidade);
        fatia->setLabelVisible(false);
    }
}

void TF_Grafico_Distribuicao_Estoque::Toolbutton1Click() { close(); }

// Builds a report of a single title band that holds the grabbed chart as one image. The unique_ptr
// keeps the report until the end, so an exception on the way frees it.
report::Report* TF_Grafico_Distribuicao_Estoque::RelatorioDoGrafico() {
    auto relatorio = std::make_unique<report::Report>();
    relatorio->setObjectName(QStringLiteral("RelatorioGrafico"));
    // The window title is already in the chosen language, so the report carries the same words.
    relatorio->setTitle(windowTitle());
    relatorio->setOrientation(report::Orientation::Landscape);
    relatorio->setPrintIfEmpty(true);

    const QSize pagina = relatorio->pageSize();
    const QMargins margens = relatorio->margins();
    const int largura = relatorio->bandWidth();
    // The usable height is the page less both margins and 2 units more: 800 with margins of 40
    // leaves 718.
    const int altura = pagina.height() - margens.top() - margens.bottom() - 2;
    // The chart as it is on screen, scaled to the page keeping its shape,
    // drawn at twice the page's resolution.
    const QPixmap tela = DBChart1->grab();
    // With room for 1000 x 700 the target is 2000 x 1400. A grabbed view of 600 x 500 is then
    // limited by the height and becomes 1680 x 1400.
    const QImage imagem = tela.toImage().scaled(QSize(largura, altura) * 2, Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation);
    // Half the pixels is the printed size, 840 x 700 in that example. The band is centred on it,
    // with (1000 - 840) / 2 = 80 to the left.
    const QSize tamanho = imagem.size() / 2;

    report::Band* banda = relatorio->addBand(report::BandKind::Title, QStringLiteral("TitleBand1"));
    banda->setHeight(altura);
    report::Image* figura = banda->addImage(QStringLiteral("QRImageGrafico"), (largura - tamanho.width()) / 2, 0,
                                            tamanho.width(), tamanho.height());
    figura->setPicture(imagem);
    figura->setStretch(true);
    return relatorio.release();
}

void TF_Grafico_Distribuicao_Estoque::ToolButton3Click() {
    // Takes over the report from RelatorioDoGrafico and deletes it when the preview returns or
    // throws.
    std::unique_ptr<report::Report> relatorio(RelatorioDoGrafico());
    relatorio->preview();
}
