#pragma once
// A white strip of tool buttons laid out left to right: buttons take the
// bar's button size (70 x 26 unless changed) unless added with their own
// width, and grow wider when their caption and glyph need it (a caption is
// never cut); separators are blank space, dividers a thin vertical line. Hidden
// buttons leave no gap.
#include <QFrame>
#include <QSize>

class QAbstractButton;
class QHBoxLayout;

namespace ui {

class SpeedButton;

class ToolBar : public QFrame {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* parent = nullptr);

    // Applies to the buttons already added without a width of their own
    // and to those added later.
    void setButtonSize(const QSize& size);
    QSize buttonSize() const { return buttonSize_; }

    // A new flat button named `name` (its objectName).
    SpeedButton* addButton(const QString& name, const QString& caption, const QString& hint = {},
                           const QString& glyph = {}, int width = 0);
    // Adds a button made elsewhere; width 0: the bar's button width.
    void addButton(QAbstractButton* button, int width = 0);
    QWidget* addSeparator(const QString& name, int width = 5);
    QFrame* addDivider(const QString& name);
    void addWidget(QWidget* w);
    // Grows every button, and the bar, to the height its caption and glyph
    // need (a caption under its glyph needs more than the bar's button
    // height): called once the buttons have their final layout.
    void fitButtonHeights();

private:
    void sizeButton(QAbstractButton* b);

    QHBoxLayout* layout_;
    QSize buttonSize_{70, 26};
};

}  // namespace ui
