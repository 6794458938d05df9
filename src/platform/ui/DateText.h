#pragma once
// Dates typed through the mask "99/99/9999" (day, month, four-digit year,
// separated by the process's date separator) by the date edits.
#include <QDate>
#include <QString>

namespace ui {

// The input mask of a date edit, with '_' marking the places still to type.
QString dateInputMask();
// A date as the edits show it ("dd/mm/yyyy"); "" for a null date.
QString dateToText(const QDate& date);
// The date in a date edit's text: a null date when no digit was typed; an
// exception with the message "Data inválida: <text>" when the text is not a
// whole, existing date.
QDate dateFromText(const QString& text);

}  // namespace ui
