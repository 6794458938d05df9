/*
 * Guards nest through one counter: the first sets the wait cursor and the last restores it, both
 * only while an application object exists.
 */
#include "platform/ui/HourGlass.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {
namespace {
int g_depth = 0;
}

HourGlass::HourGlass() {
    if (g_depth++ == 0 && qGuiApp) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

HourGlass::~HourGlass() {
    if (--g_depth == 0 && qGuiApp) QGuiApplication::restoreOverrideCursor();
}

int HourGlass::depth() { return g_depth; }

}  // namespace ui
