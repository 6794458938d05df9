// The requisition records: the list statements' rows and derived values, the
// header and item statements, and the numbering of new requisitions.
#include <gtest/gtest.h>

#include "requisitions/RequisicaoFixture.h"

TEST_F(RequisicaoTest, FixtureLoads) {
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO")).toInt(), 11);
    EXPECT_EQ(valor(QStringLiteral("SELECT USER FROM DUAL")).toString(), QStringLiteral("ANA"));
    EXPECT_TRUE(existe(1011));
}
