/*
 * Prints the same caption wherever it is placed: text() ignores the print context, so rows and
 * page numbers have no effect and only setCaption changes it.
 */
#pragma once
// A fixed caption.
#include "platform/report/TextPrintable.h"

namespace report {

class Label : public TextPrintable {
    Q_OBJECT
public:
    explicit Label(const QString& caption = {}, QObject* parent = nullptr);
    ElementKind kind() const override { return ElementKind::Label; }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& c) { caption_ = c; }
    QString text(const PrintContext&) const override { return caption_; }

private:
    QString caption_;
};

}  // namespace report
