/*
 * Builds a window that looks up one material code and shows the result through two bound queries:
 * the stock per warehouse in a grid, and the material's figures as label/value pairs. Leaving
 * NumEdit1 and choosing a material in the search both end in NumEdit1Exit, which reopens the
 * queries for the code and then lets AtualizaGrafico decide whether the chart button is usable.
 * The constructor only defines the queries and opens none, so the window stays empty until
 * NumEdit1Exit has run with a positive code. The chart works on Q_Almoxarifado itself, and
 * coverage is calculated here rather than in the SQL. Captions are set in Portuguese first and
 * pass through the translation table last.
 */
#include "requisitions/U_Consulta_Estoque.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include "database/U_Rotinas.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/NumEdit.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "requisitions/U_Grafico_Distribuicao_Estoque.h"

namespace {

// A grid column of a field with its caption, width and display format.
db::GridColumn coluna(const QString& campo, const QString& titulo, int largura, const QString& formato = {}) {
    db::GridColumn c;
    c.fieldName = campo;
    c.caption = titulo;
    c.width = largura;
    c.displayFormat = formato;
    return c;
}


const QColor kNavy(0, 0, 128);

// Names an object and hands the same pointer back, so creation and naming fit in one expression.
// The translation table in criaTraducoes uses these names, so a renamed label or button must be
// renamed there too.
template <class W>
W* nomeado(W* w, const char* nome) {
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Navy bold text: the values the window shows.
void destaca(QWidget* w) {
    // The font and the palette are changed as copies, so each has to be set back on the widget to
    // take effect.
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    w->setPalette(pal);
}

// F3 in the code field: handed to the window as a key-down.
class TeclaF3 : public QObject {
public:
    // The edit is the filter's parent, so the filter is destroyed with it and nobody has to keep
    // the pointer.
    TeclaF3(TNumEdit* edit, TF_Consulta_Estoque* form) : QObject(edit), form_(form) { edit->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        // Only the key is compared, so F3 counts with Shift or Ctrl held as well. Returning true
        // consumes the press before the edit sees it; all other events go on as usual.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
            ui::guarded([this] { form_->NumEdit1KeyDown(Qt::Key_F3); });
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    // Not owned: the window that contains the edit.
    TF_Consulta_Estoque* form_;
};

// The label/value pairs of GroupBox1: caption, object names, field.
struct Informacao {
    // Read as UTF-8 because captions carry accents; the other three are read as Latin-1 and hold
    // plain ASCII names.
    const char* rotulo;
    const char* nomeRotulo;
    const char* nomeValor;
    const char* campo;
};
// The order is the layout: criaInformacoes puts the first four entries in the left pair of columns
// and the rest in the right pair. An entry inserted among the first four pushes the fourth one
// over to the right.
const Informacao kInformacoes[] = {
    {"Custo Médio", "Label2", "DBText1", "Custo_Medio"},
    {"Saldo", "Label3", "DBText2", "Estoque_Atual"},
    {"Consumo Médio por semana", "Label4", "DBText3", "Consumo_Medio"},
    {"Cobertura semanas", "Label5", "DBText4", "cobertura"},
    {"Classificação XYZ", "Label6", "DBText5", "XYZ"},
    {"Período Utilização", "Label7", "DBText6", "PERIODO_UTILIZACAO"},
    {"Identificação", "Label8", "DBText7", "IDENTIFICACAO"},
    {"Família", "Label9", "DBText8", "FAMILIA"},
    {"Grupo", "Label10", "DBText9", "GRUPO"},
};

}  // namespace

// The order matters at the end: the widgets and queries must exist before the handlers are
// connected, and criaTraducoes comes last because it rewrites captions of the finished grid and
// labels.
TF_Consulta_Estoque::TF_Consulta_Estoque(QWidget* parent) : TF_Single_Form(parent) {
    setObjectName(QStringLiteral("F_Consulta_Estoque"));
    setWindowTitle(QStringLiteral("Consulta de Estoque"));
    resize(640, 520);

    SpeedButton2 = ToolBar1->addButton(QStringLiteral("SpeedButton2"), QStringLiteral("&Gráfico"),
                                       QStringLiteral("Gráfico de distribuição do estoque"),
                                       QStringLiteral("grafico"));
    SpeedButton2->setFontColor(kNavy);
    SpeedButton2->setBold(true);
    // No query is open yet, so there is nothing to draw; AtualizaGrafico enables the button later.
    SpeedButton2->setEnabled(false);

    // ---- material
    auto* topo = nomeado(new ui::Panel(this), "Panel1");
    auto* linha = new QHBoxLayout(topo);
    linha->setContentsMargins(8, 6, 8, 6);
    auto* Label1 = nomeado(new QLabel(QStringLiteral("Material"), topo), "Label1");
    NumEdit1 = nomeado(new TNumEdit(topo), "NumEdit1");
    // The value is an identifier, not an amount, so it is shown without decimals or a separator.
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(false);
    NumEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NumEdit1->setFixedWidth(90);
    Label1->setBuddy(NumEdit1);
    SpeedButton1 = nomeado(new ui::SpeedButton(topo), "SpeedButton1");
    SpeedButton1->setGlyph(QStringLiteral("pesquisa"));
    SpeedButton1->setHint(QStringLiteral("Pesquisa material (F3)"));
    // A click must not take the focus from NumEdit1, or the field would be left, and its code
    // read, before the search even opens.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Label15 = nomeado(new QLabel(topo), "Label15");
    destaca(Label15);
    linha->addWidget(Label1);
    linha->addWidget(NumEdit1);
    linha->addWidget(SpeedButton1);
    linha->addWidget(Label15, 1);
    clientLayout()->addWidget(topo);

    // ---- stock per warehouse
    Q_Material = nomeado(new db::Query(this), "Q_Material");
    Q_Material->setSql(consultaestoque::sql::kMaterial);

    Q_Almoxarifado = nomeado(new db::Query(this), "Q_Almoxarifado");
    Q_Almoxarifado->setSql(consultaestoque::sql::kAlmoxarifado);
    // The field names must match the columns kAlmoxarifado returns, and the grid columns below
    // refer to them again. "Estoque" is a quoted alias in the statement, which is why it keeps its
    // mixed case there.
    Q_Almoxarifado->addField(QStringLiteral("CODIGO_ALMOXARIFADO"), db::FieldType::Float)
        .setDisplayLabel(QStringLiteral("Código"));
    Q_Almoxarifado->addField(QStringLiteral("NOME"), db::FieldType::String).setDisplayLabel(QStringLiteral("Almoxarifado"));
    {
        db::Field& estoque = Q_Almoxarifado->addField(QStringLiteral("Estoque"), db::FieldType::Float);
        estoque.setDisplayLabel(QStringLiteral("Quantidade"));
        estoque.setDisplayFormat(QStringLiteral("0.00"));
        estoque.setEditFormat(QStringLiteral("0.00"));
    }
    Q_Almoxarifado->addField(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), db::FieldType::String)
        .setDisplayLabel(QStringLiteral("Und"));
    Q_Almoxarifado->addField(QStringLiteral("DESCRICAO"), db::FieldType::String);
    DSQ_Almoxarifado = nomeado(new db::DataSource(this), "DSQ_Almoxarifado");
    DSQ_Almoxarifado->setAutoEdit(false);
    DSQ_Almoxarifado->setDataSet(Q_Almoxarifado);

    DBGrid1 = nomeado(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setReadOnly(true);
    // The order of these columns is tied to the caption lists in criaTraducoes, which are applied
    // by position. A column added, removed or moved here needs the same change in all three lists.
    DBGrid1->setColumns({
        coluna(QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("Código"), 74),
        coluna(QStringLiteral("NOME"), QStringLiteral("Almoxarifado"), 206),
        coluna(QStringLiteral("DESCRICAO"), QStringLiteral("Endereçamento"), 143),
        coluna(QStringLiteral("Estoque"), QStringLiteral("Quantidade"), 71, QStringLiteral("0.00")),
        coluna(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("Und"), 56),
    });
    DBGrid1->setDataSource(DSQ_Almoxarifado);
    clientLayout()->addWidget(DBGrid1, 1);

    criaInformacoes();

    ui::bind(SpeedButton1, &QAbstractButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::bind(SpeedButton2, &QAbstractButton::clicked, this, [this] { SpeedButton2Click(); });
    // Runs on leaving the field, whether or not the code was changed.
    NumEdit1->OnExit = [this](TNumEdit&) { NumEdit1Exit(); };
    new TeclaF3(NumEdit1, this);

    criaTraducoes();
}

// Defines the second query with its fields and calculated coverage, then creates one label and one
// bound value per entry of kInformacoes. The values follow DSQ_Informacoes, so reopening
// Q_Informacoes is enough to refresh them.
void TF_Consulta_Estoque::criaInformacoes() {
    Q_Informacoes = nomeado(new db::Query(this), "Q_Informacoes");
    Q_Informacoes->setSql(consultaestoque::sql::kInformacoes);
    for (const char* c : {"ESTOQUE_MINIMO", "ESTOQUE_MAXIMO", "Estoque_Atual", "Consumo_Medio"})
        Q_Informacoes->addField(QString::fromLatin1(c), db::FieldType::Float).setDisplayFormat(QStringLiteral("0.00"));
    for (const char* c : {"CODIGO_IDENTIFICACAO", "CODIGO_FAMILIA", "CODIGO_GRUPO", "CODIGO_MATERIAL"})
        Q_Informacoes->addField(QString::fromLatin1(c), db::FieldType::Float);
    {
        db::Field& custo = Q_Informacoes->addField(QStringLiteral("Custo_Medio"), db::FieldType::Float);
        custo.setDisplayFormat(QStringLiteral("###,##0.000000"));
        custo.setEditFormat(QStringLiteral("0.00"));
    }
    for (const char* c : {"XYZ", "PERIODO_UTILIZACAO", "FAMILIA", "GRUPO", "IDENTIFICACAO"})
        Q_Informacoes->addField(QString::fromLatin1(c), db::FieldType::String);
    // Coverage is a figure like the balance and consumption it comes from.
    Q_Informacoes->addCalculatedField(QStringLiteral("cobertura"), db::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.00"));
    // cobertura is not a column of kInformacoes; this handler fills it from two other fields of
    // the same row.
    Q_Informacoes->onCalcFields = [this](db::Query& q) { Q_InformacoesCalcFields(q); };
    DSQ_Informacoes = nomeado(new db::DataSource(this), "DSQ_Informacoes");
    DSQ_Informacoes->setAutoEdit(false);
    DSQ_Informacoes->setDataSet(Q_Informacoes);

    GroupBox1 = nomeado(new QGroupBox(this), "GroupBox1");
    auto* g = new QGridLayout(GroupBox1);
    g->setContentsMargins(10, 8, 10, 8);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(4);
    int i = 0;
    for (const Informacao& info : kInformacoes) {
        auto* rotulo = nomeado(new QLabel(QString::fromUtf8(info.rotulo), GroupBox1), info.nomeRotulo);
        auto* valor = nomeado(new ui::DBText(GroupBox1), info.nomeValor);
        valor->setDataSource(DSQ_Informacoes);
        valor->setDataField(QString::fromLatin1(info.campo));
        valor->setMinimumWidth(120);
        destaca(valor);
        // Two pairs a row: the figures left, the classification right.
        const int linha = i < 4 ? i : i - 4;
        // Entry 3 lands in row 3, columns 0 and 1; entry 4 starts again at row 0, columns 2 and 3;
        // the last, entry 8, is in row 4. Inside this loop the local coluna hides the function of
        // the same name.
        const int coluna = i < 4 ? 0 : 2;
        g->addWidget(rotulo, linha, coluna);
        g->addWidget(valor, linha, coluna + 1);
        ++i;
    }
    // Only the two value columns share spare width; the captions keep their natural size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    clientLayout()->addWidget(GroupBox1);
}

// Each row gives an object name, a property and its Portuguese, Spanish and English text. Grid
// captions belong to columns, not to named widgets, so they are handled by the custom step
// instead.
void TF_Consulta_Estoque::criaTraducoes() {
    siLang_Consulta_Estoque = new ui::LangComponent(this);
    siLang_Consulta_Estoque->setObjectName(QStringLiteral("siLang_Consulta_Estoque"));
    siLang_Consulta_Estoque->addTexts({
        {"", "windowTitle", "Consulta de Estoque", "Consulta de Existencias", "Stock Inquiry"},
        {"B_Sair", "text", "&Sair", "&Salir", "E&xit"},
        {"SpeedButton2", "text", "&Gráfico", "&Gráfico", "&Chart"},
        {"SpeedButton2", "toolTip", "Gráfico de distribuição do estoque", "Gráfico de distribución de existencias",
         "Stock distribution chart"},
        {"SpeedButton1", "toolTip", "Pesquisa material (F3)", "Buscar material (F3)", "Search material (F3)"},
        {"Label1", "text", "Material", "Material", "Material"},
        {"Label2", "text", "Custo Médio", "Costo Promedio", "Average Cost"},
        {"Label3", "text", "Saldo", "Saldo", "Balance"},
        {"Label4", "text", "Consumo Médio por semana", "Consumo Promedio por semana", "Average Weekly Consumption"},
        {"Label5", "text", "Cobertura semanas", "Cobertura semanas", "Coverage (weeks)"},
        {"Label6", "text", "Classificação XYZ", "Clasificación XYZ", "XYZ Class"},
        {"Label7", "text", "Período Utilização", "Período de Utilización", "Period of Use"},
        {"Label8", "text", "Identificação", "Identificación", "Identification"},
        {"Label9", "text", "Família", "Familia", "Family"},
        {"Label10", "text", "Grupo", "Grupo", "Group"},
    });
    siLang_Consulta_Estoque->addCustom([this](int idioma) {
        static const QStringList titulos[] = {
            {QStringLiteral("Código"), QStringLiteral("Almoxarifado"), QStringLiteral("Endereçamento"),
             QStringLiteral("Quantidade"), QStringLiteral("Und")},
            {QStringLiteral("Código"), QStringLiteral("Almacén"), QStringLiteral("Ubicación"),
             QStringLiteral("Cantidad"), QStringLiteral("Unid")},
            {QStringLiteral("Code"), QStringLiteral("Warehouse"), QStringLiteral("Location"),
             QStringLiteral("Quantity"), QStringLiteral("Unit")},
        };
        // Languages 1 to 3 map to indexes 0 to 2, so 3 picks the English list. Any other number,
        // such as 0 or 4, falls back to Portuguese instead of reading outside the array.
        const QStringList& t = titulos[(idioma >= 1 && idioma <= 3) ? idioma - 1 : 0];
        for (int i = 0; i < t.size(); ++i) {
            // The column is changed as a copy and written back, which keeps its field, width and
            // display format.
            db::GridColumn c = DBGrid1->column(i);
            c.caption = t.at(i);
            DBGrid1->setColumn(i, c);
        }
    });
    // Comes after the table and the custom step are registered, so that both take part.
    siLang_Consulta_Estoque->apply();
}

// The grid lets go of its source before the query goes.
TF_Consulta_Estoque::~TF_Consulta_Estoque() { DBGrid1->setDataSource(nullptr); }

// Q_Material serves only to check that the code exists; the code it returns, or 0, is what drives
// both lists. With a code of 0 or less the lists keep the rows already loaded, and the button
// state keeps following those rows.
void TF_Consulta_Estoque::NumEdit1Exit() {
    const double codigo = NumEdit1->Value();
    if (codigo <= 0) {
        Label15->clear();
    } else {
        Label15->setText(BuscaCampo(QStringLiteral("ORBEX_MAT.Material"), QStringLiteral("Nome"),
                                    QStringLiteral("Codigo_Material"), QString(), codigo)
                             .toString());
        // Parameters are set while the query is closed, so the next open runs with the new code.
        Q_Material->close();
        Q_Material->paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(codigo);
        Q_Material->open();
        // A code that is no material reads as material 0: both lists empty.
        const double material =
            Q_Material->isEmpty() ? 0 : Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat();
        // One company value feeds both queries, so the grid and the balance cover the same
        // warehouses. With 0 the DECODE in the statements compares the warehouse's company with
        // itself and so filters out no company; with 3 only warehouses of company 3 remain.
        const int empresa = EmpresaCorrente();
        Q_Almoxarifado->close();
        Q_Informacoes->close();
        Q_Almoxarifado->paramByName(QStringLiteral("Material")).setValue(material);
        Q_Almoxarifado->paramByName(QStringLiteral("Empresa")).setValue(empresa);
        Q_Informacoes->paramByName(QStringLiteral("material")).setValue(material);
        Q_Informacoes->paramByName(QStringLiteral("Empresa")).setValue(empresa);
        Q_Almoxarifado->open();
        Q_Informacoes->open();
    }
    AtualizaGrafico();
}

// The active test comes first so that a query not yet opened is never asked whether it is empty.
void TF_Consulta_Estoque::AtualizaGrafico() {
    SpeedButton2->setEnabled(Q_Almoxarifado->isActive() && !Q_Almoxarifado->isEmpty());
}

// Goes through the button's click rather than calling the search directly, so F3 does nothing
// while the button is disabled. Other keys are ignored.
void TF_Consulta_Estoque::NumEdit1KeyDown(int Key) {
    if (Key == Qt::Key_F3) SpeedButton1->click();
}

// A null result leaves the code and both lists as they were. After a choice NumEdit1Exit is called
// explicitly, because setting the value does not leave the field and nothing would be read until
// the user moved on.
void TF_Consulta_Estoque::SpeedButton1Click() {
    NumEdit1->setFocus();
    const QVariant codigo = F_PesquisaGlobal2->Open(consultaestoque::sql::kPesquisaMaterial, 1, 2, 1, pgWordSearch);
    if (codigo.isNull()) return;
    NumEdit1->setValue(codigo.toDouble());
    NumEdit1Exit();
}

// The chart receives the open query, not a copy of its rows, so Q_Almoxarifado must stay open
// while the chart runs. Created comes before the modal run, and Free only after it has returned.
void TF_Consulta_Estoque::SpeedButton2Click() {
    auto* grafico = new TF_Grafico_Distribuicao_Estoque(Q_Almoxarifado, this);
    grafico->Created();
    ui::ModalRunner::exec(grafico);
    grafico->Free();
}

// A balance of 120 with a weekly consumption of 30 gives 4 weeks. The zero test avoids a division
// by zero, so a coverage of 0 can mean either no stock or no consumption.
void TF_Consulta_Estoque::Q_InformacoesCalcFields(db::Query& DataSet) {
    const double consumo = DataSet.fieldByName(QStringLiteral("Consumo_Medio")).asFloat();
    const double saldo = DataSet.fieldByName(QStringLiteral("Estoque_Atual")).asFloat();
    DataSet.fieldByName(QStringLiteral("cobertura")).setAsFloat(consumo != 0 ? saldo / consumo : 0);
}
