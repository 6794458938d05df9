#pragma once
// Data of the run itself: the date and time of printing, the page number, the
// page count, the report's title or the number of detail bands printed so
// far, after an optional fixed text ("Página: " + the number).
#include "platform/report/TextPrintable.h"

namespace report {

class SysData : public TextPrintable {
    Q_OBJECT
public:
    enum class Data { DateTime, Date, Time, PageNumber, PageCount, ReportTitle, DetailNumber };

    explicit SysData(Data data = Data::DateTime, QObject* parent = nullptr);
    ElementKind kind() const override { return ElementKind::SysData; }

    Data data() const { return data_; }
    void setData(Data d) { data_ = d; }
    // Printed before the value.
    const QString& prefix() const { return prefix_; }
    void setPrefix(const QString& t) { prefix_ = t; }

    // The page count is known only once every page has been laid out; until
    // then (ctx.pageCount 0) it reads as empty and the layout fills it in.
    bool needsPageCount() const { return data_ == Data::PageCount; }
    QString text(const PrintContext& ctx) const override;

private:
    Data data_;
    QString prefix_;
};

}  // namespace report
