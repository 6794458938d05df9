#pragma once
// A printable that shows one text: font, colour, alignment, background, and
// how the rectangle follows the text (autoSize: the width fits the text on one
// line; wordWrap with autoStretch: the height grows to the wrapped lines, and
// the band grows with it).
#include <QColor>
#include <QFont>

#include "platform/report/Printable.h"

namespace report {

class TextPrintable : public Printable {
    Q_OBJECT
public:
    // The text this printable shows in the current run.
    virtual QString text(const PrintContext& ctx) const = 0;

    // The band's font until a font property is set here.
    QFont font() const;
    void setFont(const QFont& f);
    void setFontSize(double points);
    void setBold(bool on);
    bool hasOwnFont() const { return ownFont_; }

    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& c) { textColor_ = c; }
    // Horizontal alignment of the text in the rectangle: left, right or centre.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment a) { alignment_ = a & Qt::AlignHorizontal_Mask; }
    // Transparent printables show the band beneath; others fill with color().
    bool transparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; }
    QColor color() const { return color_; }
    void setColor(const QColor& c) { color_ = c; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on) { wordWrap_ = on; }
    bool autoStretch() const { return autoStretch_; }
    void setAutoStretch(bool on) { autoStretch_ = on; }

    // Size of a text in report units in a font, on one line or wrapped to a width.
    static QSizeF measure(const QFont& font, const QString& text, int wrapWidth = 0);

protected:
    using Printable::Printable;
    void describe(PlacedElement& e, const PrintContext& ctx) const override;

private:
    QFont font_;
    bool ownFont_ = false;
    QColor textColor_ = Qt::black;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool transparent_ = true;
    QColor color_ = Qt::white;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool autoStretch_ = false;
};

}  // namespace report
