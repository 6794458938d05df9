#pragma once
// A flat tool bar button that never takes the focus (so the control being
// edited keeps it). Its caption's '&' marks an accelerator: Alt+letter
// clicks it at once. An optional glyph (see Glyphs) sits above or beside
// the caption; the caption is navy and bold unless changed; the hint is
// the tooltip.
#include <QToolButton>

namespace ui {

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    enum class GlyphLayout { Beside, Above };

    explicit SpeedButton(QWidget* parent = nullptr);
    SpeedButton(const QString& caption, QWidget* parent = nullptr);

    void setCaption(const QString& caption) { setText(caption); }
    QString caption() const { return text(); }
    void setHint(const QString& hint) { setToolTip(hint); }
    QString hint() const { return toolTip(); }
    // A glyph by name (empty: none).
    void setGlyph(const QString& name);
    const QString& glyph() const { return glyph_; }
    void setGlyphLayout(GlyphLayout layout);
    GlyphLayout glyphLayout() const { return layout_; }
    void setFontColor(const QColor& color);
    QColor fontColor() const;
    void setBold(bool on);

protected:
    bool event(QEvent* e) override;

private:
    void updateStyle();

    QString glyph_;
    GlyphLayout layout_ = GlyphLayout::Beside;
};

}  // namespace ui
