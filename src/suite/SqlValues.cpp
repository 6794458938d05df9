/*
 * Reads a server function's argument as a double according to its SQLite type; a blob gives
 * nothing, like a null.
 */
#include "suite/SqlValues.h"

namespace suite {

std::optional<double> argNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_TEXT: {
            if (sqlite3_value_bytes(v) == 0) return std::nullopt;
            bool ok = false;
            const double d = argText(v).trimmed().toDouble(&ok);
            if (ok) return d;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace suite
