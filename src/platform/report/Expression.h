#pragma once
// A text computed by the caller each time the printable is laid out (a count,
// a sum, values joined from several fields). The function may read the
// report's run state (Report::pageNumber, Report::detailNumber).
#include <functional>

#include "platform/report/TextPrintable.h"

namespace report {

class Expression : public TextPrintable {
    Q_OBJECT
public:
    using Function = std::function<QString()>;

    explicit Expression(Function fn = {}, QObject* parent = nullptr);
    ElementKind kind() const override { return ElementKind::Expression; }

    const Function& function() const { return fn_; }
    void setFunction(Function fn) { fn_ = std::move(fn); }
    QString text(const PrintContext&) const override { return fn_ ? fn_() : QString(); }

private:
    Function fn_;
};

}  // namespace report
