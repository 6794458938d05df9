// Who may read a database folder: a new folder and every file in it belong
// to their owner alone; `--group` shares them with one local group; a group
// that does not exist is refused before anything is made.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/TestSupport.h"

namespace {

using testsupport::runDbTool;

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

gid_t groupOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_gid;
}

QFileInfoList filesOf(const QString& dir) { return QDir(dir).entryInfoList(QDir::Files | QDir::Hidden); }

TEST(OrbexDbAccess, ANewFolderAndItsFilesAreTheOwnersOnly) {
    QTemporaryDir tmp;
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--demo")}}) {
        const QString dir = QDir(tmp.path()).filePath(extra.isEmpty() ? QStringLiteral("plain") : QStringLiteral("demo"));
        auto init = runDbTool(QStringList{QStringLiteral("init"), dir} + extra);
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
        EXPECT_EQ(modeOf(dir), mode_t(0700));
        const QFileInfoList files = filesOf(dir);
        ASSERT_GE(files.size(), 10);
        for (const QFileInfo& f : files) EXPECT_EQ(modeOf(f.filePath()), mode_t(0600)) << f.fileName().toStdString();
    }
}

TEST(OrbexDbAccess, AGroupSharesTheFolderWithItsMembersOnly) {
    const struct group* g = ::getgrgid(::getegid());
    ASSERT_NE(g, nullptr);
    const QString group = QString::fromLocal8Bit(g->gr_name);
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("shared"));
    auto init = runDbTool({QStringLiteral("init"), dir, QStringLiteral("--group"), group});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_EQ(modeOf(dir), mode_t(02770));
    EXPECT_EQ(groupOf(dir), g->gr_gid);
    for (const QFileInfo& f : filesOf(dir)) {
        EXPECT_EQ(modeOf(f.filePath()), mode_t(0660)) << f.fileName().toStdString();
        EXPECT_EQ(groupOf(f.filePath()), g->gr_gid);
    }
    // A plain init later (an upgrade, a repair of the settings) leaves the
    // group its access to every file, the users' and the settings included.
    QFile ini(QDir(dir).filePath(QStringLiteral("installation.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.close();
    auto again = runDbTool({QStringLiteral("init"), dir});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    for (const QFileInfo& f : filesOf(dir))
        EXPECT_EQ(modeOf(f.filePath()), mode_t(0660)) << "after a plain init: " << f.fileName().toStdString();
    // A folder made private earlier is shared when init names a group later.
    const QString later = QDir(tmp.path()).filePath(QStringLiteral("later"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), later}).exitCode, 0);
    ASSERT_EQ(runDbTool({QStringLiteral("init"), later, QStringLiteral("--group"), group}).exitCode, 0);
    EXPECT_EQ(modeOf(later), mode_t(02770));
}

TEST(OrbexDbAccess, AnUnknownGroupIsRefusedBeforeAnythingIsMade) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("none"));
    auto init = runDbTool({QStringLiteral("init"), dir, QStringLiteral("--group"), QStringLiteral("no-such-group-x")});
    EXPECT_NE(init.exitCode, 0);
    EXPECT_TRUE(init.err.contains(QStringLiteral("no-such-group-x"))) << init.err.toStdString();
    EXPECT_EQ(init.err.trimmed().count(QLatin1Char('\n')), 0);
    EXPECT_FALSE(QFileInfo::exists(dir));
}

}  // namespace
