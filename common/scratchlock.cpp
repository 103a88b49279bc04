/*
 * Takes an exclusive, non-blocking flock on the lock file of a scratch directory and owns its
 * descriptor. Closing that descriptor, in the destructor or in a move assignment, releases the
 * lock.
 */
#include "common/scratchlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tarnova {

Expected<ScratchLock> ScratchLock::tryLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // O_NOFOLLOW makes the open fail when the lock file is a symbolic link.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Error{"Cannot open the lock file " + file.string() + ": " + std::strerror(errno) +
                     "."};
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // errno is saved before close(), which may change it.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Error{"Another Tarnova is running a tool in " + folder.string() +
                         "; wait for it or set TARNOVA_SCRATCH"};
        return Error{"Cannot lock " + file.string() + ": " + std::strerror(error) + "."};
    }
    return ScratchLock(fd);
}

ScratchLock& ScratchLock::operator=(ScratchLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ScratchLock::~ScratchLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tarnova
