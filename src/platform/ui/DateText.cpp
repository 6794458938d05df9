/*
 * Builds the mask for the date edits and converts between their text and QDate. An empty date
 * passes both ways as a null date, while an incomplete or impossible one throws.
 */
#include "platform/ui/DateText.h"

#include <QRegularExpression>
#include <stdexcept>

#include "platform/db/DisplayFormat.h"

namespace ui {

QString dateInputMask() {
    const QChar sep = db::formatSettings().dateSeparator;
    // A separator that is a mask character must be escaped to stay literal.
    const QString s = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\").contains(sep) ? QStringLiteral("\\") + sep : QString(sep);
    return QStringLiteral("99") + s + QStringLiteral("99") + s + QStringLiteral("9999;_");
}

QString dateToText(const QDate& date) {
    if (!date.isValid()) return {};
    return db::DisplayFormat::formatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime(date, QTime(0, 0)));
}

QDate dateFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    // An untouched mask holds only blanks and separators, which means no date rather than a wrong
    // one.
    if (!trimmed.contains(QRegularExpression(QStringLiteral("\\d")))) return {};
    static const QRegularExpression whole(QStringLiteral("^(\\d{2})\\D(\\d{2})\\D(\\d{4})$"));
    const QRegularExpressionMatch m = whole.match(trimmed);
    QDate d;
    if (m.hasMatch()) d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern checks only the shape: "31/02/2024" matches it, but QDate finds no such day and
    // the text is refused.
    if (!d.isValid() || d.year() < 1) {
        throw std::runtime_error(QStringLiteral("Data inválida: %1").arg(trimmed).toStdString());
    }
    return d;
}

}  // namespace ui
