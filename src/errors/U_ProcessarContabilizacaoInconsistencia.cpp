/*
 * Shows the recorded accounting inconsistencies in a read-only grid and prints them as a report,
 * both fed by the single query Q_Inconsistencia. The constructor builds query, grid, report and
 * translations but leaves the query closed; the error dialog opens it and runs the window only
 * when it has rows. FormCreate then reads the company and the server's date from the database into
 * two strings, which the report copies into its page header just before printing. A click on the
 * print button hands the report to a replaceable function.
 */
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include <QAbstractButton>
#include <QVBoxLayout>

#include "database/U_Rotinas.h"
#include "errors/ErroSql.h"
#include "platform/db/DataSource.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "platform/report/SysData.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

// Static, so one function serves every instance of the window, and replacing it redirects printing
// without touching the button. It must hold a callable: B_ImprimeClick does not test it, and
// calling an empty std::function throws std::bad_function_call.
std::function<void(report::Report&)> TF_ProcessarContabilizacaoInconsistencia::printRunner =
    [](report::Report& r) { r.printToDefaultPrinter(); };

namespace {

// The report's columns: heading, field and width, left to right.
struct ReportColumn {
    const char* heading;
    // Also the suffix of the object names H_ and D_ in buildReport, so a field listed twice would
    // give two labels the same name.
    const char* field;
    int width;
};
// DESCRICAO_ERRO is the whole text, whereas the grid shows DESCRICAO, which the statement cuts to
// 250 characters: a text of 400 prints in full but appears in the grid as its first 250. The
// widths add up to 667, and buildReport passes them on unscaled.
const ReportColumn kReportColumns[] = {
    {"Empresa", "CODIGO_EMPRESA", 50}, {"Espécie", "ESPECIE", 50},     {"Data", "DATA", 70},
    {"Chave", "CHAVE", 90},            {"Documento", "DOCUMENTO", 90}, {"Descrição", "DESCRICAO_ERRO", 317},
};

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(780, 420);

    // Owned by the window, as is the data source below. It has to exist before buildGrid and
    // buildReport, which attach to it.
    Q_Inconsistencia = new db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setSql(erro::sql::kInconsistencias);
    DS_Inconsistencia = new db::DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir as inconsistências"), QStringLiteral("imprime"));
    ui::bind(B_Imprime, &QAbstractButton::clicked, this, [this] { B_ImprimeClick(); });

    buildGrid();
    buildReport();
    // Comes last because the column titles need cxGrid1 and the texts name B_Imprime, both created
    // above.
    translate();
}

// The window in the user's language; the printed list keeps its words.
void TF_ProcessarContabilizacaoInconsistencia::translate() {
    auto* lang = new ui::LangComponent(this);
    lang->setObjectName(QStringLiteral("siLang_ProcessarContabilizacaoInconsistencia"));
    lang->addTexts({
        {"", "windowTitle", "Inconsistências Contábeis", "Inconsistencias Contables", "Accounting Inconsistencies"},
        {"B_Imprime", "text", "&Imprime", "&Imprime", "&Print"},
        {"B_Imprime", "toolTip", "Imprimir as inconsistências", "Imprime las inconsistencias",
         "Prints the inconsistencies"},
    });
    // Titles are matched by field name, so each key must equal a fieldName given in buildGrid; a
    // column added or renamed there needs its line here too.
    lang->addColumnTitles(cxGrid1, {
        {"CODIGO_EMPRESA", "Empresa", "Empresa", "Company"},
        {"DATA", "Data", "Fecha", "Date"},
        {"CHAVE", "Chave", "Clave", "Key"},
        {"ESPECIE", "Espécie", "Especie", "Kind"},
        {"DOCUMENTO", "Documento", "Documento", "Document"},
        {"DESCRICAO", "Descrição", "Descripción", "Description"},
    });
    lang->apply();
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid() {
    cxGrid1 = new ui::DBGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(true);
    cxGrid1->setDataSource(DS_Inconsistencia);
    auto column = [](const char* field, const char* caption, int width) {
        db::GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.caption = QString::fromUtf8(caption);
        c.width = width;
        c.titleAlignment = Qt::AlignCenter;
        return c;
    };
    db::GridColumn empresa = column("CODIGO_EMPRESA", "Empresa", 60);
    // The footer of the first column carries the number of rows.
    empresa.footer = db::FooterKind::Count;
    empresa.footerFormat = QStringLiteral("Total:,0");
    db::GridColumn data = column("DATA", "Data", 80);
    data.displayFormat = QStringLiteral("dd/mm/yyyy");
    cxGrid1->setColumns({empresa, data, column("CHAVE", "Chave", 110), column("ESPECIE", "Espécie", 60),
                         column("DOCUMENTO", "Documento", 90), column("DESCRICAO", "Descrição", 340)});
    clientLayout()->addWidget(cxGrid1, 1);
}

void TF_ProcessarContabilizacaoInconsistencia::buildReport() {
    Relatorio = new report::Report(this);
    Relatorio->setObjectName(QStringLiteral("Relatorio"));
    Relatorio->setTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    Relatorio->setDataSet(Q_Inconsistencia);
    const int width = Relatorio->bandWidth();

    report::Band* header = Relatorio->addBand(report::BandKind::PageHeader, QStringLiteral("Cabecalho"));
    header->setHeight(72);
    report::Label* title = header->addLabel(QStringLiteral("L_Titulo"), Relatorio->title(), 0, 4, width, 24);
    title->setAlignment(Qt::AlignHCenter);
    title->setFontSize(12);
    title->setBold(true);
    header->addLabel(QStringLiteral("L_EmpresaRotulo"), QStringLiteral("Empresa:"), 1, 34, 60, 16)->setBold(true);
    // The dash stands in until beforePrint puts in the company name. Starting at 64 with a width
    // of width - 64, the label ends exactly at the band's right edge.
    L_Empresa = header->addLabel(QStringLiteral("L_Empresa"), QStringLiteral("-"), 64, 34, width - 64, 16);
    header->addLabel(QStringLiteral("L_PeriodoRotulo"), QStringLiteral("Período:"), 1, 52, 60, 16)->setBold(true);
    L_Periodo = header->addLabel(QStringLiteral("L_Periodo"), QStringLiteral("-"), 64, 52, width - 64, 16);

    report::Band* headings = Relatorio->addBand(report::BandKind::ColumnHeader, QStringLiteral("Colunas"));
    headings->setHeight(20);
    headings->setFrameTop(true);
    headings->setFrameBottom(true);
    report::Band* detail = Relatorio->addBand(report::BandKind::Detail, QStringLiteral("Detalhe"));
    detail->setHeight(18);
    // One pass fills both bands from the same entry, in the same order and with the same width,
    // which keeps each heading over its field.
    for (const ReportColumn& c : kReportColumns) {
        const QString field = QString::fromUtf8(c.field);
        const int left = detail->nextColumnLeft();
        headings->addLabelToRight(QString::fromUtf8(c.heading), c.width, QStringLiteral("H_") + field)->setBold(true);
        report::DBText* text = detail->addDBText(QStringLiteral("D_") + field, field, left, 1, c.width, 16);
        if (field == QLatin1String("DATA")) text->setMask(QStringLiteral("dd/mm/yyyy"));
        // The only column that may run over several lines, since it prints the uncut text.
        if (field == QLatin1String("DESCRICAO_ERRO")) {
            text->setWordWrap(true);
            text->setAutoStretch(true);
        }
    }

    report::Band* footer = Relatorio->addBand(report::BandKind::PageFooter, QStringLiteral("Rodape"));
    footer->setHeight(22);
    footer->setFrameTop(true);
    footer->addLabel(QStringLiteral("L_Emissao"), QStringLiteral("Emissão:"), 1, 4, 56, 16);
    footer->addSysData(QStringLiteral("S_Emissao"), report::SysData::Data::DateTime, 58, 4, 150, 16);
    footer->addLabel(QStringLiteral("L_Pagina"), QStringLiteral("Pag.:"), 300, 4, 36, 16);
    footer->addSysData(QStringLiteral("S_Pagina"), report::SysData::Data::PageNumber, 338, 4, 50, 16);
    report::Label* suite = footer->addLabel(QStringLiteral("L_Sistema"), QStringLiteral("Orbex"), width - 150, 4, 150, 16);
    suite->setAlignment(Qt::AlignRight);

    // The captions are set at print time because FormCreate fills both strings only after the
    // constructor, and so this function, has finished.
    Relatorio->beforePrint = [this](report::Report&) {
        L_Empresa->setCaption(sEmpresaContabil);
        L_Periodo->setCaption(sPeriodoContabil);
    };
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    // A company code of 0 or less gives "<Todas>", and a code without a company gives an empty
    // name, which then replaces the dash in the header.
    sEmpresaContabil = NomeDaEmpresa(EmpresaCorrente());
    // The day comes from the database server, not the workstation's clock. It is read once, so
    // both ends of the period are the same day even around midnight.
    const QString hoje =
        db::DisplayFormat::formatDateTime(db::formatSettings().shortDateFormat, DataHoraDoServidor());
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() { printRunner(*Relatorio); }
