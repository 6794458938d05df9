#include "suite/FolderTurn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <thread>

#include "suite/EngineError.h"
#include "suite/SuiteSchemas.h"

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

FolderTurn::FolderTurn(const QString& folder, const QString& lockFile) {
    const QDir dir(folder);
    const QByteArray path = QFile::encodeName(dir.filePath(lockFile));
    // The lock file gets the main file's access, as the engine gives its
    // journals: a folder shared with a group is shared for its turns too.
    struct stat mainFile {};
    const mode_t mode = ::stat(QFile::encodeName(dir.filePath(kMainFile)).constData(), &mainFile) == 0
                            ? (mainFile.st_mode & 0666)
                            : 0600;
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd_ < 0) throw EngineError("cannot open " + path.toStdString());
    // The process's umask may have taken bits away from a file just made.
    struct stat made {};
    if (::fstat(fd_, &made) == 0 && made.st_size == 0 && (made.st_mode & 0777) != mode) (void)::fchmod(fd_, mode);
}

FolderTurn::~FolderTurn() {
    if (fd_ >= 0) ::close(fd_);
}

bool FolderTurn::take(std::chrono::steady_clock::time_point deadline) {
    // Polled rather than blocking: a blocked waiter would be woken only to
    // race the process that just let go, and could not give up in time.
    while (!lockTurn(fd_, F_WRLCK, false)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPoll);
    }
    held_ = true;
    return true;
}

void FolderTurn::give() {
    if (!held_) return;
    lockTurn(fd_, F_UNLCK, false);
    held_ = false;
}

}  // namespace suite
