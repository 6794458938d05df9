// The command-line tool: every command's normal use, and every failure as one
// line on standard error with a non-zero exit.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "support/TestSupport.h"

namespace {

using testsupport::runDbTool;

// The steps run in order on one folder and lean on each other: the table made here receives a
// single row, and the later queries expect exactly that row, so another insert would break both
// the "(1 row)" count and the CSV comparison.
TEST(OrbexDbTool, InitSqlAndCsv) {
    QTemporaryDir tmp;
    // Only the parent folder exists at this point, so the first init has to create "novo" itself,
    // and the second one meets a folder already set up.
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("novo"));
    auto init = runDbTool({QStringLiteral("init"), dir});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0) << "init again is an upgrade, not an error";

    auto create = runDbTool({QStringLiteral("sql"), dir,
                             QStringLiteral("CREATE TABLE ORBEX_MAT.T (ID NUMBER, NOME VARCHAR2(20), DATA DATE)")});
    ASSERT_EQ(create.exitCode, 0) << create.err.toStdString();
    // The name holds a comma, double quotes and accented letters on purpose: these are what the
    // CSV comparison below needs to exercise quoting and encoding.
    auto ins = runDbTool({QStringLiteral("sql"), dir,
                          QStringLiteral("INSERT INTO ORBEX_MAT.T VALUES (1, 'ação, \"x\"', "
                                         "TO_DATE('05/02/2026','DD/MM/YYYY'))")});
    ASSERT_EQ(ins.exitCode, 0) << ins.err.toStdString();
    EXPECT_EQ(ins.out.trimmed(), QStringLiteral("1 row changed"));

    auto table = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("SELECT ID, NOME, DATA FROM ORBEX_MAT.T")});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    // The date comes back day first without any TO_CHAR in the query, in the same form in which it
    // was given to TO_DATE.
    EXPECT_TRUE(table.out.contains(QStringLiteral("05/02/2026"))) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains(QStringLiteral("(1 row)")));

    auto csv = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--csv"),
                          QStringLiteral("SELECT ID, NOME FROM ORBEX_MAT.T")});
    // A field with a comma or a quote is wrapped in quotes and its inner quotes are doubled, so
    // ação, "x" becomes "ação, ""x""", while the number stays bare. The whole output is compared,
    // so a heading row would fail here.
    EXPECT_EQ(csv.out, QStringLiteral("1,\"ação, \"\"x\"\"\"\n"));

    // The user is given in lower case and USER answers in upper case, as the server does with a
    // name that is not quoted.
    auto user = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--user"), QStringLiteral("pedro"),
                           QStringLiteral("--csv"), QStringLiteral("select user from dual")});
    EXPECT_EQ(user.out, QStringLiteral("PEDRO\n"));
}

// Whole numbers print whole up to the edge of exact integers and in
// exponent form beyond it, however large the number (no integer conversion
// of a number that does not fit).
TEST(OrbexDbTool, NumbersPrintWholeOrWithAnExponent) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
    // Each row pairs a query with its whole output, line end included. The first sits one below
    // 1e15 on both sides of zero and keeps its 15 digits; 1e15 itself already takes the exponent.
    // 1e300 is far beyond a 64-bit integer, so TRUNC and ROUND have to work on it without passing
    // through one.
    const struct {
        const char* sql;
        const char* out;
    } cases[] = {
        {"select 999999999999999, -999999999999999 from dual", "999999999999999,-999999999999999\n"},
        {"select 1e15, 2.5 from dual", "1e+15,2.5\n"},
        {"select trunc(1e300), -1e300 from dual", "1e+300,-1e+300\n"},
        {"select round(1e300, 2) from dual", "1e+300\n"},
    };
    for (const auto& c : cases) {
        const auto r = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--csv"), QString::fromUtf8(c.sql)});
        EXPECT_EQ(r.exitCode, 0) << c.sql << ": " << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.out) << c.sql;
    }
}

TEST(OrbexDbTool, FailuresAreOneLineAndNonZero) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
    // The folder "nada" is never created, so it stands for a missing database in three commands.
    // The other two cases use a good folder and fail on the statement: an unknown table and a
    // CONNECT BY query.
    const QList<QStringList> cases = {
        {QStringLiteral("sql"), QDir(tmp.path()).filePath(QStringLiteral("nada")), QStringLiteral("select 1 from dual")},
        {QStringLiteral("sql"), dir, QStringLiteral("select * from tabela_que_nao_existe")},
        {QStringLiteral("sql"), dir, QStringLiteral("select 1 from dual connect by level < 3")},
        {QStringLiteral("check"), QDir(tmp.path()).filePath(QStringLiteral("nada"))},
        {QStringLiteral("passwd"), QDir(tmp.path()).filePath(QStringLiteral("nada")), QStringLiteral("ANA")},
    };
    for (const QStringList& args : cases) {
        // The input line matters to passwd, which reads the password from standard input: an empty
        // password also ends with 1, so a filled one keeps that from being the cause of the
        // failure.
        auto r = runDbTool(args, "x\n");
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        // Counting line ends catches both a message spread over several lines and one that lacks
        // its final line end.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("orbex-db: "))) << r.err.toStdString();
    }
    // Exit code 2 marks a command line the tool cannot understand; 1 marks a command it understood
    // but could not carry out.
    EXPECT_EQ(runDbTool({QStringLiteral("frobnicate")}).exitCode, 2);
}

TEST(OrbexDbTool, PasswdNeverEchoesThePassword) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
    auto r = runDbTool({QStringLiteral("passwd"), dir, QStringLiteral("ana")}, "Muito-Secreta-9\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Both outputs are joined before the search, so the password is found whichever stream it
    // leaks to. The next check does the same for the stored hash, whose encoded form carries the
    // algorithm's name.
    EXPECT_FALSE((r.out + r.err).contains(QStringLiteral("Muito-Secreta-9")));
    EXPECT_FALSE((r.out + r.err).contains(QStringLiteral("argon2")));
    // A bare line end is an empty password, which is refused even for a user who already has one.
    auto empty = runDbTool({QStringLiteral("passwd"), dir, QStringLiteral("ana")}, "\n");
    EXPECT_EQ(empty.exitCode, 1);
}

TEST(OrbexDbTool, CheckFindsADamagedFile) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
    ASSERT_EQ(runDbTool({QStringLiteral("sql"), dir, QStringLiteral("CREATE TABLE ORBEX_MAT.T (N NUMBER)")}).exitCode, 0);
    // This check before the damage shows that the folder was good, so the failure below can come
    // only from the overwritten bytes.
    EXPECT_EQ(runDbTool({QStringLiteral("check"), dir}).out.trimmed(), QStringLiteral("ok"));
    QFile f(QDir(dir).filePath(QStringLiteral("orbex_mat.db")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(0);
    // An SQLite file starts with a 100-byte header. Replacing just that, with the length
    // unchanged, leaves a file the engine no longer recognises as a database.
    f.write(QByteArray(100, 'z'));
    // QFile buffers its writes, so the file must be closed before the tool reads it, or the damage
    // might not be on disk yet.
    f.close();
    auto r = runDbTool({QStringLiteral("check"), dir});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("orbex_mat.db"))) << r.err.toStdString();
}

}  // namespace

namespace {

// What the tool says when it is called wrongly or meets a damaged folder:
// one line that names the problem (and, for a folder, the file and what to do).
TEST(OrbexDbTool, SaysClearlyWhatIsWrong) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
    const QString mainFile = QDir(dir).filePath(QStringLiteral("main.db"));
    struct Case {
        QStringList args;
        int exitCode;
        QString says;
    };
    // The cases with code 2 are mistakes in the command line, those with 1 concern the path or
    // folder given. The last differs from a plain init, which accepts an existing folder as an
    // upgrade: with --demo a folder that holds files is refused.
    const QList<Case> cases = {
        {{}, 2, QStringLiteral("a command is required")},
        {{QStringLiteral("init")}, 2, QStringLiteral("init needs a database folder")},
        {{QStringLiteral("frob"), dir}, 2, QStringLiteral("unknown command frob")},
        {{QStringLiteral("init"), dir, QStringLiteral("--bogus")}, 2, QStringLiteral("unknown option --bogus")},
        {{QStringLiteral("init"), dir, QStringLiteral("--demo"), QStringLiteral("--scale"), QStringLiteral("1")},
         2,
         QStringLiteral("--demo and --scale cannot go together")},
        {{QStringLiteral("sql"), dir}, 2, QStringLiteral("a statement is required")},
        {{QStringLiteral("sql"), dir, QStringLiteral("--csvv"), QStringLiteral("select 1 from dual")},
         2,
         QStringLiteral("unknown option --csvv")},
        {{QStringLiteral("passwd"), dir}, 2, QStringLiteral("a user is required")},
        {{QStringLiteral("check"), mainFile}, 1, QStringLiteral("is a file, not a database folder")},
        {{QStringLiteral("init"), dir, QStringLiteral("--demo")}, 1, QStringLiteral("already holds files")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const auto r = runDbTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // A statement may start with a comment, of either kind.
    for (const QString& sql : {QStringLiteral("-- quantos\nSELECT 1 FROM DUAL"), QStringLiteral("/* x */ SELECT 1 FROM DUAL")}) {
        const auto r = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--csv"), sql});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QStringLiteral("1\n"));
    }
}

TEST(OrbexDbTool, InvalidUtf8IsRefused) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
    // With sh -c, the first word after the script becomes $0, here the tool's path, and the next
    // becomes $1, the folder. printf turns \377 into the single byte 0xFF, which never occurs in
    // valid UTF-8 and which a QString argument could not carry.
    QProcess p;
    // Through a shell, so the bytes reach the tool as they are.
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" sql \"$1\" \"$(printf 'select \\377 from dual')\""),
                                         testsupport::dbToolPath(), dir});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("not valid UTF-8")));
}

// A damaged file is named, with what to do, by the check, by init (which
// cannot repair it) and by every session, whoever its user: one line each.
TEST(OrbexDbTool, ADamagedSchemaFileIsNamedEverywhere) {
    QTemporaryDir tmp;
    // A negative position counts back from the end of the file. ReadWrite keeps the existing
    // content, so only the given bytes change. A failed ASSERT leaves just this lambda, not the
    // test that called it.
    auto overwrite = [](const QString& path, qint64 at, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at < 0 ? f.size() + at : at));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    // The bytes follow a fixed pattern, starting 7, 138, 18, so each run damages the files in the
    // same way. The loop fills every byte, which is why the array can start uninitialized.
    auto noise = [](qint64 size) {
        QByteArray b(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i) b[i] = static_cast<char>((i * 131 + 7) % 251);
        return b;
    };
    // The sum needs N from every row, so the query has to read through the whole table and cannot
    // miss damaged pages in it.
    const QString readsAll = QStringLiteral("SELECT SUM(N) FROM ORBEX_MAT.MUITAS");
    // The last case writes 12288 bytes from 40960 before the end, so the header and the last 28672
    // bytes stay intact. The folder still opens, and the damage shows only when those pages are
    // read.
    const struct {
        const char* name;
        const char* file;
        std::function<void(const QString& path)> damage;
        bool opening;  // found as the folder opens (else only by reading the pages)
    } cases[] = {
        {"emptied", "orbex_rh.db", [](const QString& p) { QFile::resize(p, 0); }, true},
        {"overwritten with garbage", "orbex_mat.db",
         [&](const QString& p) { overwrite(p, 0, noise(QFileInfo(p).size())); }, true},
        {"header overwritten", "orbex_mat.db", [&](const QString& p) { overwrite(p, 0, QByteArray(100, 'z')); }, true},
        {"truncated", "orbex_mat.db", [](const QString& p) { QFile::resize(p, QFileInfo(p).size() / 2); }, true},
        {"main file overwritten", "main.db", [&](const QString& p) { overwrite(p, 0, noise(QFileInfo(p).size())); },
         true},
        {"pages overwritten in the middle", "orbex_mat.db",
         [&](const QString& p) { overwrite(p, -40960, noise(12288)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name is also its folder, so names must differ: a repeated one would run init
        // on a folder already damaged.
        const QString dir = QDir(tmp.path()).filePath(QString::fromLatin1(c.name));
        ASSERT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
        // 20000 rows, each with a number padded to 150 digits, put over 3,000,000 bytes in
        // orbex_mat.db, so the position 40960 bytes before its end lies far from the header.
        testsupport::execOnFolder(dir, "CREATE TABLE ORBEX_MAT.MUITAS (N NUMBER, T TEXT);"
                                       "INSERT INTO ORBEX_MAT.MUITAS WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL"
                                       " SELECT X + 1 FROM C WHERE X < 20000) SELECT X, PRINTF('%0150d', X) FROM C;");
        c.damage(QDir(dir).filePath(QString::fromLatin1(c.file)));
        QList<QStringList> commands = {
            {QStringLiteral("check"), dir},
            {QStringLiteral("sql"), dir, readsAll},
            {QStringLiteral("sql"), dir, QStringLiteral("--user"), QStringLiteral("ANA"), readsAll},
        };
        // These commands do not read the big table, so they are expected to fail only when the
        // damage is found on opening; a query on DUAL would succeed with bad pages in MUITAS.
        if (c.opening) {
            commands << QStringList{QStringLiteral("init"), dir}
                     << QStringList{QStringLiteral("sql"), dir, QStringLiteral("select 1 from dual")};
        }
        for (const QStringList& args : commands) {
            const auto r = runDbTool(args);
            EXPECT_EQ(r.exitCode, 1) << args.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
            // The file named must be the damaged one, not the one queried: with orbex_rh.db
            // emptied, a query on ORBEX_MAT must still point to orbex_rh.db.
            EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.file))) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("restore the folder from a backup"))) << r.err.toStdString();
        }
    }
    // A sequence lost from the counters is reported too.
    const QString dir2 = QDir(tmp.path()).filePath(QStringLiteral("db2"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), dir2}).exitCode, 0);
    ASSERT_EQ(runDbTool({QStringLiteral("sql"), dir2, QStringLiteral("select 1 from dual")}).exitCode, 0);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dir2).filePath(QStringLiteral("sequences.db")).toUtf8().constData(), &db), SQLITE_OK);
        // SQLite returns OK even when no row matches, so this line proves only that the statement
        // ran; the check's message below shows that the counter is really gone.
        EXPECT_EQ(sqlite3_exec(db, "DELETE FROM SEQUENCES WHERE NAME LIKE '%NUMERO_REQUISICAO'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The connection is closed before the tool runs, so the check meets the file with no other
        // session holding it.
        sqlite3_close(db);
    }
    const auto r = runDbTool({QStringLiteral("check"), dir2});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("SQ_NUMERO_REQUISICAO"))) << r.err.toStdString();
}

}  // namespace
