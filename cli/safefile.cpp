/*
 * Writes or copies bytes into a hidden temporary file beside the target, then moves it onto the
 * target's name. createBeside makes the temporary with mkstemp, and writeAll or the copy loop
 * fills it. place then gives it the usual creation mode, syncs and closes it, and renames it with
 * or without replacing. When a step fails after the temporary exists, the temporary is unlinked.
 */
#include "cli/safefile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace tarnova {

namespace fs = std::filesystem;

namespace {

std::string reason() { return std::strerror(errno); }

mode_t creationMode() {
    // The mode a plain open() would give: 0666 less the umask, which can only be
    // read by setting it.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // With umask 022 this gives 0644; mkstemp alone would leave the file at 0600.
    return 0666 & ~mask;
}

// A hidden file beside `target`, open for writing.
struct Beside {
    std::string path;
    int fd = -1;
};

Expected<Beside> createBeside(const fs::path& target) {
    // The temporary lives in the target's own folder, so the final rename never crosses file
    // systems; a bare file name uses the current folder.
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    Beside beside;
    std::string hidden = ".";
    hidden.append(target.filename().string()).append(".XXXXXX");
    beside.path = (folder / hidden).string();
    std::vector<char> name(beside.path.begin(), beside.path.end());
    name.push_back('\0');
    // mkstemp replaces the six X's in a writable buffer, so the path is copied and then read back:
    // "out/r.txt" becomes "out/.r.txt." followed by six generated characters.
    beside.fd = ::mkstemp(name.data());
    if (beside.fd < 0)
        return Error{"Cannot create a file in " + folder.string() + ": " + reason() + "."};
    beside.path = name.data();
    return beside;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // A write interrupted by a signal before writing anything is retried; a short write
            // advances and loops for the rest.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Flushes and closes the hidden file, then gives it the target's name.
Status place(Beside& beside, const fs::path& target, Replace replace) {
    auto fail = [&](const std::string& what) -> Status {
        std::string message = what + ": " + reason() + ".";
        if (beside.fd >= 0) ::close(beside.fd);
        ::unlink(beside.path.c_str());
        return Error{message};
    };
    if (::fchmod(beside.fd, creationMode()) != 0)
        return fail("Cannot set the mode of " + beside.path);
    // fsync runs before the rename so that the name never points at data still only in memory; a
    // failing close can also report a lost write.
    if (::fsync(beside.fd) != 0) return fail("Cannot write " + target.string());
    int fd = std::exchange(beside.fd, -1);
    if (::close(fd) != 0) return fail("Cannot write " + target.string());
    if (replace == Replace::Allowed) {
        // rename replaces an existing target in one step.
        if (::rename(beside.path.c_str(), target.c_str()) != 0)
            return fail("Cannot rename " + beside.path + " to " + target.string());
        return success();
    }
    // No replacing: renameat2 refuses an existing target in one step; where the file
    // system lacks it, a hard link does the same.
    if (::renameat2(AT_FDCWD, beside.path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return success();
    if (errno == EEXIST) {
        ::unlink(beside.path.c_str());
        return Error{target.string() + " already exists; it is kept (--overwrite replaces it)."};
    }
    // EINVAL or ENOSYS means renameat2 or its flag is unavailable here; any other error is
    // reported as a failure.
    if (errno != EINVAL && errno != ENOSYS)
        return fail("Cannot rename " + beside.path + " to " + target.string());
    // link fails with EEXIST when the target exists, so the check and the creation happen in one
    // step; the hidden name is then unlinked, leaving the target as the file's only name.
    if (::link(beside.path.c_str(), target.c_str()) != 0) {
        if (errno == EEXIST) {
            ::unlink(beside.path.c_str());
            return Error{target.string() +
                         " already exists; it is kept (--overwrite replaces it)."};
        }
        return fail("Cannot create " + target.string());
    }
    ::unlink(beside.path.c_str());
    return success();
}

}  // namespace

Status writeFileInPlace(const fs::path& target, std::string_view bytes, Replace replace) {
    auto beside = createBeside(target);
    if (!beside) return Error{beside.error()};
    if (!writeAll(beside->fd, bytes.data(), bytes.size())) {
        // The message is built first because close and unlink can change errno.
        std::string message = "Cannot write " + target.string() + ": " + reason() + ".";
        ::close(beside->fd);
        ::unlink(beside->path.c_str());
        return Error{message};
    }
    return place(*beside, target, replace);
}

Status copyFileInPlace(const fs::path& source, const fs::path& target, Replace replace) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Error{"Cannot open " + source.string() + ": " + reason() + "."};
    auto beside = createBeside(target);
    if (!beside) {
        ::close(in);
        return Error{beside.error()};
    }
    // Copies in 64 KiB pieces; a read that returns 0 is end of file.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) break;
        if (got < 0 || !writeAll(beside->fd, buffer.data(), size_t(got))) {
            std::string message =
                "Cannot copy " + source.string() + " to " + target.string() + ": " + reason() + ".";
            ::close(in);
            ::close(beside->fd);
            ::unlink(beside->path.c_str());
            return Error{message};
        }
    }
    ::close(in);
    return place(*beside, target, replace);
}

}  // namespace tarnova
