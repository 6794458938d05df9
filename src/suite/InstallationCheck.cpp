// The check of a database folder: every file opens and passes SQLite's
// integrity check, every schema file holds the tables its scripts create,
// the main file has this program's schema version, every sequence exists,
// the security file has its tables and the module's role, the settings name
// the role's password, and no stored value exceeds its declared size.
// Each problem names its file.
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <map>

#include "suite/ConnectionSafety.h"
#include "suite/EngineError.h"
#include "suite/Installation.h"
#include "suite/SchemaScripts.h"
#include "suite/Session.h"
#include "suite/SizeRules.h"
#include "suite/SuiteSchemas.h"

namespace suite {

namespace {

// One file of the folder, opened for reading and writing (never created):
// a write that was interrupted in it (a hot journal) is undone as it is
// first read, as any session does, so the check judges the file and not
// the journal an interrupted writer left beside it.
class File {
public:
    explicit File(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            fail();
            sqlite3_close(h_);
            h_ = nullptr;
            return;
        }
        sqlite3_extended_result_codes(h_, 1);
        sqlite3_busy_timeout(h_, 10000);
        restrictConnection(h_);
    }
    ~File() { sqlite3_close(h_); }
    sqlite3* handle() const { return h_; }
    // The first failure, with what to do about it; empty while none.
    const QString& error() const { return error_; }
    // The first column of every row; a failure is kept in error().
    QStringList column(const char* sql) {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h_, sql, -1, &st, nullptr) != SQLITE_OK) {
            fail();
            return out;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (rc != SQLITE_DONE) fail();
        sqlite3_finalize(st);
        return out;
    }

private:
    void fail() {
        if (!error_.isEmpty()) return;
        if (!h_) {
            error_ = QStringLiteral("cannot be read (out of memory)");
            return;
        }
        const Unreadable u = unreadable(sqlite3_extended_errcode(h_));
        error_ = QStringLiteral("%1 (%2); %3")
                     .arg(QString::fromLatin1(u.state), QString::fromUtf8(sqlite3_errmsg(h_)), QString::fromLatin1(u.advice));
    }

    sqlite3* h_ = nullptr;
    QString error_;
};

// The tables the scripts create in each schema file, by file name.
const std::map<QString, QSet<QString>>& expectedTables() {
    static const std::map<QString, QSet<QString>> tables = [] {
        std::map<QString, QSet<QString>> t;
        static const QRegularExpression re(QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)\\.(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
        for (const SchemaScript& s : schemaScripts()) {
            auto it = re.globalMatch(QString::fromUtf8(s.sql));
            while (it.hasNext()) {
                const auto m = it.next();
                t[schemaFileName(m.captured(1).toUpper())].insert(m.captured(2).toUpper());
            }
        }
        return t;
    }();
    return tables;
}

QString listed(QStringList names) {
    names.sort();
    const qsizetype shown = std::min<qsizetype>(names.size(), 4);
    QString out = names.mid(0, shown).join(QStringLiteral(", "));
    if (names.size() > shown) out += QStringLiteral(" and %1 more").arg(names.size() - shown);
    return out;
}

constexpr const char* kRepair = "run orbex-db init on the folder to repair it";
constexpr const char* kRestore = "restore the folder from a backup";

void checkSchemaFile(File& f, const QString& name, QStringList& problems) {
    const auto expected = expectedTables().find(name);
    if (expected == expectedTables().end()) return;
    QSet<QString> present;
    for (const QString& t : f.column("SELECT UPPER(name) FROM sqlite_master WHERE type = 'table'")) present.insert(t);
    QStringList missing;
    for (const QString& t : expected->second)
        if (!present.contains(t)) missing << t;
    if (missing.isEmpty()) return;
    problems << QStringLiteral("%1: %2 of its %3 tables are missing (%4); %5")
                    .arg(name)
                    .arg(missing.size())
                    .arg(expected->second.size())
                    .arg(listed(missing), QString::fromLatin1(kRestore));
}

void checkSequences(File& f, QStringList& problems) {
    QSet<QString> present;
    for (const QString& n : f.column("SELECT NAME FROM SEQUENCES")) present.insert(n);
    QStringList missing;
    for (const SequenceDefinition& d : sequenceDefinitions()) {
        const QString n = normalizedObjectName(QString::fromLatin1(d.name));
        if (!present.contains(n)) missing << n;
    }
    if (!missing.isEmpty())
        problems << QStringLiteral("%1: sequences missing (%2); %3")
                        .arg(QString::fromLatin1(kSequencesFile), listed(missing), QString::fromLatin1(kRestore));
}

void checkSecurity(File& f, QStringList& problems) {
    const QStringList tables = f.column("SELECT UPPER(name) FROM sqlite_master WHERE type = 'table'");
    if (!tables.contains(QStringLiteral("USERS")) || !tables.contains(QStringLiteral("ROLES"))) {
        problems << QStringLiteral("%1: the users' tables are missing; %2")
                        .arg(QString::fromLatin1(kSecurityFile), QString::fromLatin1(kRepair));
        return;
    }
    if (!f.column("SELECT NAME FROM ROLES").contains(QStringLiteral("ORBEX_USER")))
        problems << QStringLiteral("%1: the role ORBEX_USER is missing; %2")
                        .arg(QString::fromLatin1(kSecurityFile), QString::fromLatin1(kRepair));
}

// The files of a folder, main file first.
QStringList folderFiles() {
    QStringList files = {QString::fromLatin1(kMainFile), QString::fromLatin1(kSequencesFile),
                         QString::fromLatin1(kSecurityFile)};
    for (const QString& s : schemaNames()) files << schemaFileName(s);
    return files;
}

// What an integrity check (`pragma`: integrity_check or quick_check) finds
// wrong in a file, as one phrase with what to do; empty when it is sound.
// A file that cannot be read at all is left to its error().
QString damageOf(File& f, const char* pragma) {
    QStringList found;
    for (const QString& row : f.column(pragma))
        for (const QString& line : row.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line != QLatin1String("ok") && !line.startsWith(QLatin1String("***"))) found << line.trimmed();
    if (found.isEmpty()) return {};
    return QStringLiteral("is damaged (%1%2); %3")
        .arg(found.first(), found.size() > 1 ? QStringLiteral(", and %1 more").arg(found.size() - 1) : QString(),
             QString::fromLatin1(kRestore));
}

}  // namespace

namespace {

// The problems of a folder; `deep` adds SQLite's integrity check and the
// declared sizes of every stored value, which read every page.
QStringList problemsOf(const QString& folder, bool deep) {
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) return {QStringLiteral("%1 is a file, not a database folder").arg(folder)};
    if (!info.exists()) return {QStringLiteral("folder %1 does not exist").arg(folder)};
    const QDir dir(folder);
    QStringList problems;
    for (const QString& name : folderFiles()) {
        const QString path = dir.filePath(name);
        if (!QFileInfo(path).isFile()) {
            problems << QStringLiteral("%1: missing; %2").arg(name, QString::fromLatin1(kRestore));
            continue;
        }
        File f(path);
        if (!f.handle()) {
            problems << QStringLiteral("%1 %2").arg(name, f.error());
            continue;
        }
        if (deep) {
            const QString damage = damageOf(f, "PRAGMA integrity_check");
            // Nothing else of a damaged file is worth reading: it is restored whole.
            if (!damage.isEmpty()) {
                problems << QStringLiteral("%1 %2").arg(name, damage);
                continue;
            }
        }
        f.column("SELECT COUNT(*) FROM sqlite_master");
        if (!f.error().isEmpty()) {
            problems << QStringLiteral("%1 %2").arg(name, f.error());
            continue;
        }
        if (name == QLatin1String(kMainFile)) {
            const int v = f.column("PRAGMA user_version").value(0).toInt();
            if (v != currentSchemaVersion())
                problems << QStringLiteral("%1: schema version %2, this program needs %3; %4")
                                .arg(name)
                                .arg(v)
                                .arg(currentSchemaVersion())
                                .arg(QString::fromLatin1(v < currentSchemaVersion() ? kRepair : kRestore));
        } else if (name == QLatin1String(kSequencesFile)) {
            checkSequences(f, problems);
        } else if (name == QLatin1String(kSecurityFile)) {
            checkSecurity(f, problems);
        } else {
            checkSchemaFile(f, name, problems);
            if (deep)
                for (const QString& v : sizeViolations(f.handle(), QStringLiteral("main")))
                    problems << QStringLiteral("%1: %2").arg(name, v);
        }
        if (!f.error().isEmpty()) problems << QStringLiteral("%1 %2").arg(name, f.error());
    }
    const InstallationSettings settings = Installation::readSettings(folder);
    if (settings.rolePassword.isEmpty() || settings.serviceName.isEmpty())
        problems << QStringLiteral("%1: the service or the role's password is missing; %2")
                        .arg(QString::fromLatin1(kInstallationFile), QString::fromLatin1(kRepair));
    return problems;
}

}  // namespace

QStringList Installation::check(const QString& folder) { return problemsOf(folder, true); }

QStringList Installation::incomplete(const QString& folder) { return problemsOf(folder, false); }

QStringList Installation::damaged(const QString& folder) {
    QStringList found;
    for (const QString& name : folderFiles()) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isFile()) continue;
        File f(path);
        const QString damage = f.handle() ? damageOf(f, "PRAGMA quick_check") : QString();
        if (!damage.isEmpty()) found << QStringLiteral("%1 %2").arg(name, damage);
        else if (!f.error().isEmpty()) found << QStringLiteral("%1 %2").arg(name, f.error());
    }
    return found;
}

}  // namespace suite
