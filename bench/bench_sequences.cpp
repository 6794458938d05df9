// Sequence draws under contention: while K processes draw numbers in tight
// loops, a newcomer process draws one number every 50 ms; how long does the
// newcomer wait for each number? A draw that waited past the busy time-out
// would fail a save, so the longest wait is the figure to watch.
// Usage: bench_sequences [--loops K] [--seconds S]
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "suite/Installation.h"
#include "suite/Session.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int loops = args.contains(QStringLiteral("--loops")) ? args.value(args.indexOf(QStringLiteral("--loops")) + 1).toInt() : 3;
    const int seconds =
        args.contains(QStringLiteral("--seconds")) ? args.value(args.indexOf(QStringLiteral("--seconds")) + 1).toInt() : 5;
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QStringLiteral("/db");
    suite::Installation::initialize(folder);
    suite::Installation::createSequence(folder, QStringLiteral("ORBEX_MAT.SQ_TESTE"));
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<pid_t> drawers;
    for (int k = 0; k < loops; ++k) {
        const pid_t pid = fork();
        if (pid == 0) {
            auto s = suite::Session::openAsOwner(folder, QStringLiteral("ORBEX"));
            long n = 0;
            while (Clock::now() < end) {
                s->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE"));
                ++n;
            }
            std::printf("  drawer %d: %ld numbers\n", k, n);
            std::fflush(stdout);
            _exit(0);
        }
        drawers.push_back(pid);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto s = suite::Session::openAsOwner(folder, QStringLiteral("ORBEX"));
    std::vector<double> waits;
    while (Clock::now() + std::chrono::milliseconds(400) < end) {
        const auto t0 = Clock::now();
        s->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE"));
        waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (pid_t p : drawers) waitpid(p, nullptr, 0);
    std::sort(waits.begin(), waits.end());
    std::printf("newcomer among %d tight-loop drawers, %zu draws: median %.2f ms, p95 %.2f ms, longest %.2f ms\n",
                loops, waits.size(), waits[waits.size() / 2], waits[waits.size() * 95 / 100], waits.back());
    return 0;
}
