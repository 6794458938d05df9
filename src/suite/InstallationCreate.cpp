// Making a new database folder all or nothing: the folder is built beside
// its final place under a private work name and renamed into place only when
// it is complete, so a run that is killed or fails leaves no folder that
// looks usable. A later run clears the work folders of runs that are gone.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "suite/EngineError.h"
#include "suite/FolderAccess.h"
#include "suite/Installation.h"

namespace suite {

namespace {

QString workPrefix(const QFileInfo& target) { return QStringLiteral(".") + target.fileName() + QStringLiteral(".init-"); }

// Removes the work folders that runs which no longer exist left beside the
// target; those of a run still going on are left to it.
void removeAbandonedWork(const QFileInfo& target) {
    const QDir parent(target.absolutePath());
    const QString prefix = workPrefix(target);
    const QFileInfoList found =
        parent.entryInfoList({prefix + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& w : found) {
        bool ok = false;
        const pid_t pid = static_cast<pid_t>(w.fileName().mid(prefix.size()).toLongLong(&ok));
        const bool running = ok && pid > 0 && pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
        if (!running) QDir(w.absoluteFilePath()).removeRecursively();
    }
}

// Makes a rename in `dir` durable.
void syncFolder(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool Installation::isNewFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists()) return true;
    if (!info.isDir()) return false;
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

void Installation::create(const QString& folder, const QString& group,
                          const std::function<void(const QString&)>& fill) {
    if (folder.isEmpty()) throw EngineError("a database folder is required");
    if (!group.trimmed().isEmpty()) FolderAccess::checkGroup(group);
    const QFileInfo target(QFileInfo(folder).absoluteFilePath());
    if (target.exists() && !target.isDir()) throw EngineError(folder.toStdString() + " is a file, not a folder");
    if (!isNewFolder(folder))
        throw EngineError("folder " + folder.toStdString() +
                          " already holds files; give a new or empty folder (orbex-db init " + folder.toStdString() +
                          " without options upgrades or repairs an existing database)");
    if (!QDir().mkpath(target.absolutePath()))
        throw EngineError("cannot create folder " + target.absolutePath().toStdString());
    removeAbandonedWork(target);
    const QString work = QDir(target.absolutePath()).filePath(workPrefix(target) + QString::number(::getpid()));
    QDir(work).removeRecursively();
    try {
        initialize(work, group);
        if (fill) fill(work);
        InstallationSettings settings = readSettings(work);
        settings.serviceName = target.absoluteFilePath();
        writeSettings(work, settings);
        FolderAccess::apply(work, group);
        // rename() puts the whole folder in place at once; an empty folder
        // already there is replaced, one that another run filled meanwhile is not.
        if (::rename(QFile::encodeName(work).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) !=
            0) {
            const int err = errno;
            throw EngineError(err == ENOTEMPTY || err == EEXIST
                                  ? "folder " + folder.toStdString() + " was filled by someone else meanwhile"
                                  : "cannot put the new database in " + folder.toStdString() + ": " + std::strerror(err));
        }
        syncFolder(target.absolutePath());
    } catch (...) {
        QDir(work).removeRecursively();
        throw;
    }
}

}  // namespace suite
