#include "suite/ConnectionSafety.h"
#include "suite/Installation.h"

#include <sodium.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "suite/EngineError.h"
#include "suite/FolderAccess.h"
#include "suite/SchemaScripts.h"
#include "suite/Security.h"
#include "suite/Session.h"
#include "suite/SizeRules.h"
#include "suite/SuiteSchemas.h"
#include "suite/WriteTurn.h"

namespace suite {
namespace {

struct Db {
    sqlite3* h = nullptr;
    explicit Db(const QString& path, bool create = true) {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr) != SQLITE_OK) {
            const std::string m = h ? sqlite3_errmsg(h) : "out of memory";
            sqlite3_close(h);
            h = nullptr;
            throw EngineError("cannot open " + path.toStdString() + ": " + m);
        }
        sqlite3_busy_timeout(h, 10000);
        restrictConnection(h);
    }
    ~Db() { sqlite3_close(h); }
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string m = err ? err : sqlite3_errmsg(h);
            sqlite3_free(err);
            throw EngineError(m);
        }
    }
    int intValue(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        int v = 0;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return v;
    }
};

std::string sqlQuote(const QString& s) {
    std::string out = "'";
    for (char c : s.toStdString()) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

QString randomRolePassword() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    if (sodium_init() < 0) throw EngineError("the password library could not be initialised");
    QString s;
    for (int i = 0; i < 29; ++i) s += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return s;
}


}  // namespace

int Installation::initialize(const QString& folder, const QString& group) {
    if (folder.isEmpty()) throw EngineError("a database folder is required");
    if (!group.trimmed().isEmpty()) FolderAccess::checkGroup(group);
    QDir dir(folder);
    const bool created = !dir.exists();
    // A new folder is private from the start: no file in it is ever
    // reachable by another account, even before its own mode is set.
    if (created) FolderAccess::createFolder(folder);
    if (!group.trimmed().isEmpty()) FolderAccess::apply(folder, group);
    Security::initialize(folder);

    Db main(dir.filePath(kMainFile));
    // An upgrade writes like any other writer of the folder: in turn.
    WriteTurn turn(main.h, folder);
    // Each file is read first on its own, so one that is damaged is named
    // with what to do (init cannot repair it).
    const std::string where = folder.toStdString();
    readOrThrow(main.h, "SELECT COUNT(*) FROM main.sqlite_master", "main file " + std::string(kMainFile), where);
    main.exec("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA foreign_keys = OFF");
    for (const QString& schema : schemaNames())
        readOrThrow(main.h,
                    "ATTACH DATABASE " + sqlQuote(dir.filePath(schemaFileName(schema))) + " AS \"" +
                        schema.toStdString() + "\"",
                    "schema file " + schemaFileName(schema).toStdString(), where);
    // The sequence counters join the upgrade's transaction, so a version's
    // tables and the sequences that number them appear together or not at all.
    readOrThrow(main.h, "ATTACH DATABASE " + sqlQuote(dir.filePath(kSequencesFile)) + " AS SEQ",
                "sequences file " + std::string(kSequencesFile), where);
    main.exec("CREATE TABLE IF NOT EXISTS SEQ.SEQUENCES (NAME TEXT PRIMARY KEY, LAST_NUMBER REAL NOT NULL,"
              " INCREMENT_BY REAL NOT NULL DEFAULT 1)");
    const int before = main.intValue("PRAGMA main.user_version");
    const int target = currentSchemaVersion();
    if (before > target)
        throw EngineError("database folder " + folder.toStdString() + " was made by a newer version (schema " +
                          std::to_string(before) + ")");
    if (before < target) {
        if (const int rc = turn.begin(); rc != SQLITE_OK)
            throw EngineError("database folder " + folder.toStdString() + " could not be upgraded (" +
                              WriteTurn::failure(main.h, rc) + "); try again when its other writers are done");
        try {
            for (const auto& s : schemaScripts()) {
                if (s.version <= before) continue;
                main.exec(s.sql);
            }
            // Whatever the upgrade added, every sized column ends with its rule.
            createSizeRules(main.h, schemaNames());
            for (const auto& d : sequenceDefinitions())
                if (d.version > before)
                    main.exec("INSERT OR IGNORE INTO SEQ.SEQUENCES (NAME, LAST_NUMBER, INCREMENT_BY) VALUES (" +
                              sqlQuote(normalizedObjectName(QString::fromLatin1(d.name))) + ", " +
                              std::to_string(d.start - d.increment) + ", " + std::to_string(d.increment) + ")");
            main.exec("PRAGMA main.user_version = " + std::to_string(target));
            main.exec("COMMIT");
        } catch (...) {
            sqlite3_exec(main.h, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    InstallationSettings settings = readSettings(folder);
    bool changed = false;
    if (settings.rolePassword.isEmpty()) {
        settings.rolePassword = randomRolePassword();
        Security::setRolePassword(folder, QStringLiteral("ORBEX_USER"), settings.rolePassword);
        changed = true;
    }
    if (settings.serviceName.isEmpty()) {
        settings.serviceName = QFileInfo(folder).absoluteFilePath();
        changed = true;
    }
    if (changed) writeSettings(folder, settings);
    // A new folder's files are its owner's only, or its group's when one is
    // named; an existing folder keeps the access it was given unless a group
    // is named now.
    if (created || !group.trimmed().isEmpty()) FolderAccess::apply(folder, group);
    return before;
}

void Installation::createSequence(const QString& folder, const QString& name, double start, double increment) {
    Db seq(QDir(folder).filePath(kSequencesFile), false);
    seq.exec("INSERT OR IGNORE INTO SEQUENCES (NAME, LAST_NUMBER, INCREMENT_BY) VALUES (" +
             sqlQuote(normalizedObjectName(name)) + ", " + std::to_string(start - increment) + ", " +
             std::to_string(increment) + ")");
}

InstallationSettings Installation::readSettings(const QString& folder) {
    const QString path = QDir(folder).filePath(kInstallationFile);
    InstallationSettings s;
    if (!QFileInfo::exists(path)) return s;
    QSettings ini(path, QSettings::IniFormat);
    s.serviceName = ini.value(QStringLiteral("connection/service_name")).toString();
    s.accountUser = ini.value(QStringLiteral("connection/user_name")).toString();
    s.accountPassword = ini.value(QStringLiteral("connection/password")).toString();
    s.rolePassword = ini.value(QStringLiteral("connection/role_password")).toString();
    return s;
}

void Installation::writeSettings(const QString& folder, const InstallationSettings& s) {
    const QString path = QDir(folder).filePath(kInstallationFile);
    // Create the file empty and private before any secret is written into
    // it; a file that exists keeps its group's access (a shared folder's
    // members read the role's password), never more.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions access =
        QFileInfo::exists(path) ? QFile::permissions(path) & (owner | QFileDevice::ReadGroup | QFileDevice::WriteGroup)
                                : owner;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EngineError("cannot write " + path.toStdString());
        f.setPermissions(access | owner);
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("connection/service_name"), s.serviceName);
    ini.setValue(QStringLiteral("connection/user_name"), s.accountUser);
    ini.setValue(QStringLiteral("connection/password"), s.accountPassword);
    ini.setValue(QStringLiteral("connection/role_password"), s.rolePassword);
    ini.sync();
    if (ini.status() != QSettings::NoError) throw EngineError("cannot write " + path.toStdString());
}

}  // namespace suite
