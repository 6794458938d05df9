// The tool meets the size rules as the module does: `sql` reports a value
// too large for its column in the server's words and stores nothing, and
// `init` brings a folder of an earlier version up to the rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/TestSupport.h"

namespace {

using testsupport::runDbTool;

TEST(OrbexDbSizes, SqlRefusesWhatDoesNotFitAndInitUpgradesAnOlderFolder) {
    testsupport::TempSuiteFolder folder;
    const QString dir = folder.path();
    folder.execRaw(
        "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA,"
        " OBSERVACOES) VALUES (2026, 1, 46000, 'ANA', 1, 'antes')");
    testsupport::makeFolderBeforeSizeRules(dir);

    auto old = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("select 1 from dual")});
    EXPECT_EQ(old.exitCode, 1);
    EXPECT_TRUE(old.err.contains(QStringLiteral("orbex-db init"))) << old.err.toStdString();

    auto init = runDbTool({QStringLiteral("init"), dir});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_EQ(runDbTool({QStringLiteral("check"), dir}).exitCode, 0);

    const QString update = QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET OBSERVACOES = '%1' WHERE NUMERO_REQUISICAO = 1");
    auto refused = runDbTool({QStringLiteral("sql"), dir, update.arg(QString(499, u'a') + QStringLiteral("çã"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              QStringLiteral("orbex-db: ORA-12899: value too large for column \"ORBEX_MAT\".\"REQUISICAO\".\"OBSERVACOES\""
                             " (actual: 501, maximum: 500)\n"));
    auto kept = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--csv"),
                           QStringLiteral("SELECT OBSERVACOES FROM ORBEX_MAT.REQUISICAO")});
    EXPECT_EQ(kept.out, QStringLiteral("antes\n"));

    auto fits = runDbTool({QStringLiteral("sql"), dir, update.arg(QString(498, u'a') + QStringLiteral("çã"))});
    EXPECT_EQ(fits.exitCode, 0) << fits.err.toStdString();
}

}  // namespace
