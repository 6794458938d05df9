#include "suite/SequenceTurn.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <thread>

#include "suite/EngineError.h"

namespace suite {

namespace {

constexpr auto kPoll = std::chrono::microseconds(300);

bool lockTurn(int fd, short type, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0;
}

}  // namespace

SequenceTurn::SequenceTurn(const QString& folder) {
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("sequences.lock")));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) throw EngineError("cannot open " + path.toStdString());
}

SequenceTurn::~SequenceTurn() {
    if (fd_ >= 0) ::close(fd_);
}

bool SequenceTurn::take(std::chrono::steady_clock::time_point deadline) {
    // Polled rather than blocking: a blocked waiter would be woken only to
    // race the process that just let go, and could not give up in time.
    while (!lockTurn(fd_, F_WRLCK, false)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPoll);
    }
    held_ = true;
    return true;
}

void SequenceTurn::give() {
    if (!held_) return;
    lockTurn(fd_, F_UNLCK, false);
    held_ = false;
}

}  // namespace suite
