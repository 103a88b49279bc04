// One tool run at a time per scratch directory, across processes.
//
// Two window programs (or a window program and the `tarnova` command) that share a
// scratch directory would overwrite each other's job and flag files. Whoever starts
// a run holds this lock for the run: an advisory flock on "tarnova.lock" in the
// scratch directory. The kernel drops a flock with the last descriptor of the
// process that took it, so the lock of a process that crashed or was killed never
// blocks anyone, and a lock file left behind means nothing. Tools never take the
// lock: a tool started by hand runs as it always did.
#pragma once

#include <filesystem>
#include <utility>

#include "common/expected.h"

namespace tarnova {

class ScratchLock {
public:
    // Takes the lock of `folder` without waiting. Fails with "Another Tarnova is
    // running a tool in <folder>; wait for it or set TARNOVA_SCRATCH" while another
    // process holds it, or with a message naming the lock file when that cannot be
    // opened. The descriptor is not inherited by the programs the holder starts.
    static Expected<ScratchLock> tryLock(const std::filesystem::path& folder);

    ScratchLock(ScratchLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    ScratchLock& operator=(ScratchLock&& other) noexcept;
    ScratchLock(const ScratchLock&) = delete;
    ScratchLock& operator=(const ScratchLock&) = delete;
    // Releases the lock.
    ~ScratchLock();

    // The name of the lock file inside a scratch directory.
    static constexpr const char* kFileName = "tarnova.lock";

private:
    explicit ScratchLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace tarnova
