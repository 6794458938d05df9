/*
 * Builds the page header and footer that both report bases print, and adapts them just before
 * printing. CriaMolduraRelatorio creates the bands and printables at portrait positions and
 * returns pointers to them in a TMolduraRelatorio. The page may turn to landscape after that, so
 * AjustaMolduraAoPapel recomputes the widths from the before-print handler, where CarregaLogotipo
 * also fills in the logo. The logo image's tag remembers that loading was already tried.
 */
#include "framework/U_Relatorio_Default.h"

#include "database/U_Rotinas.h"
#include "platform/report/Band.h"
#include "platform/report/Image.h"
#include "platform/report/Label.h"
#include "platform/report/Shape.h"
#include "platform/report/SysData.h"

namespace {

// Design positions on the standing page (band width 718). The footer's
// right-hand fields end at 717, so that moved 328 units right when the page
// turns they still end inside the lying page's band (1047).
constexpr int kLogoWidth = 160;
// 160 + 10 = 170, which leaves the title 718 - 170 = 548 units on the standing page.
constexpr int kTitleLeft = kLogoWidth + 10;
constexpr int kTitleHeight = 24;
constexpr int kFooterTop = 5;
constexpr int kFooterHeight = 16;

}  // namespace

TMolduraRelatorio CriaMolduraRelatorio(report::Report& r, const QString& linhaCabecalho, const QString& linhaRodape) {
    using report::BandKind;
    using report::ShapeKind;
    // Orientation and margins come before bandWidth() is read, because the title and both lines
    // take their initial widths from it.
    r.setOrientation(report::Orientation::Portrait);
    r.setMarginsMm({10.0, 10.0, 10.0, 10.0});
    r.setOptions({/*firstPageHeader=*/true, /*lastPageFooter=*/true});
    const int largura = r.bandWidth();

    TMolduraRelatorio m;
    m.cabecalho = r.addBand(BandKind::PageHeader, QStringLiteral("QRBand2"));
    m.cabecalho->setHeight(60);
    m.logotipo = m.cabecalho->addImage(QStringLiteral("QRImage1"), 0, 0, kLogoWidth, 45);
    m.logotipo->setStretch(true);
    m.titulo = m.cabecalho->addLabel(QStringLiteral("QRLabel1"), QStringLiteral("Título do Relatório"), kTitleLeft,
                                     14, largura - kTitleLeft, kTitleHeight);
    m.titulo->setAlignment(Qt::AlignRight);
    m.titulo->setFontSize(14);
    m.titulo->setWordWrap(true);
    m.titulo->setAutoStretch(true);
    m.linhaCabecalho = m.cabecalho->addShape(linhaCabecalho, ShapeKind::HorizontalLine, 0, 50, largura, 8);

    m.rodape = r.addBand(BandKind::PageFooter, QStringLiteral("QRBand4"));
    m.rodape->setHeight(24);
    m.linhaRodape = m.rodape->addShape(linhaRodape, ShapeKind::HorizontalLine, 0, 0, largura, 4);
    m.nomeSistema = m.rodape->addLabel(QStringLiteral("QRLabel4"), QStringLiteral("Orbex"), 0, kFooterTop, 150,
                                       kFooterHeight);
    // AdicionaColunaListagem finds this label, QRSysData1, QRLabel6 and QRSysData2 by name to move
    // them when the page turns. A renamed one would be skipped silently and stay at its portrait
    // position.
    m.rotuloEmissao = m.rodape->addLabel(QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"), 318, kFooterTop, 62,
                                         kFooterHeight);
    m.emissao = m.rodape->addSysData(QStringLiteral("QRSysData1"), report::SysData::Data::DateTime, 382, kFooterTop,
                                     150, kFooterHeight);
    m.rotuloPagina = m.rodape->addLabel(QStringLiteral("QRLabel6"), QStringLiteral("Página:"), 624, kFooterTop, 52,
                                        kFooterHeight);
    // Ends at 677 + 40 = 717; moved by 328 it ends at 1045, still inside the landscape band of
    // 1047.
    m.pagina = m.rodape->addSysData(QStringLiteral("QRSysData2"), report::SysData::Data::PageNumber, 677, kFooterTop,
                                    40, kFooterHeight);
    m.pagina->setAlignment(Qt::AlignRight);
    return m;
}

// Works from the band's current width, so it can run repeatedly and must follow any change of
// orientation.
void AjustaMolduraAoPapel(const TMolduraRelatorio& m) {
    const int largura = m.cabecalho->width();
    // The left edge stays at 170 and only the width changes: 548 in portrait, 1047 - 170 = 877 in
    // landscape.
    m.titulo->setWidth(largura - m.titulo->left());
    m.linhaCabecalho->setWidth(largura);
    m.linhaRodape->setWidth(largura);
}

void CarregaLogotipo(report::Image* logotipo) {
    if (!logotipo->isEnabled() || logotipo->tag() != 0) return;
    // Marked before loading, so an empty result also counts as done and the logo is not looked up
    // again for this report.
    logotipo->setTag(1);
    // LogotipoDaEmpresa never fails: without a readable logo the picture
    // stays empty and the report prints without one.
    logotipo->setPicture(LogotipoDaEmpresa());
}

TF_Relatorio_Default::TF_Relatorio_Default(QObject* parent) : report::Report(parent) {
    setObjectName(QStringLiteral("QuickRep1"));
    moldura_ = CriaMolduraRelatorio(*this, QStringLiteral("QRShape1"), QStringLiteral("QRShape2"));
    setPrintIfEmpty(false);
    // The public members are second pointers to the same printables as moldura_, so a change made
    // through either is seen by both.
    QRBand2 = moldura_.cabecalho;
    QRImage1 = moldura_.logotipo;
    QRLabel1 = moldura_.titulo;
    QRShape1 = moldura_.linhaCabecalho;
    QRBand4 = moldura_.rodape;
    QRShape2 = moldura_.linhaRodape;
    QRLabel4 = moldura_.nomeSistema;
    QRLabel5 = moldura_.rotuloEmissao;
    QRSysData1 = moldura_.emissao;
    QRLabel6 = moldura_.rotuloPagina;
    QRSysData2 = moldura_.pagina;
    // The fit waits until printing because columns added after construction can still turn the
    // page.
    beforePrint = [this](report::Report&) { QuickRep1BeforePrint(); };
}

void TF_Relatorio_Default::QuickRep1BeforePrint() {
    AjustaMolduraAoPapel(moldura_);
    CarregaLogotipo(QRImage1);
}
