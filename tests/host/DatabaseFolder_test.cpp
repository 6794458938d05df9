// Telling a sound database folder from a missing or damaged one, and where
// the demo database lives.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "host/DatabaseFolder.h"
#include "host/HostFailure.h"
#include "suite/Installation.h"
#include "support/TestSupport.h"

namespace {

using host::DatabaseFolder;
using host::HostFailure;

// Checks how DatabaseFolder tells sound, damaged and missing folders apart, and where it puts the
// demo database. Each test works in a temporary directory that is removed at its end. The damage
// test initializes one sound folder, copies it once per fault, and expects verify to throw a
// HostFailure with the database exit code and a message naming the folder. This helper supplies
// the garbage files and the hidden one.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(DatabaseFolder, MissingAndDamagedFoldersAreTold) {
    QTemporaryDir tmp;
    auto folder = [&](const QString& name) { return QDir(tmp.path()).filePath(name); };
    QDir(tmp.path()).mkdir("vazia");
    QDir(tmp.path()).mkdir("lixo");
    writeFile(folder("lixo/main.db"), QByteArray(4096, 'x'));

    // A sound folder, then three copies of it each with one fault.
    const QString sound = folder("boa");
    suite::Installation::initialize(sound);
    // The untouched folder has to pass first; otherwise a refusal of its copies would say nothing
    // about the fault put into them.
    ASSERT_NO_THROW(DatabaseFolder::verify(sound));
    // Makes the target directory first, since QFile::copy does not create one, then copies the
    // top-level files only. It returns the new path so that a fault can be applied in the same
    // expression.
    auto copyOf = [&](const QString& name) {
        QDir(tmp.path()).mkdir(name);
        for (const QString& f : QDir(sound).entryList(QDir::Files))
            QFile::copy(QDir(sound).filePath(f), QDir(folder(name)).filePath(f));
        return folder(name);
    };
    QFile::remove(QDir(copyOf("sem_usuarios")).filePath("security.db"));
    writeFile(QDir(copyOf("usuarios_lixo")).filePath("security.db"), QByteArray(4096, 'y'));
    {
        sqlite3* db = nullptr;
        sqlite3_open(QDir(copyOf("versao")).filePath("main.db").toUtf8().constData(), &db);
        // The file stays a valid SQLite database with all its tables; only its version number is
        // changed, so this case tests the version check alone.
        sqlite3_exec(db, "PRAGMA user_version = 999", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // The folder "nada" is never created, which is why it alone expects the "not found" text; the
    // other five exist and count as damaged.
    const std::pair<QString, QString> cases[] = {
        {"nada", "Banco de dados não encontrado: "},
        {"vazia", "Banco de dados danificado ou inválido em "},
        {"lixo", "Banco de dados danificado ou inválido em "},
        {"sem_usuarios", "Banco de dados danificado ou inválido em "},
        {"usuarios_lixo", "Banco de dados danificado ou inválido em "},
        {"versao", "Banco de dados danificado ou inválido em "},
    };
    for (const auto& [name, text] : cases) {
        try {
            DatabaseFolder::verify(folder(name));
            ADD_FAILURE() << "accepted " << name.toStdString();
        } catch (const HostFailure& f) {
            EXPECT_EQ(f.code(), host::kExitDatabase) << name.toStdString();
            // Only the start is compared, so the message may go on with a reason after the
            // folder's path.
            EXPECT_TRUE(f.message().startsWith(text + folder(name))) << f.message().toStdString();
        }
    }
}

TEST(DatabaseFolder, DemoFolderFollowsXdgDataHome) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/dados");
    EXPECT_EQ(DatabaseFolder::defaultDemoFolder(), "/tmp/dados/orbex/demo");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DatabaseFolder::defaultDemoFolder(), QDir::homePath() + "/.local/share/orbex/demo");
    // The environment belongs to the whole process, so the earlier value is put back for later
    // tests; if there was none, the variable stays unset.
    if (!saved.isEmpty()) qputenv("XDG_DATA_HOME", saved);
}

TEST(DatabaseFolder, OnlyANonExistentOrEmptyFolderIsMissing) {
    QTemporaryDir tmp;
    EXPECT_TRUE(DatabaseFolder::isMissing(QDir(tmp.path()).filePath("nada")));
    EXPECT_TRUE(DatabaseFolder::isMissing(tmp.path()));
    // Directory listings in Qt leave out dot files by default, so a folder holding only this one
    // looks empty unless hidden entries are asked for.
    writeFile(QDir(tmp.path()).filePath(".oculto"), "x");
    EXPECT_FALSE(DatabaseFolder::isMissing(tmp.path()));
}

}  // namespace
