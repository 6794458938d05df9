#pragma once
// Users and roles of a database folder with Argon2id password hashes. The
// hashes live in security.db, a file no session attaches, so no statement can
// read them. No function here logs, prints or keeps a password.
#include <QString>

namespace suite {

class Security {
public:
    // Creates the user or replaces its password.
    static void setUserPassword(const QString& folder, const QString& user, const QString& password);
    // Throws EngineError(kLogonDenied) unless the user exists and the password
    // matches. An unknown user costs the same hash computation as a known one.
    static void verifyUser(const QString& folder, const QString& user, const QString& password);
    static bool userExists(const QString& folder, const QString& user);

    static void setRolePassword(const QString& folder, const QString& role, const QString& password);
    // Throws EngineError unless the role exists and the password matches.
    static void verifyRole(const QString& folder, const QString& role, const QString& password);

    // Creates the security file's tables when missing.
    static void initialize(const QString& folder);
};

}  // namespace suite
