#pragma once
#include <stdexcept>
#include <string>

namespace suite {

// A failure of the embedded engine, with the text a server would report.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one message for every failed logon, whatever the reason, so that a
// caller cannot tell an unknown user from a wrong password.
inline constexpr const char* kLogonDenied = "invalid username/password; logon denied";

}  // namespace suite
