#pragma once
// Creating, upgrading and checking a database folder, and the installation
// settings kept beside its files.
#include <QString>
#include <QStringList>
#include <functional>

namespace suite {

struct InstallationSettings {
    QString serviceName;      // the database folder the module's own connection opens
    QString accountUser;      // the module's own account, when it connects by itself
    QString accountPassword;
    QString rolePassword;     // the password of role ORBEX_USER
};

class Installation {
public:
    // Creates the folder's files when missing, or upgrades them to the
    // current schema version; all schema files change in one transaction.
    // Returns the version the folder had before (0 for a new folder).
    // A new folder is readable by its owner only; with a group name the
    // folder is shared with that group (see FolderAccess).
    static int initialize(const QString& folder, const QString& group = QString());
    // Makes a new database folder all or nothing: `fill` (may be empty)
    // writes the data into the folder being built, which only takes the
    // name `folder` once complete. `folder` must not exist or be empty.
    static void create(const QString& folder, const QString& group,
                       const std::function<void(const QString& work)>& fill);
    // Whether `folder` is missing or an empty folder.
    static bool isNewFolder(const QString& folder);
    // Problems found by an integrity check of every file; empty when sound.
    static QStringList check(const QString& folder);
    // What keeps a folder from working, without reading every page: missing
    // files, tables, sequences, users' tables, role or settings, or another
    // schema version. Each names its file and what to do.
    static QStringList incomplete(const QString& folder);
    // The files that a quick integrity check finds damaged or cannot read,
    // each named with what to do; empty when none.
    static QStringList damaged(const QString& folder);

    // Creates a sequence whose first NEXTVAL is `start`; an existing one is kept.
    static void createSequence(const QString& folder, const QString& name, double start = 1, double increment = 1);

    static InstallationSettings readSettings(const QString& folder);
    // Writes the settings readable by the owner only.
    static void writeSettings(const QString& folder, const InstallationSettings& s);
};

}  // namespace suite
