/*
 * Keeps one text file open for writing and reading: create() opens it empty, restart() empties it
 * for a new pass, record() appends one pattern's line, and readBack() flushes those lines and
 * parses them again with a separate reader, handing each line's nearest module and own error to a
 * callback.
 */
#include "pln/fitfile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/patterns.h"

namespace tarnova::pln {

Expected<FitFile> FitFile::create(const std::filesystem::path& file, int N, int M) {
    std::FILE* handle = std::fopen(file.c_str(), "w+");
    if (!handle) {
        return Error{file.string() + " file could not be opened: " + std::strerror(errno) + "."};
    }
    return FitFile(handle, file.string(), N, M);
}

FitFile::~FitFile() {
    if (file_) std::fclose(file_);
}

Status FitFile::close() {
    if (!file_) return success();
    bool bad = std::ferror(file_) != 0;
    // ferror must be read before fclose; exchange leaves file_ null so the destructor does not
    // close it a second time.
    bad = std::fclose(std::exchange(file_, nullptr)) != 0 || bad;
    if (bad) return Error{"Cannot finish writing " + name_ + " (is the disk full?)."};
    return success();
}

Status FitFile::restart() {
    if (file_) std::fclose(file_);
    file_ = std::fopen(name_.c_str(), "w+");
    if (!file_) return Error{name_ + " file could not be opened: " + std::strerror(errno) + "."};
    return success();
}

void FitFile::record(const double* pattern, int nearest, int second, double ownError,
                     double secondError) {
    for (int i = 0; i < N_ + M_; ++i) std::fprintf(file_, " %lf", pattern[i]);
    std::fprintf(file_, " %d  %d ", nearest, second);
    std::fprintf(file_, " %lf  %lf ", ownError, secondError);
    std::fprintf(file_, "\n");
}

Status FitFile::readBack(size_t count,
                         const std::function<void(int nearest, double ownError)>& use) {
    // Flushing pushes buffered lines to disk before a second reader opens the same file by name.
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
        return Error{"Cannot write the fit file " + name_ + " (is the disk full?)."};
    }
    // Each line holds N+M numbers plus two module indices and two errors: with N=3 and M=1 that is
    // 8 numbers, the nearest module at index 4 and its own error at index 6.
    const size_t perLine = size_t(N_ + M_) + 4;
    auto reader = PatternReader::open(name_, perLine, Conversion::TokenThenConvert);
    if (!reader) return Error{reader.error()};
    std::vector<double> line(perLine);
    for (size_t p = 0; p < count; ++p) {
        if (!reader->next(line)) {
            if (reader->failed()) return Error{reader->error()};
            return Error{"The fit file " + name_ + " ends after " + std::to_string(p) +
                         " lines; expected " + std::to_string(count) + "."};
        }
        use(int(line[size_t(N_ + M_)]), line[size_t(N_ + M_) + 2]);
    }
    return success();
}

}  // namespace tarnova::pln
