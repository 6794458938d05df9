#pragma once
#include <stdexcept>
#include <string>

struct sqlite3;

namespace suite {

// A failure of the embedded engine, with the text a server would report.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs SQL text (one or more statements) on a raw handle; throws
// EngineError with the engine's message when a statement fails.
void execOrThrow(sqlite3* db, const std::string& sql);

// A file of a database folder that the engine could not read, by the result
// code of the failure: what it is ("is damaged", "is held by another
// program", "cannot be read") and what to do about it.
struct Unreadable {
    const char* state;
    const char* advice;
};
Unreadable unreadable(int resultCode);

// Whether the last failure on this connection met a damaged file.
bool failedOnDamage(sqlite3* db);
// Runs SQL text that is the first reading of one of a folder's files (a
// write interrupted in it is undone as it is read); a failure throws
// EngineError naming the file (`what`: "schema file orbex_mat.db"), what is
// wrong with it and what to do. Returns the first column of the first row
// as a whole number (0 when there is none).
long long readOrThrow(sqlite3* db, const std::string& sql, const std::string& what, const std::string& folder);

// The one message for every failed logon, whatever the reason, so that a
// caller cannot tell an unknown user from a wrong password.
inline constexpr const char* kLogonDenied = "invalid username/password; logon denied";

}  // namespace suite
