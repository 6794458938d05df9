// The host's command line: every option read as documented, repetitions
// resolved the way the demo script relies on, and every bad command line a
// one-line usage error.
#include <gtest/gtest.h>

#include "host/HostFailure.h"
#include "host/HostOptions.h"

namespace {

using host::HostFailure;
using host::HostOptions;

// Exercises HostOptions::parse on argument lists alone, with no process started. Good command
// lines are checked field by field in the returned options, and bad ones must throw a HostFailure
// carrying the usage exit code and a message without line breaks.
TEST(HostOptions, ReadsEveryOptionAndDefaults) {
    const HostOptions none = HostOptions::parse({});
    EXPECT_TRUE(none.databaseFolder.isEmpty());
    EXPECT_TRUE(none.user.isEmpty());
    // The password is optional, so "not given" stays distinct from any text that was given.
    EXPECT_FALSE(none.password.has_value());
    EXPECT_EQ(none.language, 1);
    EXPECT_FALSE(none.modeless);
    EXPECT_TRUE(none.snapshotFile.isEmpty());

    const HostOptions all = HostOptions::parse({"--db", "/d/b", "--user", "ana", "--password", "x y", "--language",
                                                "3", "--modeless", "--snapshot", "a.png"});
    EXPECT_EQ(all.databaseFolder, "/d/b");
    EXPECT_EQ(all.user, "ana");
    // This is an ASSERT because the next line dereferences the optional, which needs a value.
    ASSERT_TRUE(all.password.has_value());
    EXPECT_EQ(*all.password, "x y");
    EXPECT_FALSE(all.passwordFromStdin);
    EXPECT_EQ(all.language, 3);
    EXPECT_TRUE(all.modeless);
    EXPECT_EQ(all.snapshotFile, "a.png");
    EXPECT_TRUE(HostOptions::parse({"--help"}).help);
}

TEST(HostOptions, DashReadsThePasswordFromStandardInput) {
    const HostOptions o = HostOptions::parse({"--user", "ANA", "--password", "-"});
    EXPECT_TRUE(o.passwordFromStdin);
    // The dash still counts as a password being given, so callers must look at passwordFromStdin
    // before using the stored value.
    EXPECT_TRUE(o.password.has_value());
}

// A wrapper puts its defaults first; the caller's later options replace them.
TEST(HostOptions, ALaterRepetitionReplacesAnEarlierOne) {
    // Each repeated option is replaced on its own: the user goes from ANA to BRUNO, and the dash
    // both replaces "demo" and turns on reading from standard input.
    const HostOptions o = HostOptions::parse(
        {"--user", "ANA", "--password", "demo", "--user", "BRUNO", "--password", "-", "--language", "2"});
    EXPECT_EQ(o.user, "BRUNO");
    EXPECT_TRUE(o.passwordFromStdin);
    EXPECT_EQ(o.language, 2);
}

TEST(HostOptions, BadCommandLinesAreOneLineUsageErrors) {
    // Language "01" is refused although it is numerically 1, so the number's written form matters
    // too. A blank user counts as none, and a password without a user is refused.
    const QList<QStringList> cases = {
        {"--language", "4"}, {"--language", "0"}, {"--language", "01"}, {"--language", "pt"},
        {"--language"},      {"--db"},            {"--db", ""},         {"--user", "  "},
        {"--snapshot"},      {"--frob"},          {"solto"},            {"--password", "x"},
        {"--user"},
    };
    for (const QStringList& args : cases) {
        try {
            HostOptions::parse(args);
            // Reached only when parse returns normally, which makes an accepted bad command line a
            // failure instead of a silent pass.
            ADD_FAILURE() << "accepted: " << args.join(' ').toStdString();
        } catch (const HostFailure& f) {
            EXPECT_EQ(f.code(), host::kExitUsage) << args.join(' ').toStdString();
            EXPECT_FALSE(f.message().contains('\n')) << f.message().toStdString();
        }
    }
}

}  // namespace
