#pragma once
// The host's database session: opened as the user who logged in, set up as
// the suite sets up its sessions (NLS settings, company, program), and the
// place where the host leaves the connection parameters the module reads
// when it adopts the session. The host owns the session; the module only
// borrows it.
#include <QString>
#include <memory>

namespace suite {
class Session;
}

namespace host {

class HostSession {
public:
    // The program whose rights the module's requisition list works under.
    static constexpr const char* kProgram = "2054";

    // Opens a session on `folder` as `user`, checking the password. A refused
    // logon throws HostFailure(kExitLogon, logonDeniedText()); any other
    // failure HostFailure(kExitDatabase). The password is not kept.
    static std::unique_ptr<HostSession> logon(const QString& folder, const QString& user, const QString& password);
    ~HostSession();

    // The native handle handed to the module.
    suite::Session* handle() const { return session_.get(); }
    const QString& folder() const { return folder_; }
    QString user() const;

    // The company a user works in at first: the lowest of the companies the
    // user may use, or 1 when there is none.
    double defaultCompany();

    // Sets up the session for the module (NLS settings, the user's default
    // company, program 2054) and leaves the parameters it reads: server
    // name, user name, default company and language, replacing whatever
    // earlier parameters were left. No password is written.
    void prepareForModule(int language);
    // Removes the parameters left for the module, when it could not take
    // them. Reports nothing: it runs while another failure is reported.
    void discardModuleParameters() noexcept;

private:
    HostSession(QString folder, std::unique_ptr<suite::Session> session);

    QString folder_;
    std::unique_ptr<suite::Session> session_;
};

}  // namespace host
