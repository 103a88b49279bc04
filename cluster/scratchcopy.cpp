#include "cluster/scratchcopy.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace tarnova::cluster {

namespace {
constexpr size_t kBlockBytes = size_t(1) << 20;
}

ScratchCopy::ScratchCopy(std::FILE* file, std::string name, size_t width)
    : file_(file), name_(std::move(name)), width_(width) {
    buffer_.resize(width_ * std::max<size_t>(1, kBlockBytes / (8 * width_)));
}

ScratchCopy::ScratchCopy(ScratchCopy&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      name_(std::move(other.name_)),
      width_(other.width_),
      patterns_(other.patterns_),
      buffer_(std::move(other.buffer_)),
      inBuffer_(other.inBuffer_),
      nextInBuffer_(other.nextInBuffer_),
      passRead_(other.passRead_),
      writing_(other.writing_),
      failed_(other.failed_) {}

ScratchCopy::~ScratchCopy() {
    if (file_) std::fclose(file_);
}

Expected<ScratchCopy> ScratchCopy::create(const std::filesystem::path& file,
                                          size_t valuesPerPattern) {
    std::FILE* handle = std::fopen(file.c_str(), "w+b");
    if (!handle) {
        return Error{"Cannot create the scratch copy " + file.string() + ": " +
                     std::strerror(errno) + "."};
    }
    return ScratchCopy(handle, file.string(), valuesPerPattern);
}

Status ScratchCopy::append(std::span<const double> pattern) {
    if (std::fwrite(pattern.data(), sizeof(double), width_, file_) != width_)
        return Error{"Cannot write the scratch copy " + name_ + " (is the disk full?)."};
    ++patterns_;
    return success();
}

Status ScratchCopy::rewind() {
    if ((writing_ && std::fflush(file_) != 0) || std::fseek(file_, 0, SEEK_SET) != 0)
        return Error{"Cannot go back to the start of the scratch copy " + name_ + "."};
    writing_ = false;
    inBuffer_ = nextInBuffer_ = passRead_ = 0;
    failed_ = false;
    return success();
}

std::span<const double> ScratchCopy::next() {
    if (nextInBuffer_ == inBuffer_) {
        if (passRead_ == patterns_) return {};
        const size_t wanted = std::min(buffer_.size() / width_, patterns_ - passRead_);
        const size_t got = std::fread(buffer_.data(), sizeof(double) * width_, wanted, file_);
        if (got != wanted) {
            failed_ = true;
            return {};
        }
        inBuffer_ = got;
        nextInBuffer_ = 0;
    }
    ++passRead_;
    return std::span<const double>(buffer_.data() + width_ * nextInBuffer_++, width_);
}

Error ScratchCopy::readError() const {
    return Error{"Cannot read back the scratch copy " + name_ + "."};
}

Expected<std::vector<double>> ScratchCopy::patternAt(size_t index) {
    std::vector<double> pattern(width_);
    const long offset = long(index * width_ * sizeof(double));
    if ((writing_ && std::fflush(file_) != 0) || std::fseek(file_, offset, SEEK_SET) != 0 ||
        std::fread(pattern.data(), sizeof(double), width_, file_) != width_)
        return readError();
    writing_ = false;
    inBuffer_ = nextInBuffer_ = 0;
    passRead_ = patterns_;  // a pass must rewind first
    return pattern;
}

}  // namespace tarnova::cluster
