/*
 * Replaces files whole or not at all: new bytes go to a hidden file in the target's folder, and a
 * rename moves them over the target only after all were written. replaceWithCopy streams a source
 * file through copyBytes into a mkostemp file. writeWhole writes a string, preferring an unnamed
 * O_TMPFILE file that later gets the per-process name from partialNameFor, and first calls
 * removeStalePartials to clear such files left by processes that are gone.
 */
#include "common/filecopy.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tarnova {

namespace {

namespace fs = std::filesystem;

// Closes a descriptor once; close() errors matter for the output and are checked there.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // For callers that close the descriptor and check the result themselves; the destructor then
    // skips it.
    int release() { return std::exchange(fd, -1); }
};

// Every byte of `in` into `out`; errno of the first failure, 0 when all went.
int copyBytes(int in, int out) {
    std::vector<char> buffer(size_t(1) << 16);
    for (;;) {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        // Interrupted calls are retried, and a short write continues from its offset until the
        // whole chunk is out.
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno;
            done += put;
        }
    }
}

}  // namespace

Status replaceWithCopy(const fs::path& source, const fs::path& target) {
    auto failure = [&](const std::string& reason) {
        return Error{"Cannot copy " + source.string() + " to " + target.string() + ": " + reason +
                     ". The earlier " + target.filename().string() + " there is unchanged."};
    };
    Descriptor in{::open(source.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat sourceInfo {};
    if (in.fd < 0 || ::fstat(in.fd, &sourceInfo) != 0) return failure(std::strerror(errno));

    // Beside the target, so that the rename stays within one file system.
    std::string hidden = ".";
    hidden += target.filename().string();
    // mkostemp replaces the X's in place, so target out.txt gets a unique name of the form
    // .out.txt.XXXXXX in the same folder.
    hidden += ".XXXXXX";
    std::string temporary = (target.parent_path() / hidden).string();
    Descriptor out{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (out.fd < 0) return failure(std::strerror(errno));

    int error = copyBytes(in.fd, out.fd);
    // Each step runs only while none before it failed, so the first errno is kept; fsync puts the
    // bytes on disk before the rename exposes them.
    if (error == 0 && ::fchmod(out.fd, sourceInfo.st_mode & 07777) != 0) error = errno;
    if (error == 0 && ::fsync(out.fd) != 0) error = errno;
    // close may report a deferred write error, so its result counts too.
    if (::close(out.release()) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return failure(std::strerror(error));
    }
    return success();
}

namespace {

// The hidden name of an output being written, without the writer's process id.
std::string partialPrefixFor(const fs::path& target) {
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".partial-";
    return prefix;
}

}  // namespace

fs::path partialNameFor(const fs::path& target) {
    std::string name = partialPrefixFor(target) + std::to_string(::getpid());
    fs::path partial = target;
    partial.replace_filename(name);
    return partial;
}

void removeStalePartials(const fs::path& target) {
    const std::string prefix = partialPrefixFor(target);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string pid = name.substr(prefix.size());
        // Only all-digit suffixes of at most nine digits pass, so stol cannot overflow;
        // .out.txt.partial-4321 gives 4321.
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9) continue;
        // Signal 0 only probes: ESRCH means the process is gone and the file is removed; any other
        // failure keeps the file.
        if (::kill(pid_t(std::stol(pid)), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

Status writeWhole(const fs::path& target, std::string_view content) {
    removeStalePartials(target);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const fs::path partial = partialNameFor(target);
    auto failure = [&](int reason) {
        return Error{"Cannot write " + target.string() + ": " + std::strerror(reason) + "."};
    };
    Descriptor out;
    bool named = false;
    // O_TMPFILE gives a file with no name; when the folder's file system refuses it with one of
    // these errors, a named file is used instead.
    out.fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (out.fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return failure(errno);
        // "x": never follow or reuse a file someone else left under the hidden name.
        out.fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out.fd < 0) return failure(errno);
        named = true;
    }
    std::error_code ignored;
    for (size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(out.fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int reason = n < 0 ? errno : EIO;
            if (named) fs::remove(partial, ignored);
            return failure(reason);
        }
        done += size_t(n);
    }
    if (!named) {
        // linkat fails when the name exists, so a leftover under this process id is removed first;
        // the /proc/self/fd link then gives the finished unnamed file its hidden name.
        fs::remove(partial, ignored);
        const std::string self = "/proc/self/fd/" + std::to_string(out.fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, partial.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return failure(errno);
    }
    // On failure the partial is removed and the target keeps its earlier content.
    if (::close(out.release()) != 0 || ::rename(partial.c_str(), target.c_str()) != 0) {
        const int reason = errno;
        fs::remove(partial, ignored);
        return failure(reason);
    }
    return success();
}

}  // namespace tarnova
