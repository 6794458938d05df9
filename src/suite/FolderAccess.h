#pragma once
// Who may open the files of a database folder. The engine opens its files
// with the rights of the process, so the operating system's permissions are
// what keep other local accounts out: a folder is its owner's alone (folder
// rwx------, files rw-------), or it is shared with the members of one group
// (folder rwxrws---, so files made later keep the group, files rw-rw----).
// Nobody else can read, write or even list it.
#include <QString>

namespace suite {

class FolderAccess {
public:
    // Makes `folder` (which must exist) and every file directly in it its
    // owner's only, or, with a group name, its owner's and that group's.
    // Throws EngineError naming the group or the file that could not be set.
    static void apply(const QString& folder, const QString& group = QString());
    // Throws EngineError unless a group of that name exists.
    static void checkGroup(const QString& group);
    // Creates `folder` (and missing parents) with the folder's permissions
    // already set, so no file in it is ever reachable by others.
    static void createFolder(const QString& folder);
};

}  // namespace suite
