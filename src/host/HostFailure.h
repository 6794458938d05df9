#pragma once
// Exit codes of orbex-host and the one exception its steps report through:
// a Portuguese message for the user and the code the process ends with.
#include <QString>
#include <stdexcept>

namespace host {

enum ExitCode : int {
    kExitOk = 0,
    kExitLogon = 1,          // logon refused, or the login window cancelled
    kExitUsage = 2,          // bad command line
    kExitDatabase = 3,       // database folder missing, damaged or not usable
    kExitModuleLoad = 4,     // librequisicoes.so missing or lacking an export
    kExitModuleFailed = 5,   // an export of the module failed
    kExitSnapshot = 6,       // the picture could not be made or written
};

class HostFailure : public std::runtime_error {
public:
    HostFailure(ExitCode code, const QString& message)
        : std::runtime_error(message.toStdString()), code_(code), message_(message) {}
    ExitCode code() const { return code_; }
    const QString& message() const { return message_; }

private:
    ExitCode code_;
    QString message_;
};

// One text of the host in its three languages (1 Portuguese, 2 Spanish,
// 3 English); a language outside them reads Portuguese.
struct HostText {
    const char* pt;
    const char* es;
    const char* en;
    QString in(int language) const {
        return QString::fromUtf8(language == 2 ? es : language == 3 ? en : pt);
    }
};

inline constexpr HostText kLogonDenied{"Usuário ou senha inválidos.", "Usuario o contraseña inválidos.",
                                       "Invalid user or password."};

// The text every refused logon shows, whatever the reason.
inline QString logonDeniedText(int language = 1) { return kLogonDenied.in(language); }

}  // namespace host
