#include "common/filecopy.h"

#include <fcntl.h>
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
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX"))
                                .string();
    Descriptor out{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (out.fd < 0) return failure(std::strerror(errno));

    int error = copyBytes(in.fd, out.fd);
    if (error == 0 && ::fchmod(out.fd, sourceInfo.st_mode & 07777) != 0) error = errno;
    if (error == 0 && ::fsync(out.fd) != 0) error = errno;
    if (::close(out.release()) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return failure(std::strerror(error));
    }
    return success();
}

}  // namespace tarnova
