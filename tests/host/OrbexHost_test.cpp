// orbex-host as a user runs it, on the offscreen platform: the snapshot of
// the module's window as the demo user, and every refused or broken start
// as one line on standard error with its own exit code and no picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "host/HostFailure.h"
#include "platform/db/Connection.h"
#include "suite/DemoData.h"
#include "suite/Installation.h"
#include "suite/Session.h"

namespace {

// Runs the real orbex-host program as a child process and judges it by its exit code, its output,
// the picture it writes and the session rows it leaves. The suite builds one demo database with
// this password and shares it between the tests, while each test gets its own scratch folder for
// pictures and data. Nearly every test goes through run, which prepares the environment, feeds
// standard input and collects the result in a HostRun. The password is kept in a constant so that
// the output can be searched for it.
const QString kPassword = QStringLiteral("Senha-Da-Demo-31");

struct HostRun {
    // Stays at -1 when the program could not be started; run sets -2 when it did not exit
    // normally.
    int exitCode = -1;
    QString out;
    QString err;
};

// ORBEX_HOST takes precedence when set. Otherwise the host is expected beside the test program:
// /proc/self/exe is resolved and its last part dropped, so "/b/bin/test" gives
// "/b/bin/orbex-host".
QString hostPath() {
    const QByteArray env = qgetenv("ORBEX_HOST");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section('/', 0, -2) + "/orbex-host";
}

class OrbexHostTest : public ::testing::Test {
protected:
    // One demo database for the whole suite: building it is the slow part.
    static void SetUpTestSuite() {
        // Kept by pointer so that the folder lives from suite setup to suite teardown; deleting it
        // there also removes the database from disk.
        tmp_ = new QTemporaryDir;
        demo_ = QDir(tmp_->path()).filePath("demo");
        suite::Installation::initialize(demo_);
        suite::DemoOptions options;
        options.password = kPassword;
        suite::DemoData::generate(demo_, options);
    }
    static void TearDownTestSuite() {
        delete tmp_;
        tmp_ = nullptr;
    }

    // Runs the program to its end and returns what it left. Passing another program tests a copied
    // installation, and passing a data folder tests the default database location.
    HostRun run(const QStringList& args, const QByteArray& input = {}, const QString& program = hostPath(),
                const QString& dataHome = QString()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Data goes to the scratch folder unless a test names another, so a run cannot touch the
        // demo database of whoever runs the tests.
        env.insert("XDG_DATA_HOME", dataHome.isEmpty() ? scratch.path() : dataHome);
        env.insert("XDG_RUNTIME_DIR", scratch.path());
        // A value inherited from the calling environment would otherwise reach the child and make
        // the result depend on the machine.
        env.remove("ORBEX_INSTALLATION");
        p.setProcessEnvironment(env);
        p.start(program, args);
        HostRun r;
        if (!p.waitForStarted(10000)) {
            r.err = "cannot start " + program;
            return r;
        }
        p.write(input);
        // Closing the channel gives the child an end of file, so a host reading its password from
        // standard input does not wait for more.
        p.closeWriteChannel();
        // The limit is 300000 milliseconds, or five minutes, which leaves room for a run that has
        // to create the demo database first.
        p.waitForFinished(300000);
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // Rows of ORBEX.ORBEX_SESSION left for a module.
    static int moduleRowsLeft() {
        // Opens a session of its own on the demo folder, because the host that wrote the rows has
        // already ended.
        auto s = db::Connection::openOwnerSession(demo_);
        db::Connection conn(s.get());
        auto st = conn.prepare("SELECT COUNT(*) FROM ORBEX.ORBEX_SESSION WHERE NAME LIKE '*BDE*%'");
        st->next();
        return st->value(0).toInt();
    }

    QString picture() const { return QDir(scratch.path()).filePath("janela.png"); }

    static QTemporaryDir* tmp_;
    static QString demo_;
    QTemporaryDir scratch;
};

QTemporaryDir* OrbexHostTest::tmp_ = nullptr;
QString OrbexHostTest::demo_;

// The host's own lines on standard error (the platform may add its notices).
QStringList hostLines(const QString& err) {
    QStringList lines;
    for (const QString& l : err.split('\n', Qt::SkipEmptyParts))
        if (l.startsWith("orbex-host: ")) lines << l;
    return lines;
}

void expectPictureOfAWindow(const QString& file) {
    const QImage image(file);
    // An image that failed to load is null, and its size would tell nothing, so the check stops
    // here.
    ASSERT_FALSE(image.isNull()) << file.toStdString();
    EXPECT_GT(image.width(), 100);
    EXPECT_GT(image.height(), 100);
}

TEST_F(OrbexHostTest, SnapshotAsTheDemoUserWithThePasswordFromStandardInput) {
    // The lower-case "ana" also checks that case does not matter in the name. The password arrives
    // with a line end, as when typed, which must not become part of it.
    const HostRun r = run({"--db", demo_, "--user", "ana", "--password", "-", "--language", "3", "--snapshot", picture()},
                          kPassword.toUtf8() + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    expectPictureOfAWindow(picture());
    EXPECT_FALSE((r.out + r.err).contains(kPassword));
    EXPECT_EQ(moduleRowsLeft(), 0) << "the module consumes the parameters the host left";
}

TEST_F(OrbexHostTest, RefusedAndBrokenStartsAreOneLineAndLeaveNoPicture) {
    QTemporaryDir broken;
    QFile garbage(QDir(broken.path()).filePath("main.db"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The file exists but holds no SQLite database, which separates "damaged" from the "not found"
    // case below.
    garbage.write(QByteArray(8192, '\x5a'));
    garbage.close();
    const QString nowhere = QDir(broken.path()).filePath("nao_existe");

    struct Case {
        QStringList args;
        int exitCode;
        QString text;
    };
    // The two logon cases share one text, so a wrong password and an unknown user look alike. The
    // last two fail on the command line itself and need neither user nor password.
    const QList<Case> cases = {
        {{"--db", demo_, "--user", "ANA", "--password", "Errada-77"}, host::kExitLogon, "Usuário ou senha inválidos."},
        {{"--db", demo_, "--user", "NINGUEM", "--password", kPassword}, host::kExitLogon, "Usuário ou senha inválidos."},
        {{"--db", nowhere, "--user", "ANA", "--password", kPassword}, host::kExitDatabase,
         "Banco de dados não encontrado: " + nowhere},
        {{"--db", broken.path(), "--user", "ANA", "--password", kPassword}, host::kExitDatabase,
         "Banco de dados danificado ou inválido em " + broken.path() + ": "},
        {{"--db", demo_, "--language", "4"}, host::kExitUsage, "--language"},
        {{"--db", demo_, "--usuario", "ANA"}, host::kExitUsage, "--usuario"},
    };
    for (const Case& c : cases) {
        // The snapshot option is added to every case, so a missing picture shows that the start
        // was refused and not merely that none was asked for.
        const HostRun r = run(c.args + QStringList{"--snapshot", picture()});
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << what << "\n" << r.err.toStdString();
        // These fail before any window exists: nothing but the host's line.
        EXPECT_EQ(r.err.count('\n'), 1) << what << "\n" << r.err.toStdString();
        EXPECT_EQ(hostLines(r.err).size(), 1) << what << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.text)) << what << "\n" << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Errada-77") || r.err.contains(kPassword)) << what;
        EXPECT_FALSE(QFile::exists(picture())) << what;
    }
}

TEST_F(OrbexHostTest, AModuleThatCannotBeLoadedIsNamedWithTheReason) {
    const QString bin = QFileInfo(hostPath()).absolutePath();
    struct Case {
        const char* stand_in;  // file copied as librequisicoes.so, or none
        const char* reason;
    };
    // With no file the loader's own reason is expected. The second case puts a real library in the
    // module's place: it can be opened, but the reason must mention DBSync.
    const Case cases[] = {{nullptr, "No such file"}, {"liborbexui.so", "DBSync"}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // The host is copied with its two libraries into an empty folder, so the module is looked
        // for there and the real build stays untouched.
        for (const char* f : {"orbex-host", "liborbexdb.so", "liborbexui.so"})
            ASSERT_TRUE(QFile::copy(QDir(bin).filePath(f), QDir(dir.path()).filePath(f))) << f;
        const QString module = QDir(dir.path()).filePath("librequisicoes.so");
        if (c.stand_in) {
            ASSERT_TRUE(QFile::copy(QDir(bin).filePath(c.stand_in), module));
        }

        const HostRun r = run({"--db", demo_, "--user", "ANA", "--password", kPassword, "--snapshot", picture()}, {},
                              QDir(dir.path()).filePath("orbex-host"));
        EXPECT_EQ(r.exitCode, host::kExitModuleLoad) << r.err.toStdString();
        EXPECT_EQ(hostLines(r.err).size(), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Não foi possível carregar o módulo " + module + ": ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(picture()));
        // The logon succeeded in both cases, so the host has to clear the parameters itself when
        // no module is there to take them.
        EXPECT_EQ(moduleRowsLeft(), 0) << "parameters no module took were left behind";
    }
}

TEST_F(OrbexHostTest, APictureThatCannotBeWrittenFails) {
    // The folder "sem_pasta" is never created, so the image cannot be saved although everything
    // before that step works.
    const QString file = QDir(scratch.path()).filePath("sem_pasta/janela.png");
    const HostRun r = run({"--db", demo_, "--user", "ANA", "--password", kPassword, "--snapshot", file});
    EXPECT_EQ(r.exitCode, host::kExitSnapshot) << r.err.toStdString();
    // Only the host's own lines are counted here, because a window has been shown by now and the
    // platform may have written notices too.
    EXPECT_EQ(hostLines(r.err).size(), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Não foi possível gravar a imagem " + file)) << r.err.toStdString();
}

// A fresh machine: without --db the demo database is created where the
// demo script keeps it, and the demo user logs in with the public password.
TEST_F(OrbexHostTest, WithoutDbTheDemoDatabaseIsCreatedOnFirstUse) {
    QTemporaryDir data;
    // There is no --db, and the data folder is empty and belongs to this test, so the host has to
    // create the database before it can log on.
    const HostRun r = run({"--user", "ANA", "--password", "demo", "--snapshot", picture()}, {}, hostPath(), data.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(data.path()).filePath("orbex/demo/main.db")).isFile());
    expectPictureOfAWindow(picture());
}

}  // namespace
