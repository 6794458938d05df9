/*
 * Keeps the caption that text() returns unchanged.
 */
#include "platform/report/Label.h"

namespace report {

Label::Label(const QString& caption, QObject* parent) : TextPrintable(parent), caption_(caption) {}

}  // namespace report
