#include "support/TestSupport.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

#include "platform/db/Connection.h"
#include "suite/Installation.h"
#include "suite/Session.h"
#include "suite/SchemaScripts.h"
#include "suite/SuiteSchemas.h"

namespace testsupport {

TempSuiteFolder::TempSuiteFolder() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    path_ = QDir(dir_.path()).filePath(QStringLiteral("db"));
    suite::Installation::initialize(path_);
}

std::unique_ptr<suite::Session> TempSuiteFolder::ownerSession(const QString& user) const {
    return db::Connection::openOwnerSession(path_, user);
}

void TempSuiteFolder::execRaw(const char* sql) const {
    auto s = ownerSession();
    char* err = nullptr;
    if (sqlite3_exec(s->db(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

void makeFolderBeforeSizeRules(const QString& folder) {
    auto s = db::Connection::openOwnerSession(folder);
    std::string drops;
    sqlite3_stmt* st = nullptr;
    for (const QString& schema : suite::schemaNames()) {
        const std::string sql = "SELECT 'DROP TRIGGER \"" + schema.toStdString() + "\".\"' || name || '\"' FROM \"" +
                                schema.toStdString() + "\".sqlite_master WHERE type = 'trigger' AND name LIKE 'SIZE$%'";
        if (sqlite3_prepare_v2(s->db(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(s->db()));
        while (sqlite3_step(st) == SQLITE_ROW) drops += reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + std::string(";");
        sqlite3_finalize(st);
    }
    drops += "PRAGMA main.user_version = " + std::to_string(suite::kSizeRulesVersion - 1) + ";";
    if (sqlite3_exec(s->db(), drops.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(s->db()));
}

QString dbToolPath() {
    const QByteArray env = qgetenv("ORBEX_DB_TOOL");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    // Built beside the test programs.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2) +
           QStringLiteral("/orbex-db");
}

ToolResult runDbTool(const QStringList& args, const QByteArray& input) {
    QProcess p;
    p.start(dbToolPath(), args);
    ToolResult r;
    if (!p.waitForStarted(10000)) {
        r.err = QStringLiteral("cannot start ") + dbToolPath();
        return r;
    }
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace testsupport
