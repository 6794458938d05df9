#pragma once
// The database folder the host works on: where the demo lives, creating it
// on first use, and telling a sound folder from a missing or damaged one
// before anybody is asked for a password.
#include <QString>

namespace host {

class DatabaseFolder {
public:
    // ${XDG_DATA_HOME:-$HOME/.local/share}/orbex/demo
    static QString defaultDemoFolder();

    // Whether there is nothing at `folder` yet: no folder, or an empty one.
    static bool isMissing(const QString& folder);
    // Creates the demo database in a missing folder. A failed creation
    // removes what it wrote and throws HostFailure(kExitDatabase).
    static void createDemo(const QString& folder);

    // Brings a demo folder made by an earlier version up to the current
    // schema, keeping its rows; a current folder is left as it is. Throws
    // HostFailure(kExitDatabase) when the folder cannot be upgraded.
    static void upgradeDemo(const QString& folder);

    // Throws HostFailure(kExitDatabase) unless `folder` holds a suite
    // database this program can open (files present and readable, schema at
    // the current version).
    static void verify(const QString& folder);
};

}  // namespace host
