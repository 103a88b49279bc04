/*
 * Keeps the residual patterns either in a pattern store of raw doubles or in a text file, behind
 * one write-then-read interface. append fills it, rewind ends writing and returns to the start,
 * and next yields one pattern at a time. Write and read errors are kept in error_ rather than
 * returned at once; rewind, next and shortRead report them.
 */
#include "pln/residualfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarnova::pln {

namespace {
constexpr const char* kWhat = "the residual file";
}

Expected<ResidualFile> ResidualFile::create(const std::filesystem::path& file, int N, int M,
                                            ResidualFormat format) {
    ResidualFile residual;
    // The raw form writes through the store. The text form keeps its own FILE opened with w+,
    // which creates or empties the file.
    if (format == ResidualFormat::Raw) {
        auto store = PatternStore::create(file, size_t(N) + size_t(M), kWhat);
        if (!store) {
            return Error{file.string() + " file could not be opened: " + std::strerror(errno) +
                         "."};
        }
        residual.raw_.emplace(std::move(*store));
    } else {
        residual.file_ = std::fopen(file.c_str(), "w+");
        if (!residual.file_) {
            return Error{file.string() + " file could not be opened: " + std::strerror(errno) +
                         "."};
        }
    }
    residual.name_ = file.string();
    residual.N_ = N;
    residual.K_ = N + M;
    residual.format_ = format;
    residual.pattern_.resize(size_t(residual.K_));
    return residual;
}

ResidualFile ResidualFile::inMemory(int N, int M) {
    ResidualFile residual;
    residual.raw_.emplace(PatternStore::inMemory(size_t(N) + size_t(M), kWhat));
    residual.name_ = residual.raw_->name();
    residual.N_ = N;
    residual.K_ = N + M;
    residual.pattern_.resize(size_t(residual.K_));
    return residual;
}

ResidualFile::ResidualFile(ResidualFile&& other) noexcept { *this = std::move(other); }

ResidualFile& ResidualFile::operator=(ResidualFile&& other) noexcept {
    if (this != &other) {
        if (file_) std::fclose(file_);
        raw_ = std::move(other.raw_);
        // The other object's handle becomes null, so only one object ever closes the file.
        file_ = std::exchange(other.file_, nullptr);
        name_ = std::move(other.name_);
        N_ = other.N_;
        K_ = other.K_;
        format_ = other.format_;
        writing_ = other.writing_;
        text_ = std::move(other.text_);
        pattern_ = std::move(other.pattern_);
        error_ = std::move(other.error_);
    }
    return *this;
}

ResidualFile::~ResidualFile() {
    if (file_) std::fclose(file_);
}

void ResidualFile::append(const double* z, const double* r) {
    const size_t M = size_t(K_ - N_);
    if (raw_) {
        // pattern_ is sized to N+M at creation and is reused as the buffer for each appended
        // pattern.
        std::copy(z, z + N_, pattern_.begin());
        std::copy(r, r + M, pattern_.begin() + N_);
        // A failed write is kept by the store and reported by rewind().
        if (auto appended = raw_->append(pattern_); !appended) error_ = appended.error();
        return;
    }
    for (int i = 0; i < N_; ++i) std::fprintf(file_, " %lf", z[i]);
    for (size_t m = 0; m < M; ++m) std::fprintf(file_, " %lf", r[m]);
    std::fprintf(file_, "\n");
}

Status ResidualFile::rewind() {
    // A recorded write error is returned while writing is still under way. Otherwise any earlier
    // error is cleared, so failed() then refers only to the pass that is starting.
    if (failed() && writing_) return Error{error_};
    error_.clear();
    if (raw_) {
        writing_ = false;
        return raw_->rewind();
    }
    if (writing_) {
        writing_ = false;
        if (std::fflush(file_) != 0 || std::ferror(file_)) {
            return Error{"Cannot write the residual file " + name_ + " (is the disk full?)."};
        }
    }
    // The text reader is opened by name on the first rewind only, after the flush has pushed all
    // written values out. Later rewinds restart that same reader.
    if (!text_) {
        auto reader = PatternReader::open(name_, size_t(K_), Conversion::TokenThenConvert);
        if (!reader) return Error{reader.error()};
        text_.emplace(std::move(reader).value());
        return success();
    }
    return text_->rewind();
}

const double* ResidualFile::next() {
    if (raw_) {
        const double* pattern = raw_->next();
        if (!pattern && raw_->failed()) error_ = raw_->error();
        return pattern;
    }
    // text_ is set only by rewind(), so the text form must be rewound before next(). The returned
    // pointer is pattern_, which the next call overwrites.
    if (!text_->next(pattern_)) {
        if (text_->failed()) error_ = text_->error();
        return nullptr;
    }
    return pattern_.data();
}

Status ResidualFile::shortRead(size_t patternsRead) {
    // A recorded read error takes precedence over the generic message about where the data ended.
    if (failed()) return Error{error_};
    return Error{"The residual file " + name_ + " ends after " + std::to_string(patternsRead) +
                 " patterns; the pattern file gave more."};
}

void ResidualFile::remove() {
    if (raw_) (void)raw_->remove();
    if (file_) std::fclose(std::exchange(file_, nullptr));
    text_.reset();
    // The raw store removes its own file, so the file name is deleted here only for the text form,
    // after the handle and reader are closed.
    if (!raw_) std::remove(name_.c_str());
}

}  // namespace tarnova::pln
