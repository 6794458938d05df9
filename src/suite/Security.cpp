#include "suite/ConnectionSafety.h"
#include "suite/Security.h"

#include <sodium.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <string>

#include "suite/EngineError.h"
#include "suite/SuiteSchemas.h"

namespace suite {
namespace {

void ensureSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) throw EngineError("the password library could not be initialised");
    });
}

// A UTF-8 copy of a secret that is wiped when it goes out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString& s) : bytes_(s.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

std::string hashSecret(const QString& secret) {
    ensureSodium();
    SecretBytes bytes(secret);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw EngineError("out of memory while hashing a password");
    return std::string(out);
}

bool verifySecret(const std::string& hash, const QString& secret) {
    ensureSodium();
    SecretBytes bytes(secret);
    return crypto_pwhash_str_verify(hash.c_str(), bytes.data(), bytes.size()) == 0;
}

// A hash of nothing anyone knows (a random secret, thrown away), checked for
// unknown names so that they take as long to refuse as wrong passwords. It is
// fixed rather than made on first use: making it costs a whole hash, which
// would make the first refusal of an unknown name in a process twice as slow
// as a wrong password and so tell which names exist. Its cost parameters are
// those hashSecret uses for real passwords.
const std::string& decoyHash() {
    static const std::string h =
        "$argon2id$v=19$m=65536,t=2,p=1$JVtjQ4hN6oAdgh5/OSPbvA$GLbvYco8Jhj2pjbqJ0cD8FBTzz7YCsoioRP/zuDbZ/k";
    return h;
}

class SecurityDb {
public:
    explicit SecurityDb(const QString& folder, bool create = false) {
        const QString path = QDir(folder).filePath(kSecurityFile);
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw EngineError("database folder " + folder.toStdString() + " has no security file");
        }
        sqlite3_busy_timeout(db_, 10000);
        restrictConnection(db_);
    }
    ~SecurityDb() { sqlite3_close(db_); }
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string m = err ? err : "unknown error";
            sqlite3_free(err);
            throw EngineError(m);
        }
    }
    // Hash stored for a name in a table, or an empty string.
    std::string hashOf(const char* table, const QString& name) {
        std::string sql = std::string("SELECT PASSWORD_HASH FROM ") + table + " WHERE NAME = ?1";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw EngineError(sqlite3_errmsg(db_));
        const QByteArray n = name.toUpper().toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
        std::string hash;
        if (sqlite3_step(st) == SQLITE_ROW) {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (p) hash = p;
        }
        sqlite3_finalize(st);
        return hash;
    }
    void store(const char* table, const QString& name, const std::string& hash) {
        std::string sql = std::string("INSERT INTO ") + table +
                          " (NAME, PASSWORD_HASH) VALUES (?1, ?2)"
                          " ON CONFLICT(NAME) DO UPDATE SET PASSWORD_HASH = excluded.PASSWORD_HASH";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw EngineError(sqlite3_errmsg(db_));
        const QByteArray n = name.toUpper().toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, hash.c_str(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw EngineError(sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
};

void checkName(const QString& name, const char* what) {
    if (name.trimmed().isEmpty()) throw EngineError(std::string("a ") + what + " name is required");
}

}  // namespace

void Security::initialize(const QString& folder) {
    const QString path = QDir(folder).filePath(kSecurityFile);
    const bool existed = QFileInfo::exists(path);
    SecurityDb db(folder, true);
    // A new file is its owner's only; one that exists keeps the access it
    // was given (a shared folder's group reads it to log its members in).
    if (!existed) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db.exec(
        "CREATE TABLE IF NOT EXISTS USERS (NAME TEXT PRIMARY KEY, PASSWORD_HASH TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS ROLES (NAME TEXT PRIMARY KEY, PASSWORD_HASH TEXT NOT NULL);");
}

void Security::setUserPassword(const QString& folder, const QString& user, const QString& password) {
    checkName(user, "user");
    if (password.isEmpty()) throw EngineError("a password is required");
    SecurityDb(folder).store("USERS", user.trimmed(), hashSecret(password));
}

void Security::verifyUser(const QString& folder, const QString& user, const QString& password) {
    std::string hash;
    try {
        hash = SecurityDb(folder).hashOf("USERS", user.trimmed());
    } catch (const EngineError&) {
        hash.clear();
    }
    // The decoy keeps the time of a refusal independent of whether the user exists.
    const bool ok = verifySecret(hash.empty() ? decoyHash() : hash, password);
    if (hash.empty() || !ok || password.isEmpty()) throw EngineError(kLogonDenied);
}

bool Security::userExists(const QString& folder, const QString& user) {
    return !SecurityDb(folder).hashOf("USERS", user.trimmed()).empty();
}

void Security::setRolePassword(const QString& folder, const QString& role, const QString& password) {
    checkName(role, "role");
    if (password.isEmpty()) throw EngineError("a password is required");
    SecurityDb(folder).store("ROLES", role.trimmed(), hashSecret(password));
}

void Security::verifyRole(const QString& folder, const QString& role, const QString& password) {
    const std::string hash = SecurityDb(folder).hashOf("ROLES", role.trimmed());
    const bool ok = verifySecret(hash.empty() ? decoyHash() : hash, password);
    if (hash.empty() || !ok) throw EngineError("invalid password for role " + role.trimmed().toUpper().toStdString());
}

}  // namespace suite
