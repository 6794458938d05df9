#pragma once
// Fixtures shared by the tests: a fresh suite database folder per test.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace suite {
class Session;
}

namespace testsupport {

// A new, initialised database folder in a temporary directory, removed with
// the object.
class TempSuiteFolder {
public:
    TempSuiteFolder();
    const QString& path() const { return path_; }
    // A session as the owner, with the dialect's functions registered.
    std::unique_ptr<suite::Session> ownerSession(const QString& user = QStringLiteral("ORBEX")) const;
    // Runs statements as the owner (plain SQLite text, no dialect), for fixtures.
    void execRaw(const char* sql) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// Turns a current folder into one the version before the size rules made,
// rows and all, to test upgrades.
void makeFolderBeforeSizeRules(const QString& folder);

// Turns a current folder into one the version before the figures kept per
// company made (its ledger triggers, indexes and columns), rows and all.
void makeFolderBeforeKeptFigures(const QString& folder);

// Turns a current folder into one the version before the quota figures read
// from indexes made (item copies of their requisition, indexes, triggers).
void makeFolderBeforeQuotaFigures(const QString& folder);

// Turns a current folder into one the version before the quota figures kept
// per month made (their table and triggers), rows and all.
void makeFolderBeforeQuotaMonths(const QString& folder);

// Runs statements on a folder of any version through plain SQLite (every
// schema file attached, no server objects beyond the size rules' refusal),
// for older folders that a session refuses to open.
void execOnFolder(const QString& folder, const std::string& sql);

// Path of the orbex-db tool built beside the tests.
QString dbToolPath();

struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs orbex-db with arguments and standard input; waits for it.
ToolResult runDbTool(const QStringList& args, const QByteArray& input = {});

}  // namespace testsupport
