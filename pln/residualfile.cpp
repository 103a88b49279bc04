#include "pln/residualfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarnova::pln {

namespace {
constexpr size_t kBlockBytes = size_t(1) << 20;
}

Expected<ResidualFile> ResidualFile::create(const std::filesystem::path& file, int N, int M,
                                            ResidualFormat format) {
    std::FILE* handle = std::fopen(file.c_str(), format == ResidualFormat::Raw ? "wb+" : "w+");
    if (!handle) {
        return Error{file.string() + " file could not be opened: " + std::strerror(errno) + "."};
    }
    ResidualFile residual;
    residual.file_ = handle;
    residual.name_ = file.string();
    residual.N_ = N;
    residual.K_ = N + M;
    residual.format_ = format;
    residual.pattern_.resize(size_t(residual.K_));
    if (format == ResidualFormat::Raw) {
        size_t patterns = std::max<size_t>(1, kBlockBytes / (sizeof(double) * size_t(residual.K_)));
        residual.block_.resize(patterns * size_t(residual.K_));
    }
    return residual;
}

ResidualFile::ResidualFile(ResidualFile&& other) noexcept { *this = std::move(other); }

ResidualFile& ResidualFile::operator=(ResidualFile&& other) noexcept {
    if (this != &other) {
        if (file_) std::fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
        name_ = std::move(other.name_);
        N_ = other.N_;
        K_ = other.K_;
        format_ = other.format_;
        writing_ = other.writing_;
        block_ = std::move(other.block_);
        blockPatterns_ = other.blockPatterns_;
        blockNext_ = other.blockNext_;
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
    if (format_ == ResidualFormat::Raw) {
        std::fwrite(z, sizeof(double), size_t(N_), file_);
        std::fwrite(r, sizeof(double), M, file_);
        return;
    }
    for (int i = 0; i < N_; ++i) std::fprintf(file_, " %lf", z[i]);
    for (size_t m = 0; m < M; ++m) std::fprintf(file_, " %lf", r[m]);
    std::fprintf(file_, "\n");
}

Status ResidualFile::rewind() {
    error_.clear();
    if (writing_) {
        writing_ = false;
        if (std::fflush(file_) != 0 || std::ferror(file_)) {
            return Error{"Cannot write the residual file " + name_ + " (is the disk full?)."};
        }
    }
    if (format_ == ResidualFormat::Raw) {
        if (std::fseek(file_, 0, SEEK_SET) != 0) {
            return Error{"Cannot go back to the start of the residual file " + name_ + "."};
        }
        std::clearerr(file_);
        blockPatterns_ = blockNext_ = 0;
        return success();
    }
    if (!text_) {
        auto reader = PatternReader::open(name_, size_t(K_), Conversion::TokenThenConvert);
        if (!reader) return Error{reader.error()};
        text_.emplace(std::move(reader).value());
        return success();
    }
    return text_->rewind();
}

bool ResidualFile::fillRaw() {
    size_t got = std::fread(block_.data(), sizeof(double), block_.size(), file_);
    if (got < block_.size() && std::ferror(file_)) {
        error_ = "Cannot read the residual file " + name_ + ".";
        return false;
    }
    blockPatterns_ = got / size_t(K_);
    blockNext_ = 0;
    return blockPatterns_ > 0;
}

const double* ResidualFile::next() {
    if (format_ == ResidualFormat::Raw) {
        if (blockNext_ == blockPatterns_ && !fillRaw()) return nullptr;
        return block_.data() + (blockNext_++) * size_t(K_);
    }
    if (!text_->next(pattern_)) {
        if (text_->failed()) error_ = text_->error();
        return nullptr;
    }
    return pattern_.data();
}

Status ResidualFile::shortRead(size_t patternsRead) {
    if (failed()) return Error{error_};
    return Error{"The residual file " + name_ + " ends after " + std::to_string(patternsRead) +
                 " patterns; the pattern file gave more."};
}

void ResidualFile::remove() {
    if (file_) std::fclose(std::exchange(file_, nullptr));
    text_.reset();
    std::remove(name_.c_str());
}

}  // namespace tarnova::pln
