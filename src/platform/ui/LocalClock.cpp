/*
 * Gives the real local time unless a valid moment is held in g_fixed.
 */
#include "platform/ui/LocalClock.h"

namespace ui {
namespace {
QDateTime g_fixed;
}

QDateTime LocalClock::now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
void LocalClock::setFixed(const QDateTime& moment) { g_fixed = moment; }

}  // namespace ui
