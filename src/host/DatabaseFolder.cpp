#include "host/DatabaseFolder.h"

#include <QDir>
#include <QFileInfo>

#include "host/HostFailure.h"
#include "platform/db/Connection.h"
#include "suite/DemoData.h"
#include "suite/Installation.h"
#include "suite/Security.h"
#include "suite/Session.h"

namespace host {
namespace {

QString damaged(const QString& folder, const QString& reason) {
    return QStringLiteral("Banco de dados danificado ou inválido em %1: %2").arg(folder, reason);
}

}  // namespace

QString DatabaseFolder::defaultDemoFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/orbex/demo"));
}

bool DatabaseFolder::isMissing(const QString& folder) {
    const QDir dir(folder);
    return !dir.exists() || dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

void DatabaseFolder::createDemo(const QString& folder) {
    try {
        // The folder appears whole or not at all: a host stopped while it
        // builds leaves nothing to be taken for a damaged database.
        suite::Installation::create(folder, QString(), [](const QString& work) {
            suite::DemoData::generate(work, suite::DemoOptions{});
        });
    } catch (const std::exception& e) {
        throw HostFailure(kExitDatabase, QStringLiteral("Não foi possível criar o banco de demonstração em %1: %2")
                                             .arg(folder, QString::fromUtf8(e.what())));
    }
}

void DatabaseFolder::upgradeDemo(const QString& folder) {
    try {
        suite::Installation::initialize(folder);
    } catch (const std::exception& e) {
        throw HostFailure(kExitDatabase, damaged(folder, QString::fromUtf8(e.what())));
    }
}

void DatabaseFolder::verify(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        throw HostFailure(kExitDatabase, QStringLiteral("Banco de dados não encontrado: %1").arg(folder));
    try {
        // Opening as owner attaches every schema file and checks the version.
        db::Connection::openOwnerSession(folder);
        // The users' file too: a logon that cannot read it refuses every
        // password alike, which would hide the damage behind a wrong password.
        suite::Security::userExists(folder, QStringLiteral("ORBEX"));
    } catch (const std::exception& e) {
        throw HostFailure(kExitDatabase, damaged(folder, QString::fromUtf8(e.what())));
    }
}

}  // namespace host
