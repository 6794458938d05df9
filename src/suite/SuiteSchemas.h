#pragma once
// The suite's schemas. A database is a folder holding main.db (with DUAL) and
// one SQLite file per schema, attached under the schema's name.
#include <QString>
#include <QStringList>

namespace suite {

// The nine schemas, attached in this order on every connection.
const QStringList& schemaNames();
// File of a schema inside a database folder ("orbex_mat.db").
QString schemaFileName(const QString& schema);

inline constexpr const char* kMainFile = "main.db";
// Non-transactional sequence counters; never attached to a session.
inline constexpr const char* kSequencesFile = "sequences.db";
// Users, roles and their password hashes; never attached to a session, so no
// statement of a session can read a hash.
inline constexpr const char* kSecurityFile = "security.db";
// Installation settings (service, module account, role password); readable by
// the installation's owner only.
inline constexpr const char* kInstallationFile = "installation.ini";

}  // namespace suite
