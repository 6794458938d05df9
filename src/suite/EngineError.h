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

// The one message for every failed logon, whatever the reason, so that a
// caller cannot tell an unknown user from a wrong password.
inline constexpr const char* kLogonDenied = "invalid username/password; logon denied";

}  // namespace suite
