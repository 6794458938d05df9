#pragma once
// Small helpers for server functions: reading arguments and setting results
// with the suite's conventions (empty text is null, numbers are doubles).
#include <sqlite3.h>

#include <QString>
#include <optional>

namespace suite {

inline bool isNull(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

inline QString argText(sqlite3_value* v) {
    if (isNull(v)) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// Numeric value of an argument, or nothing for null. Text is converted the way
// a server converts it implicitly; text that is no number yields nothing.
std::optional<double> argNumber(sqlite3_value* v);

inline void resultText(sqlite3_context* ctx, const QString& s) {
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

inline void resultNumber(sqlite3_context* ctx, std::optional<double> d) {
    if (d) sqlite3_result_double(ctx, *d);
    else sqlite3_result_null(ctx);
}

inline void resultError(sqlite3_context* ctx, const QString& message) {
    const QByteArray b = message.toUtf8();
    sqlite3_result_error(ctx, b.constData(), b.size());
}

}  // namespace suite
