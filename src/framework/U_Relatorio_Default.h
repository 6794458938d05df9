#pragma once
// The frame of the module's plain printed pages, TF_Relatorio_Default, and
// the pieces of it that the grid-suite frame (U_Relatorio_Default5) shares.
//
// The frame: A4 standing, 10 mm margins, the page header QRBand2 (company
// logo QRImage1 at the top left, title QRLabel1 right-justified against the
// band's right edge in either orientation, a line under them) and the page
// footer QRBand4 (a line, the suite's name, "Emissão:" with the date and
// time of printing, "Página:" with the page number). The logo is read once
// per report, before it first prints; a missing or unreadable logo leaves
// the picture empty and never stops the print.
#include "platform/report/Report.h"

namespace report {
class Band;
class Image;
class Label;
class Shape;
class SysData;
}  // namespace report

// The printables of the frame, as created by CriaMolduraRelatorio.
struct TMolduraRelatorio {
    report::Band* cabecalho = nullptr;  // QRBand2
    report::Image* logotipo = nullptr;  // QRImage1
    report::Label* titulo = nullptr;    // QRLabel1
    report::Shape* linhaCabecalho = nullptr;
    report::Band* rodape = nullptr;  // QRBand4
    report::Shape* linhaRodape = nullptr;
    report::Label* nomeSistema = nullptr;  // QRLabel4
    report::Label* rotuloEmissao = nullptr;  // QRLabel5
    report::SysData* emissao = nullptr;      // QRSysData1
    report::Label* rotuloPagina = nullptr;   // QRLabel6
    report::SysData* pagina = nullptr;       // QRSysData2
};

// Builds the frame's bands and printables on a new report, naming the two
// lines as given (they differ between the bases), with the page settings
// both bases share: A4 portrait, 10 mm margins, page header on the first
// page and page footer on the last.
TMolduraRelatorio CriaMolduraRelatorio(report::Report& r, const QString& linhaCabecalho, const QString& linhaRodape);
// Fits the frame to the page's current width: the title ends at the band's
// right edge and the lines run across the band.
void AjustaMolduraAoPapel(const TMolduraRelatorio& m);
// Loads the company's logo into `logotipo` when it is enabled and not loaded
// yet in this report (tag 0), and marks it loaded (tag 1).
void CarregaLogotipo(report::Image* logotipo);

class TF_Relatorio_Default : public report::Report {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default(QObject* parent = nullptr);

    // Before-print handler: fits the frame to the page and loads the logo.
    // A derived report that sets its own beforePrint calls it first.
    void QuickRep1BeforePrint();

    report::Band* QRBand2;
    report::Image* QRImage1;
    report::Label* QRLabel1;
    report::Shape* QRShape1;
    report::Band* QRBand4;
    report::Shape* QRShape2;
    report::Label* QRLabel4;
    report::Label* QRLabel5;
    report::SysData* QRSysData1;
    report::Label* QRLabel6;
    report::SysData* QRSysData2;

protected:
    TMolduraRelatorio moldura_;
};
