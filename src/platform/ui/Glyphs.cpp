/*
 * Turns a name into an icon, from the desktop theme if it has one of the listed equivalents,
 * otherwise from a small vector drawing. Both tables are keyed in lower case and searched with the
 * lowered name, so a new key must be lower case to be found. A drawing is a function that paints
 * on a 20 x 20 grid; render() scales the painter beforehand, so the same function serves every
 * pixel size. Each rendering gets a painter of its own, which is why drawings may change pen,
 * brush and transform without restoring them.
 */
#include "platform/ui/Glyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace ui {
namespace {

using Draw = std::function<void(QPainter&)>;

// Every drawing is made on a 20 x 20 grid.
constexpr int kSize = 20;

const QColor kNavy(0, 0, 128);
const QColor kRed(200, 30, 30);
const QColor kGreen(20, 140, 40);
const QColor kGrey(90, 90, 90);

// A page spanning x 4 to 16 and y 2 to 18 with its top right corner cut from (12,2) to (16,6); the
// two extra lines draw the folded flap. Drawings that add something to the page call this first,
// since it fills the page white.
void sheet(QPainter& p) {
    p.setPen(QPen(kGrey, 1.2));
    p.setBrush(Qt::white);
    QPainterPath path;
    path.moveTo(4, 2);
    path.lineTo(12, 2);
    path.lineTo(16, 6);
    path.lineTo(16, 18);
    path.lineTo(4, 18);
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(12, 2), QPointF(12, 6));
    p.drawLine(QPointF(12, 6), QPointF(16, 6));
}

// The arms reach 3.5 units from the centre and the round caps add half the pen, 1.2. Centred at
// (14,14) the sign spans 9.3 to 18.7, still inside the grid.
void plus(QPainter& p, QPointF c, QColor color) {
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
    p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 3.5));
}

void pencil(QPainter& p) {
    p.setPen(QPen(kGrey, 1));
    p.setBrush(QColor(240, 190, 40));
    QPolygonF body({QPointF(5, 17), QPointF(4, 13), QPointF(13, 4), QPointF(16, 7), QPointF(7, 16)});
    p.drawPolygon(body);
    p.setBrush(kGrey);
    // The tip reuses three corners of the body, so it covers that end exactly; move them together.
    p.drawPolygon(QPolygonF({QPointF(5, 17), QPointF(4, 13), QPointF(7, 16)}));
}

void cross(QPainter& p, QColor color) {
    p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
}

void check(QPainter& p, QColor color) {
    p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(8, 15), QPointF(16, 5)}));
}

void lens(QPainter& p) {
    p.setPen(QPen(kNavy, 2));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QPointF(8, 8), 5, 5);
    p.setPen(QPen(kGrey, 3, Qt::SolidLine, Qt::RoundCap));
    // At 45 degrees the ring passes through about 11.5 (8 + 5 x 0.707), so a handle starting at 12
    // with a round cap joins it without a gap.
    p.drawLine(QPointF(12, 12), QPointF(17, 17));
}

// Three rows of text from x0 to 14, placed below the page's fold, which ends at y 6, and inside
// its right edge at 16.
void lines(QPainter& p, double x0) {
    p.setPen(QPen(kNavy, 1.4));
    for (double y : {8.0, 11.0, 14.0}) p.drawLine(QPointF(x0, y), QPointF(14, y));
}

const QHash<QString, Draw>& drawings() {
    static const QHash<QString, Draw> table = {
        {"novo", [](QPainter& p) { sheet(p); plus(p, {14, 14}, kGreen); }},
        {"adiciona", [](QPainter& p) { plus(p, {10, 10}, kGreen); }},
        {"altera", [](QPainter& p) { sheet(p); pencil(p); }},
        {"modifica", [](QPainter& p) { pencil(p); }},
        {"exclui", [](QPainter& p) { cross(p, kRed); }},
        {"cancela",
         [](QPainter& p) {
             p.setPen(QPen(kRed, 2.4));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(10, 10), 7, 7);
             // The ends of the stroke lie 7.07 units from the centre (5 x 1.414), so they meet the
             // ring of radius 7.
             p.drawLine(QPointF(5, 15), QPointF(15, 5));
         }},
        {"grava",
         [](QPainter& p) {
             p.setPen(QPen(kNavy, 1.2));
             p.setBrush(QColor(70, 100, 180));
             p.drawRect(QRectF(3, 3, 14, 14));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(6, 3, 8, 5));
             p.setBrush(QColor(220, 220, 220));
             p.drawRect(QRectF(5.5, 11, 9, 6));
         }},
        {"sair",
         [](QPainter& p) {
             p.setPen(QPen(kGrey, 1.2));
             p.setBrush(QColor(160, 110, 60));
             p.drawRect(QRectF(3, 2, 9, 16));
             p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawLine(QPointF(9, 10), QPointF(18, 10));
             p.drawPolyline(QPolygonF({QPointF(15, 7), QPointF(18, 10), QPointF(15, 13)}));
         }},
        {"filtro",
         [](QPainter& p) {
             p.setPen(QPen(kNavy, 1.2));
             p.setBrush(QColor(120, 160, 230));
             p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(18, 3), QPointF(12, 10), QPointF(12, 17),
                                      QPointF(8, 15), QPointF(8, 10)}));
         }},
        {"imprime",
         [](QPainter& p) {
             // Painted from back to front: the paper going in, the body, then the printed sheet,
             // which covers the body from y 12 down.
             p.setPen(QPen(kGrey, 1.2));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(6, 2, 8, 6));
             p.setBrush(QColor(170, 170, 170));
             p.drawRect(QRectF(2, 8, 16, 7));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(6, 12, 8, 6));
         }},
        {"localiza", [](QPainter& p) { lens(p); }},
        {"pesquisa",
         [](QPainter& p) {
             sheet(p);
             // Translating before scaling keeps the shift in grid units: x becomes 3 + 0.8x, so
             // the handle's end at 17 lands on 16.6.
             p.translate(3, 3);
             p.scale(0.8, 0.8);
             lens(p);
         }},
        {"consulta",
         [](QPainter& p) {
             p.setPen(QPen(kNavy, 1.6));
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(10, 10), 8, 5);
             p.setBrush(kNavy);
             p.drawEllipse(QPointF(10, 10), 2.5, 2.5);
         }},
        {"detalhe", [](QPainter& p) { sheet(p); lines(p, 6); }},
        {"grafico",
         [](QPainter& p) {
             p.setPen(QPen(kGrey, 1));
             // The baseline is at y 18, and each bar's top plus its height must come to 18 for the
             // bar to stand on it (10 + 8, 5 + 13, 12 + 6).
             p.drawLine(QPointF(2, 18), QPointF(18, 18));
             p.setBrush(kRed);
             p.drawRect(QRectF(3, 10, 4, 8));
             p.setBrush(kGreen);
             p.drawRect(QRectF(8, 5, 4, 13));
             p.setBrush(kNavy);
             p.drawRect(QRectF(13, 12, 4, 6));
         }},
        {"ok", [](QPainter& p) { check(p, kGreen); }},
        {"aprova",
         [](QPainter& p) {
             p.setPen(QPen(kGreen, 1.6));
             p.setBrush(QColor(220, 245, 220));
             p.drawEllipse(QPointF(10, 10), 8, 8);
             // Here the scale comes first, so the shift is scaled too: x becomes 0.8 x (x + 2.5) =
             // 0.8x + 2, which leaves the centre, 10, in place. Swapping the two calls would push
             // the mark off centre.
             p.scale(0.8, 0.8);
             p.translate(2.5, 2.5);
             check(p, kGreen);
         }},
        {"reprova",
         [](QPainter& p) {
             p.setPen(QPen(kRed, 1.6));
             p.setBrush(QColor(250, 225, 225));
             p.drawEllipse(QPointF(10, 10), 8, 8);
             p.scale(0.7, 0.7);
             // Same centring for a factor of 0.7: 0.7 x (10 + 4.3) is about 10, and the cross runs
             // from 6.5 to 13.5, within the circle.
             p.translate(4.3, 4.3);
             cross(p, kRed);
         }},
        {"estoque",
         [](QPainter& p) {
             p.setPen(QPen(QColor(120, 80, 30), 1.2));
             p.setBrush(QColor(210, 170, 110));
             p.drawRect(QRectF(2, 10, 7, 7));
             p.drawRect(QRectF(10, 10, 7, 7));
             // The upper box ends at y 10, where the two lower ones begin, and straddles the gap
             // between them.
             p.drawRect(QRectF(6, 3, 7, 7));
         }},
        {"anexo",
         [](QPainter& p) {
             p.setPen(QPen(kGrey, 1.8, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             // A corner radius of 3 on a width of 6 makes both ends full half circles.
             p.drawRoundedRect(QRectF(7, 2, 6, 15), 3, 3);
             p.drawLine(QPointF(10, 6), QPointF(10, 13));
         }},
        {"legenda",
         [](QPainter& p) {
             const QColor cores[] = {QColor(128, 0, 128), QColor(0, 128, 0), QColor(0, 0, 255)};
             for (int i = 0; i < 3; ++i) {
                 // The rows start at 3, 8.5 and 14, so the last square ends at 18.
                 const double y = 3 + i * 5.5;
                 p.setPen(QPen(kGrey, 1));
                 p.setBrush(cores[i]);
                 p.drawRect(QRectF(3, y, 4, 4));
                 p.setPen(QPen(kGrey, 1.4));
                 p.drawLine(QPointF(9, y + 2), QPointF(17, y + 2));
             }
         }},
    };
    return table;
}

// Names of the desktop's icon theme for each glyph, in order of preference.
const QHash<QString, QStringList>& themeNames() {
    // A drawing without an entry here, such as "legenda", is used whatever the theme offers.
    static const QHash<QString, QStringList> table = {
        {"novo", {"document-new"}},          {"adiciona", {"list-add"}},
        {"altera", {"document-edit"}},       {"modifica", {"document-edit"}},
        {"exclui", {"edit-delete"}},         {"cancela", {"dialog-cancel", "process-stop"}},
        {"grava", {"document-save"}},        {"sair", {"application-exit"}},
        {"filtro", {"view-filter"}},         {"imprime", {"document-print"}},
        {"localiza", {"edit-find"}},         {"pesquisa", {"system-search"}},
        {"consulta", {"document-preview"}},  {"detalhe", {"document-properties"}},
        {"grafico", {"office-chart-bar"}},   {"ok", {"dialog-ok"}},
        {"aprova", {"dialog-ok-apply"}},     {"reprova", {"dialog-cancel"}},
        {"estoque", {"package-x-generic"}},  {"anexo", {"mail-attachment"}},
    };
    return table;
}

QPixmap render(const Draw& draw, int scale) {
    QPixmap pm(kSize * scale, kSize * scale);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p);
    return pm;
}

}  // namespace

QIcon Glyphs::drawn(const QString& name) {
    const auto it = drawings().constFind(name.toLower());
    if (it == drawings().constEnd()) return {};
    QIcon icon;
    icon.addPixmap(render(*it, 1));
    // QIcon does not enlarge a pixmap, so the 40 x 40 one is there for high-density screens.
    icon.addPixmap(render(*it, 2));
    return icon;
}

QIcon Glyphs::icon(const QString& name) {
    for (const QString& themed : themeNames().value(name.toLower())) {
        // The first name the theme knows wins: "cancela" tries "dialog-cancel", then
        // "process-stop".
        if (QIcon::hasThemeIcon(themed)) return QIcon::fromTheme(themed);
    }
    return drawn(name);
}

QStringList Glyphs::names() {
    QStringList out = drawings().keys();
    // QHash returns its keys in no fixed order; sorting makes the list stable.
    out.sort();
    return out;
}

}  // namespace ui
