#pragma once
// The white tool bar strip across the top of the framework's windows: a
// 37-pixel panel without bevel holding a 5-pixel spacer at the top, the tool
// bar, and a line along its bottom. The parts carry the names windows use:
// Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel.
class QFrame;
class QWidget;

namespace ui {

class Panel;
class ToolBar;

struct ToolBarStrip {
    Panel* panel = nullptr;     // Panel_ToolBar; the window places it at its top
    Panel* spacer = nullptr;    // Panel_TopToolBar
    ToolBar* toolBar = nullptr; // ToolBar1
    QFrame* bevel = nullptr;    // Bevel_Panel
};

ToolBarStrip makeToolBarStrip(QWidget* parent);

// Grows the strip to hold its tool bar once the bar's buttons are fitted to
// their captions (ToolBar::fitButtonHeights); never below its 37 pixels.
void fitToolBarStrip(const ToolBarStrip& strip);

}  // namespace ui
