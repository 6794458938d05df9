/*
 * Sets up the grid-suite report base on the shared frame, then enlarges its header. Fitting to the
 * paper happens once before printing, while the logo is requested there and again before each page
 * header; the image's tag makes the repeated requests harmless.
 */
#include "framework/U_Relatorio_Default5.h"

#include "platform/report/Band.h"
#include "platform/report/Image.h"
#include "platform/report/Label.h"
#include "platform/report/Shape.h"

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* parent) : report::Report(parent) {
    setObjectName(QStringLiteral("QuickRep1"));
    moldura_ = CriaMolduraRelatorio(*this, QStringLiteral("QRShape2"), QStringLiteral("ShapeRodape"));
    setPrintIfEmpty(true);
    setTitle(QStringLiteral("Visualização"));
    QRBand2 = moldura_.cabecalho;
    QRImage1 = moldura_.logotipo;
    QRLabel1 = moldura_.titulo;
    QRShape2 = moldura_.linhaCabecalho;
    QRBand4 = moldura_.rodape;
    ShapeRodape = moldura_.linhaRodape;
    QRLabel4 = moldura_.nomeSistema;
    QRLabel5 = moldura_.rotuloEmissao;
    QRSysData1 = moldura_.emissao;
    QRLabel6 = moldura_.rotuloPagina;
    QRSysData2 = moldura_.pagina;

    // Must follow CriaMolduraRelatorio, whose smaller sizes these replace. The logo ends at 60,
    // and the line, 8 high from 62, ends exactly at the band's 70.
    QRBand2->setHeight(70);
    QRImage1->setHeight(60);
    QRLabel1->setTop(20);
    QRShape2->setTop(62);

    beforePrint = [this](report::Report&) { QuickRep1BeforePrint(); };
    beforeBand = [this](report::Band& band, bool&) {
        // The hook receives other bands too, so the address comparison limits the work to the page
        // header.
        if (&band == QRBand2) QRBand2BeforePrint();
    };
}

void TF_Relatorio_Default5::QuickRep1BeforePrint() {
    AjustaMolduraAoPapel(moldura_);
    CarregaLogotipo(QRImage1);
}

void TF_Relatorio_Default5::QRBand2BeforePrint() { CarregaLogotipo(QRImage1); }
