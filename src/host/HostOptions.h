#pragma once
// The command line of orbex-host.
#include <QString>
#include <QStringList>
#include <optional>

namespace host {

struct HostOptions {
    QString databaseFolder;             // empty: the demo database
    QString user;                       // empty: asked in the login window
    std::optional<QString> password;    // set: no login window
    bool passwordFromStdin = false;     // "--password -": first line of standard input
    int language = 1;                   // 1 Portuguese, 2 Spanish, 3 English
    bool modeless = false;
    QString snapshotFile;               // set: render the module's window and exit
    bool help = false;

    // Reads the arguments after the program name. A bad command line throws
    // HostFailure(kExitUsage) with a one-line message.
    static HostOptions parse(const QStringList& args);
    static QString usageText();
};

// The first line of standard input, without its line ending.
QString readPasswordLine();

}  // namespace host
