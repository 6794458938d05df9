/*
 * Turns SQLite failures into wording a user can act on, and runs a file's first read so that a
 * failure carries that wording.
 */
#include "suite/EngineError.h"

#include <sqlite3.h>

#include <cstdlib>
#include <optional>

namespace suite {

Unreadable unreadable(int resultCode) {
    // The low byte is the primary code, so extended codes reach the same case: 261
    // (SQLITE_BUSY_RECOVERY) & 0xff is 5, SQLITE_BUSY.
    switch (resultCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {"is damaged", "restore the folder from a backup"};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {"is held by another program", "try again when it is done"};
    default:
        // Among them a write that was interrupted and that this account
        // cannot undo (SQLITE_READONLY_ROLLBACK).
        return {"cannot be read", "check that this account may read and write the folder's files"};
    }
}

bool failedOnDamage(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db) & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

long long readOrThrow(sqlite3* db, const std::string& sql, const std::string& what, const std::string& folder) {
    std::optional<long long> first;
    auto keepFirst = [](void* out, int columns, char** values, char**) {
        auto& f = *static_cast<std::optional<long long>*>(out);
        // Only the first row counts, even across several statements; a NULL there is kept as 0, so
        // later rows cannot replace it.
        if (!f) f = columns > 0 && values[0] ? std::atoll(values[0]) : 0;
        return 0;
    };
    if (sqlite3_exec(db, sql.c_str(), keepFirst, &first, nullptr) == SQLITE_OK) return first.value_or(0);
    const Unreadable u = unreadable(sqlite3_extended_errcode(db));
    throw EngineError(what + " of " + folder + " " + u.state + " (" + sqlite3_errmsg(db) + "); " + u.advice);
}

}  // namespace suite
