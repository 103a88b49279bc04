#include "mlp/staging_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tarnova::mlp {

namespace {
constexpr size_t kBlockBytes = size_t(1) << 20;
}

Expected<StagingFile> StagingFile::create(const std::filesystem::path& file,
                                          size_t valuesPerPattern) {
    std::FILE* handle = std::fopen(file.c_str(), "w+b");
    if (!handle) return Error{std::strerror(errno)};
    return StagingFile(handle, file, valuesPerPattern);
}

StagingFile::StagingFile(std::FILE* handle, std::filesystem::path file, size_t K)
    : handle_(handle), file_(std::move(file)), K_(K) {
    blockPatterns_ = std::max<size_t>(1, kBlockBytes / (sizeof(double) * K_));
    buffer_.resize(blockPatterns_ * K_);
}

StagingFile::StagingFile(StagingFile&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      file_(std::move(other.file_)),
      K_(other.K_),
      patterns_(other.patterns_),
      blockPatterns_(other.blockPatterns_),
      buffer_(std::move(other.buffer_)),
      buffered_(other.buffered_) {}

StagingFile::~StagingFile() {
    if (handle_) std::fclose(handle_);
}

Status StagingFile::flush() {
    if (buffered_ == 0) return success();
    if (std::fwrite(buffer_.data(), sizeof(double), buffered_, handle_) != buffered_) {
        return Error{"Cannot write the staging file " + file_.string() + ": " +
                     std::strerror(errno) + "."};
    }
    buffered_ = 0;
    return success();
}

Status StagingFile::append(std::span<const double> pattern) {
    if (buffered_ + K_ > buffer_.size()) {
        if (auto flushed = flush(); !flushed) return flushed;
    }
    std::copy(pattern.begin(), pattern.end(), buffer_.begin() + buffered_);
    buffered_ += K_;
    ++patterns_;
    return success();
}

Status StagingFile::finishWriting() {
    if (auto flushed = flush(); !flushed) return flushed;
    if (std::fflush(handle_) != 0) {
        return Error{"Cannot write the staging file " + file_.string() + ": " +
                     std::strerror(errno) + "."};
    }
    return success();
}

Status StagingFile::rewind() {
    if (std::fseek(handle_, 0, SEEK_SET) != 0) {
        return Error{"Cannot go back to the start of the staging file " + file_.string() + "."};
    }
    return success();
}

Expected<size_t> StagingFile::readBlock(size_t patternsLeft) {
    size_t want = std::min(patternsLeft, blockPatterns_);
    size_t got = std::fread(buffer_.data(), sizeof(double) * K_, want, handle_);
    if (got != want) {
        return Error{"Cannot read the staging file " + file_.string() +
                     " (was it changed or removed during training?)."};
    }
    return got;
}

Status StagingFile::remove() {
    if (handle_) std::fclose(std::exchange(handle_, nullptr));
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    if (ec) return Error{"Cannot delete " + file_.string() + ": " + ec.message() + "."};
    return success();
}

}  // namespace tarnova::mlp
