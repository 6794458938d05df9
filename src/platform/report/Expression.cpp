/*
 * Takes over the callable that text() runs at each call.
 */
#include "platform/report/Expression.h"

namespace report {

Expression::Expression(Function fn, QObject* parent) : TextPrintable(parent), fn_(std::move(fn)) {}

}  // namespace report
