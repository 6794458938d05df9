// The server's documented answers through `orbex-db sql` (the same table
// runs through Query in tests/platform/db): the tool types, converts and
// fails exactly as the module's queries do.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/db/ServerAnswerCases.h"
#include "support/TestSupport.h"

namespace {

TEST(OrbexDbAnswers, TableOfCasesThroughTheTool) {
    QTemporaryDir tmp;
    const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
    ASSERT_EQ(testsupport::runDbTool({QStringLiteral("init"), dir}).exitCode, 0);
    for (const servercases::Case& c : servercases::cases()) {
        SCOPED_TRACE(c.name);
        const auto r = testsupport::runDbTool(
            {QStringLiteral("sql"), dir, QStringLiteral("--csv"), QString::fromUtf8(c.sql)});
        if (!c.error) {
            EXPECT_EQ(r.exitCode, 0) << c.sql << ": " << r.err.toStdString();
            QString out = r.out;
            if (out.endsWith(QLatin1Char('\n'))) out.chop(1);
            EXPECT_EQ(out.toStdString(), c.answer) << c.sql;
        } else {
            EXPECT_EQ(r.exitCode, 1) << c.sql << " answered " << r.out.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << r.err.toStdString();
        }
    }
}

}  // namespace
