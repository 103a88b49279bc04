/*
 * Implements the pattern file writer, the check that a run's outputs clash neither with its inputs
 * nor with each other, and line counting. A PatternOutput buffers formatted numbers in memory and
 * hands them to its stdio file once a pattern end leaves 64 KiB or more. Only commit() gives the
 * data its name: it links an unnamed O_TMPFILE file to the hidden partial name, or uses the
 * partial file create() opened, then renames that over the target. Failures before the final
 * close, and destruction before commit(), go through discard(), which closes the file and removes
 * a named partial file.
 */
#include "utilities/dataoutput.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "common/filecopy.h"

namespace tarnova::utilities {

namespace {

constexpr size_t kFlushAt = size_t(1) << 16;

// Two spellings of one file: the same file on disk, or the same normalised path.
bool sameFile(const fs::path& a, const fs::path& b) {
    // When both exist they are compared by identity, which catches links and other spellings.
    // Otherwise the normalised absolute paths are compared, so an output not yet created still
    // clashes with the same path spelled differently.
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
    fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
    fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && left == right;
}

}  // namespace

Expected<PatternOutput> PatternOutput::create(const fs::path& target) {
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        return Error{"Cannot write " + target.string() + ": it is a folder."};
    }
    removeStalePartials(target);
    // An unnamed file in the target's folder: a run that is killed or fails
    // before commit() leaves nothing behind, not even a hidden file.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // O_TMPFILE opens the folder itself and yields a file with no name; the mode 0666 is then
    // reduced by the umask.
    int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        // fdopen takes over the descriptor, so the descriptor is closed here only when fdopen
        // fails.
        if (std::FILE* file = ::fdopen(unnamed, "w")) return PatternOutput(file, target, {});
        ::close(unnamed);
        return Error{"Cannot write " + target.string() + ": " + std::strerror(errno) + "."};
    }
    // Only these errors are taken to mean that unnamed files are unavailable; any other error,
    // such as a missing folder or a refused permission, is reported as it is.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return Error{"Cannot write " + target.string() + ": " + std::strerror(errno) + "."};
    }
    // A file system without unnamed files: a hidden file beside the target.
    fs::path partial = partialNameFor(target);
    // "x": never follow or reuse a file someone else left under the hidden name.
    std::FILE* file = std::fopen(partial.c_str(), "wx");
    if (!file) {
        return Error{"Cannot write " + target.string() + ": " + std::strerror(errno) + "."};
    }
    return PatternOutput(file, target, partial);
}

// The source's file_ becomes null, so its destructor's discard() does nothing and the file is
// closed only once.
PatternOutput::PatternOutput(PatternOutput&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      target_(std::move(other.target_)),
      partial_(std::move(other.partial_)),
      buffer_(std::move(other.buffer_)),
      lineStarted_(other.lineStarted_),
      writeFailed_(other.writeFailed_),
      patterns_(other.patterns_) {}

PatternOutput::~PatternOutput() { discard(); }

void PatternOutput::discard() {
    if (!file_) return;
    std::fclose(std::exchange(file_, nullptr));
    std::error_code ec;
    // partial_ stays empty for an unnamed file until commit() links it, and closing alone is
    // enough to drop that file.
    if (!partial_.empty()) fs::remove(partial_, ec);
}

std::string numberText(double value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// to_chars without a format writes the shortest text that reads back as the same double, and that
// text fits in 32 characters.
void PatternOutput::add(double value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    addText(std::string_view(text, size_t(result.ptr - text)));
}

void PatternOutput::addText(std::string_view number) {
    if (lineStarted_) buffer_ += ' ';
    buffer_ += number;
    lineStarted_ = true;
}

void PatternOutput::endPattern() {
    buffer_ += '\n';
    lineStarted_ = false;
    ++patterns_;
    // Flushing only at a pattern end keeps each write to whole lines.
    if (buffer_.size() >= kFlushAt) flush();
}

void PatternOutput::flush() {
    if (buffer_.empty()) return;
    // A short write is only recorded; commit() reports it, so add() and endPattern() have nothing
    // to return.
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        writeFailed_ = true;
    }
    buffer_.clear();
}

Status PatternOutput::commit() {
    // After a commit, or a failure during one, file_ is null, so a second commit is refused.
    if (!file_) return Error{"The output file " + target_.string() + " was already finished."};
    flush();
    // An earlier short write, a failing flush of stdio's buffer, or the stream's error flag all
    // discard the data.
    bool failed = writeFailed_ || std::fflush(file_) != 0 || std::ferror(file_) != 0;
    if (failed) {
        discard();
        return Error{"Cannot finish writing " + target_.string() + " (is the disk full?)."};
    }
    std::error_code ec;
    if (partial_.empty()) {
        // Name the unnamed file beside the target, then move it over the target.
        partial_ = partialNameFor(target_);
        // linkat fails when its new name exists, so anything already at the hidden name is removed
        // first.
        fs::remove(partial_, ec);
        // The /proc/self/fd link with AT_SYMLINK_FOLLOW links the open unnamed file itself, not
        // the proc entry.
        const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file_));
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, partial_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            // errno is saved before discard() runs fclose, which may change it.
            const int reason = errno;
            partial_.clear();
            discard();
            return Error{"Cannot write " + target_.string() + ": " + std::strerror(reason) + "."};
        }
    }
    // From here file_ is null, so this path must remove the now-named partial file itself;
    // discard() would do nothing.
    failed = std::fclose(std::exchange(file_, nullptr)) != 0;
    if (failed) {
        fs::remove(partial_, ec);
        return Error{"Cannot finish writing " + target_.string() + " (is the disk full?)."};
    }
    // rename replaces an existing target in one step, so the target is either the old file or the
    // whole new one.
    fs::rename(partial_, target_, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial_, ignored);
        return Error{"Cannot write " + target_.string() + ": " + ec.message() + "."};
    }
    return success();
}

Status refuseClashes(const std::vector<NamedFile>& written, const std::vector<NamedFile>& inputs) {
    for (size_t w = 0; w < written.size(); ++w) {
        const NamedFile& out = written[w];
        for (const NamedFile& in : inputs) {
            if (sameFile(out.path, in.path)) {
                return Error{"The " + out.role + " " + out.path.string() + " is the " + in.role +
                             " " + in.path.string() +
                             "; an input is never overwritten. Choose another name."};
            }
        }
        // Starting at w + 1 compares each pair of outputs once.
        for (size_t v = w + 1; v < written.size(); ++v) {
            if (sameFile(out.path, written[v].path)) {
                return Error{"The " + out.role + " " + out.path.string() + " and the " +
                             written[v].role + " " + written[v].path.string() +
                             " are the same file. Choose different names."};
            }
        }
    }
    return success();
}

Expected<uint64_t> countLines(const fs::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
        return Error{"Cannot open " + file.string() + ": " + std::strerror(errno) + "."};
    }
    std::vector<char> chunk(size_t(1) << 20);
    uint64_t lines = 0;
    // Starting with '\n' makes an empty file 0 lines. Otherwise a final byte other than '\n' adds
    // one, so "a\nb" has one line end and counts 2.
    char last = '\n';
    size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
        lines += uint64_t(std::count(chunk.data(), chunk.data() + got, '\n'));
        last = chunk[got - 1];
    }
    bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return Error{"Cannot read " + file.string() + "."};
    return lines + (last != '\n' ? 1 : 0);
}

}  // namespace tarnova::utilities
