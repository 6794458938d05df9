/*
 * Gives a database folder and its files their group and mode bits, and throws EngineError at the
 * first refusal; changes made before that stay.
 */
#include "suite/FolderAccess.h"

#include <grp.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "suite/EngineError.h"

namespace suite {

namespace {

void setMode(const QString& path, mode_t mode) {
    if (::chmod(QFile::encodeName(path).constData(), mode) != 0)
        throw EngineError("cannot set the permissions of " + path.toStdString());
}

gid_t groupId(const QString& group) {
    const struct group* g = ::getgrnam(group.trimmed().toLocal8Bit().constData());
    if (!g) throw EngineError("there is no group named " + group.trimmed().toStdString());
    return g->gr_gid;
}

void setGroup(const QString& path, gid_t gid) {
    // A uid of -1 leaves the owner as it is.
    if (::chown(QFile::encodeName(path).constData(), static_cast<uid_t>(-1), gid) != 0)
        throw EngineError("cannot give " + path.toStdString() + " to the group (are you a member of it?)");
}

}  // namespace

void FolderAccess::apply(const QString& folder, const QString& group) {
    const bool shared = !group.trimmed().isEmpty();
    gid_t gid = 0;
    if (shared) {
        gid = groupId(group);
        // The group changes before the mode, here and for each file; otherwise the new group bits
        // would briefly admit the old group.
        setGroup(folder, gid);
    }
    setMode(folder, shared ? (S_IRWXU | S_IRWXG | S_ISGID) : S_IRWXU);
    // chmod and chown follow symbolic links, so links are left out to keep their targets
    // unchanged.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& f : files) {
        if (shared) setGroup(f.filePath(), gid);
        setMode(f.filePath(), shared ? (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP) : (S_IRUSR | S_IWUSR));
    }
}

// Only groupId's throw matters here; it lets initialize reject a wrong name before creating the
// folder.
void FolderAccess::checkGroup(const QString& group) { groupId(group); }

void FolderAccess::createFolder(const QString& folder) {
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    const QString parent = QFileInfo(absolute).absolutePath();
    // mkdir gets the mode itself, so the new folder never has wider access; one that already
    // exists keeps its mode.
    if (!QDir().mkpath(parent) || (::mkdir(QFile::encodeName(absolute).constData(), S_IRWXU) != 0 && errno != EEXIST))
        throw EngineError("cannot create folder " + folder.toStdString());
}

}  // namespace suite
