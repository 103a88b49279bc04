#include "export/outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnova::netexport {

namespace fs = std::filesystem;

Status refuseInputAsOutput(const fs::path& output, const std::vector<fs::path>& inputs) {
    for (const fs::path& input : inputs) {
        std::error_code error;
        if (fs::equivalent(output, input, error)) {
            return Error{"The output file " + output.string() + " is the input file " +
                         input.string() + "; choose another name for the exported file."};
        }
    }
    return success();
}

Status writeReplacing(const fs::path& output, std::string_view content) {
    const fs::path folder = output.has_parent_path() ? output.parent_path() : fs::path(".");
    std::string temporary =
        (folder / (std::string(".") + output.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return Error{"Cannot write the output file " + output.string() + " (in " + folder.string() +
                     "): " + std::strerror(errno) + "."};
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool written = ::fchmod(fd, 0666 & ~mask) == 0;
    for (size_t done = 0; written && done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += size_t(n);
    }
    const int savedErrno = errno;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), output.c_str()) != 0) {
        const int reason = written ? errno : savedErrno;
        ::unlink(temporary.c_str());
        return Error{"Cannot write the output file " + output.string() + ": " +
                     std::strerror(reason ? reason : EIO) + "."};
    }
    return success();
}

}  // namespace tarnova::netexport
