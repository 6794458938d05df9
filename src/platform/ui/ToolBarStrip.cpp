/*
 * Builds the strip as one panel that owns the spacer, the tool bar and the line, stacked in a
 * vertical layout. The returned struct holds plain pointers, valid while the panel lives. Once the
 * buttons are in place, fitToolBarStrip recomputes the panel's height from its parts.
 */
#include "platform/ui/ToolBarStrip.h"

#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/Panel.h"
#include "platform/ui/ToolBar.h"

namespace ui {

ToolBarStrip makeToolBarStrip(QWidget* parent) {
    ToolBarStrip s;
    s.panel = new Panel(parent);
    s.panel->setObjectName(QStringLiteral("Panel_ToolBar"));
    s.panel->setBevelOuter(Panel::Bevel::None);
    s.panel->setColor(Qt::white);
    s.panel->setFixedHeight(37);

    s.spacer = new Panel(s.panel);
    s.spacer->setObjectName(QStringLiteral("Panel_TopToolBar"));
    s.spacer->setBevelOuter(Panel::Bevel::None);
    s.spacer->setColor(Qt::white);
    s.spacer->setFixedHeight(5);

    s.toolBar = new ToolBar(s.panel);
    s.toolBar->setObjectName(QStringLiteral("ToolBar1"));

    s.bevel = new QFrame(s.panel);
    s.bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    s.bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    s.bevel->setFixedHeight(2);

    auto* layout = new QVBoxLayout(s.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(s.spacer);
    layout->addWidget(s.toolBar);
    // Takes up any spare height, so the line stays at the bottom. With the initial heights there
    // is none: 5 + 30 + 2 = 37.
    layout->addStretch(1);
    layout->addWidget(s.bevel);
    return s;
}

void fitToolBarStrip(const ToolBarStrip& strip) {
    strip.toolBar->fitButtonHeights();
    // The parts have fixed heights, so their maximum is their real height, even before the layout
    // has run. A bar grown to 44 gives 5 + 44 + 2 = 51.
    const int needed = strip.spacer->maximumHeight() + strip.toolBar->maximumHeight() + strip.bevel->maximumHeight();
    strip.panel->setFixedHeight(std::max(37, needed));
}

}  // namespace ui
