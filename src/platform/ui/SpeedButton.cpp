#include "platform/ui/SpeedButton.h"

#include <QEvent>
#include <QStyle>

#include "platform/ui/Glyphs.h"
#include "platform/ui/Guard.h"

namespace ui {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFontColor(QColor(0, 0, 128));
    setBold(true);
    updateStyle();
}

SpeedButton::SpeedButton(const QString& caption, QWidget* parent) : SpeedButton(parent) { setText(caption); }

void SpeedButton::setGlyph(const QString& name) {
    glyph_ = name;
    setIcon(name.isEmpty() ? QIcon() : Glyphs::icon(name));
    updateStyle();
}

void SpeedButton::setGlyphLayout(GlyphLayout layout) {
    layout_ = layout;
    updateStyle();
}

void SpeedButton::updateStyle() {
    if (icon().isNull()) {
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        setToolButtonStyle(layout_ == GlyphLayout::Above ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    }
}

// The colour applies to an enabled button only: a disabled one keeps the
// style's greyed text, so its caption reads as unavailable as its glyph.
void SpeedButton::setFontColor(const QColor& color) {
    QPalette p = palette();
    const QPalette greyed = style()->standardPalette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::ButtonText, color);
        p.setColor(g, QPalette::WindowText, color);
    }
    p.setColor(QPalette::Disabled, QPalette::ButtonText, greyed.color(QPalette::Disabled, QPalette::ButtonText));
    p.setColor(QPalette::Disabled, QPalette::WindowText, greyed.color(QPalette::Disabled, QPalette::WindowText));
    setPalette(p);
}

QColor SpeedButton::fontColor() const { return palette().color(QPalette::Active, QPalette::ButtonText); }

void SpeedButton::setBold(bool on) {
    QFont f = font();
    f.setBold(on);
    setFont(f);
}

bool SpeedButton::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        // The accelerator clicks at once (Qt would animate the press and
        // click later, and move the focus to the button).
        if (isEnabled()) guarded([this] { click(); });
        return true;
    }
    return QToolButton::event(e);
}

}  // namespace ui
