/*
 * Looks up placed items by name within one page and names the band kinds in Portuguese. The
 * lookups return pointers into the page's own lists, so they hold only while the page lives and
 * its lists stay unchanged.
 */
#include "platform/report/Layout.h"

namespace report {

const PlacedElement* LayoutPage::find(const QString& name) const {
    for (const PlacedElement& e : elements)
        if (e.name == name) return &e;
    return nullptr;
}

// Matches keep the order in which the elements were stored; a detail printable appears once per
// row placed on the page.
QList<const PlacedElement*> LayoutPage::findAll(const QString& name) const {
    QList<const PlacedElement*> out;
    for (const PlacedElement& e : elements)
        if (e.name == name) out << &e;
    return out;
}

QList<const PlacedBand*> LayoutPage::bandsNamed(const QString& name) const {
    QList<const PlacedBand*> out;
    for (const PlacedBand& b : bands)
        if (b.name == name) out << &b;
    return out;
}

QString bandKindName(BandKind kind) {
    switch (kind) {
    case BandKind::PageHeader: return QStringLiteral("cabeçalho de página");
    case BandKind::Title: return QStringLiteral("título");
    case BandKind::ColumnHeader: return QStringLiteral("cabeçalho de colunas");
    case BandKind::Detail: return QStringLiteral("detalhe");
    case BandKind::GroupHeader: return QStringLiteral("cabeçalho de grupo");
    case BandKind::GroupFooter: return QStringLiteral("rodapé de grupo");
    case BandKind::Summary: return QStringLiteral("sumário");
    case BandKind::PageFooter: return QStringLiteral("rodapé de página");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

}  // namespace report
