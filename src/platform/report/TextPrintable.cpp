/*
 * Resolves fonts and measures text in report units, so that describe() can fit a placed element to
 * its text. Fitting changes only the element; the printable keeps its designed rectangle for the
 * next layout.
 */
#include "platform/report/TextPrintable.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

#include "platform/report/Band.h"
#include "platform/report/Units.h"

namespace report {

namespace {

// A paint device of 96 dpi, so that fonts measure in report units.
const QImage& unitDevice() {
    // Built once and shared by later calls. 96 / 25.4 * 1000 rounds to 3780 dots per metre.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(units::kPerInch / units::kMmPerInch * 1000.0));
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

}  // namespace

QFont TextPrintable::font() const {
    if (ownFont_) return font_;
    if (const Band* b = band()) return b->font();
    return Band::defaultFont();
}

void TextPrintable::setFont(const QFont& f) {
    font_ = f;
    ownFont_ = true;
}

void TextPrintable::setFontSize(double points) {
    // Starts from the font in effect, so the band's family is kept; from then on, changes to the
    // band's font no longer reach this printable.
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void TextPrintable::setBold(bool on) {
    QFont f = font();
    f.setBold(on);
    setFont(f);
}

QSizeF TextPrintable::measure(const QFont& font, const QString& text, int wrapWidth) {
    QFontMetricsF fm(font, &unitDevice());
    if (wrapWidth <= 0) return {fm.horizontalAdvance(text), fm.height()};
    // The huge height leaves the wrapped text room to take as many lines as it needs.
    const QRectF r = fm.boundingRect(QRectF(0, 0, wrapWidth, 1e6), Qt::TextWordWrap, text);
    return r.size();
}

void TextPrintable::describe(PlacedElement& e, const PrintContext& ctx) const {
    e.text = text(ctx);
    e.font = font();
    e.textColor = textColor_;
    e.alignment = alignment_;
    e.background = transparent_ ? QColor() : color_;
    e.wordWrap = wordWrap_;
    if (autoSize_ && !wordWrap_) {
        // The edge the alignment anchors stays where it was designed.
        const int fitted = static_cast<int>(std::ceil(measure(e.font, e.text).width()));
        // With x 50, width 100 and text 60 wide, right alignment moves x to 90, keeping the right
        // edge at 150; centring moves it to 70.
        if (alignment_ & Qt::AlignRight) e.x += e.width - fitted;
        else if (alignment_ & Qt::AlignHCenter) e.x += (e.width - fitted) / 2;
        e.width = fitted;
    }
    if (wordWrap_ && autoStretch_) {
        const int needed = static_cast<int>(std::ceil(measure(e.font, e.text, e.width).height()));
        // Only grows: a height of 17 becomes 34 for text needing 34, but stays 17 for text needing
        // 12.
        e.height = std::max(e.height, needed);
    }
}

}  // namespace report
