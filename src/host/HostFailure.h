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

// The text every refused logon shows, whatever the reason.
inline QString logonDeniedText() { return QStringLiteral("Usuário ou senha inválidos."); }

}  // namespace host
