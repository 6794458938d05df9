// Login timing: how long a refusal takes for an unknown user against a
// known user with a wrong password, so that the time of a refusal does not
// tell which users exist. Each round runs in a fresh process (this program
// re-runs itself), so the first attempt of a process is measured too; the
// order of the two attempts alternates between rounds.
// Usage: bench_login --db DIR [--rounds N]   (a folder made by orbex-db init --demo)
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "suite/Session.h"
#include "Timing.h"

namespace {

using bench::median;

using Clock = std::chrono::steady_clock;

// Milliseconds one refused logon takes.
double refusal(const QString& folder, const QString& user, const QString& password) {
    const auto t0 = Clock::now();
    try {
        suite::Session::open(folder, user, password);
    } catch (const std::exception&) {
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int dbAt = args.indexOf(QStringLiteral("--db"));
    if (dbAt < 0 || dbAt + 1 >= args.size()) {
        std::fprintf(stderr, "usage: bench_login --db DIR [--rounds N]\n");
        return 2;
    }
    const QString folder = args[dbAt + 1];
    // Child: one unknown-user and one wrong-password attempt, in the order given.
    const int childAt = args.indexOf(QStringLiteral("--child"));
    if (childAt >= 0) {
        const bool unknownFirst = args.value(childAt + 1) == QLatin1String("unknown");
        double unknown = 0, wrong = 0;
        if (unknownFirst) {
            unknown = refusal(folder, QStringLiteral("NOBODY_HERE"), QStringLiteral("x"));
            wrong = refusal(folder, QStringLiteral("ANA"), QStringLiteral("not-the-password"));
        } else {
            wrong = refusal(folder, QStringLiteral("ANA"), QStringLiteral("not-the-password"));
            unknown = refusal(folder, QStringLiteral("NOBODY_HERE"), QStringLiteral("x"));
        }
        std::printf("%f %f\n", unknown, wrong);
        return 0;
    }
    const int roundsAt = args.indexOf(QStringLiteral("--rounds"));
    const int rounds = roundsAt >= 0 ? args.value(roundsAt + 1).toInt() : 20;
    std::vector<double> unknownFirst, wrongFirst, unknownLater, wrongLater;
    for (int r = 0; r < rounds; ++r) {
        const bool uFirst = r % 2 == 0;
        QProcess p;
        p.start(app.applicationFilePath(), {QStringLiteral("--db"), folder, QStringLiteral("--child"),
                                            uFirst ? QStringLiteral("unknown") : QStringLiteral("wrong")});
        p.waitForFinished(-1);
        double u = 0, w = 0;
        if (std::sscanf(p.readAllStandardOutput().constData(), "%lf %lf", &u, &w) != 2) return 1;
        (uFirst ? unknownFirst : unknownLater).push_back(u);
        (uFirst ? wrongLater : wrongFirst).push_back(w);
    }
    std::printf("login refusal, median ms over %d fresh processes\n", rounds);
    std::printf("  first attempt of the process: unknown user %.1f, wrong password %.1f, ratio %.2f\n",
                median(unknownFirst), median(wrongFirst), median(unknownFirst) / median(wrongFirst));
    std::printf("  second attempt:               unknown user %.1f, wrong password %.1f, ratio %.2f\n",
                median(unknownLater), median(wrongLater), median(unknownLater) / median(wrongLater));
    return 0;
}
