#pragma once
// The frame of the grid-suite printed pages, TF_Relatorio_Default5: the
// frame of TF_Relatorio_Default (U_Relatorio_Default.h) with the report
// title "Visualização", a taller page header, printing its frame even over
// a data set without rows, and the logo loaded before the report prints and
// before each page header (once per report either way).
#include "framework/U_Relatorio_Default.h"

class TF_Relatorio_Default5 : public report::Report {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject* parent = nullptr);

    // Before-print handler: fits the frame to the page and loads the logo.
    void QuickRep1BeforePrint();
    // Before the page header prints: loads the logo if it is not loaded yet.
    void QRBand2BeforePrint();

    report::Band* QRBand2;
    report::Image* QRImage1;
    report::Label* QRLabel1;
    report::Shape* QRShape2;
    report::Band* QRBand4;
    report::Shape* ShapeRodape;
    report::Label* QRLabel4;
    report::Label* QRLabel5;
    report::SysData* QRSysData1;
    report::Label* QRLabel6;
    report::SysData* QRSysData2;

protected:
    TMolduraRelatorio moldura_;
};
