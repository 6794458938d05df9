// The command-line tool: every command's normal use, and every failure as one
// line on standard error with a non-zero exit.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/TestSupport.h"

namespace {

using testsupport::runDbTool;

TEST(OrbexDbTool, InitSqlAndCsv) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("novo"));
    auto init = runDbTool({QStringLiteral("init"), dir});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0) << "init again is an upgrade, not an error";

    auto create = runDbTool({QStringLiteral("sql"), dir,
                             QStringLiteral("CREATE TABLE ORBEX_MAT.T (ID NUMBER, NOME VARCHAR2(20), DATA DATE)")});
    ASSERT_EQ(create.exitCode, 0) << create.err.toStdString();
    auto ins = runDbTool({QStringLiteral("sql"), dir,
                          QStringLiteral("INSERT INTO ORBEX_MAT.T VALUES (1, 'ação, \"x\"', "
                                         "TO_DATE('05/02/2026','DD/MM/YYYY'))")});
    ASSERT_EQ(ins.exitCode, 0) << ins.err.toStdString();
    EXPECT_EQ(ins.out.trimmed(), QStringLiteral("1 row changed"));

    auto table = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("SELECT ID, NOME, DATA FROM ORBEX_MAT.T")});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    EXPECT_TRUE(table.out.contains(QStringLiteral("05/02/2026"))) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains(QStringLiteral("(1 row)")));

    auto csv = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--csv"),
                          QStringLiteral("SELECT ID, NOME FROM ORBEX_MAT.T")});
    EXPECT_EQ(csv.out, QStringLiteral("1,\"ação, \"\"x\"\"\"\n"));

    auto user = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--user"), QStringLiteral("pedro"),
                           QStringLiteral("--csv"), QStringLiteral("select user from dual")});
    EXPECT_EQ(user.out, QStringLiteral("PEDRO\n"));
}

TEST(OrbexDbTool, FailuresAreOneLineAndNonZero) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
    const QList<QStringList> cases = {
        {QStringLiteral("sql"), QDir(tmp.path()).filePath(QStringLiteral("nada")), QStringLiteral("select 1 from dual")},
        {QStringLiteral("sql"), dir, QStringLiteral("select * from tabela_que_nao_existe")},
        {QStringLiteral("sql"), dir, QStringLiteral("select 1 from dual connect by level < 3")},
        {QStringLiteral("check"), QDir(tmp.path()).filePath(QStringLiteral("nada"))},
        {QStringLiteral("passwd"), QDir(tmp.path()).filePath(QStringLiteral("nada")), QStringLiteral("ANA")},
    };
    for (const QStringList& args : cases) {
        auto r = runDbTool(args, "x\n");
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("orbex-db: "))) << r.err.toStdString();
    }
    EXPECT_EQ(runDbTool({QStringLiteral("frobnicate")}).exitCode, 2);
}

TEST(OrbexDbTool, PasswdNeverEchoesThePassword) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
    auto r = runDbTool({QStringLiteral("passwd"), dir, QStringLiteral("ana")}, "Muito-Secreta-9\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE((r.out + r.err).contains(QStringLiteral("Muito-Secreta-9")));
    EXPECT_FALSE((r.out + r.err).contains(QStringLiteral("argon2")));
    auto empty = runDbTool({QStringLiteral("passwd"), dir, QStringLiteral("ana")}, "\n");
    EXPECT_EQ(empty.exitCode, 1);
}

TEST(OrbexDbTool, CheckFindsADamagedFile) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
    ASSERT_EQ(runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
    ASSERT_EQ(runDbTool({QStringLiteral("sql"), dir, QStringLiteral("CREATE TABLE ORBEX_MAT.T (N NUMBER)")}).exitCode, 0);
    EXPECT_EQ(runDbTool({QStringLiteral("check"), dir}).out.trimmed(), QStringLiteral("ok"));
    QFile f(QDir(dir).filePath(QStringLiteral("orbex_mat.db")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(0);
    f.write(QByteArray(100, 'z'));
    f.close();
    auto r = runDbTool({QStringLiteral("check"), dir});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("orbex_mat.db"))) << r.err.toStdString();
}

}  // namespace
