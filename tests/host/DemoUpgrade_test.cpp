// A demo folder made by an earlier version is upgraded on start, rows kept,
// instead of being reported as damaged.
#include <gtest/gtest.h>

#include "host/DatabaseFolder.h"
#include "host/HostFailure.h"
#include "support/TestSupport.h"

namespace {

TEST(DemoUpgrade, AnOlderDemoFolderIsUpgradedNotRefused) {
    testsupport::TempSuiteFolder folder;
    testsupport::makeFolderBeforeSizeRules(folder.path());
    EXPECT_THROW(host::DatabaseFolder::verify(folder.path()), host::HostFailure);
    host::DatabaseFolder::upgradeDemo(folder.path());
    EXPECT_NO_THROW(host::DatabaseFolder::verify(folder.path()));
    host::DatabaseFolder::upgradeDemo(folder.path());  // a current folder is left as it is
    EXPECT_NO_THROW(host::DatabaseFolder::verify(folder.path()));
}

}  // namespace
