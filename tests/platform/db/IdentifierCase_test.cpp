// Unquoted names are upper case, as on the server: result columns are named
// "NOME" however a statement spells them, an accented name matches in any
// case, and quoted names keep their spelling.
#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

TEST(IdentifierCase, UnquotedNamesReadAsTheServerNamesThem) {
    testsupport::TempSuiteFolder f;
    f.execRaw("CREATE TABLE ORBEX_MAT.T_CASO (NOME VARCHAR2(10), \"CÓDIGO\" NUMBER);"
              "INSERT INTO ORBEX_MAT.T_CASO VALUES ('a', 7);");
    auto s = f.ownerSession();
    db::Connection c(s.get());
    auto st = c.prepare(QStringLiteral("select nome, código, nome \"Nome Exibido\", t.código cod from orbex_mat.t_caso t"));
    ASSERT_TRUE(st->next());
    EXPECT_EQ(st->columnName(0), QStringLiteral("NOME"));
    EXPECT_EQ(st->columnName(1), QStringLiteral("CÓDIGO"));
    EXPECT_EQ(st->columnName(2), QStringLiteral("Nome Exibido"));
    EXPECT_EQ(st->columnName(3), QStringLiteral("COD"));
    EXPECT_EQ(st->valueDouble(1), 7);
    EXPECT_EQ(st->value(0).toString(), QStringLiteral("a")) << "text values keep their case";
}

}  // namespace
