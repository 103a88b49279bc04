/*
 * Keeps patterns in a binary store. append() buffers them while writing; rewind() or a pass ends
 * writing and then reads them back in blocks of about one MiB, either from the file into one
 * reused buffer or as a pointer into the vector that holds every pattern in memory. next(),
 * forEachBlock() and patternAt() share one pass position, so patternAt() ends any pass.
 */
#include "common/patternstore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tarnova {

namespace {
constexpr size_t kBlockBytes = size_t(1) << 20;
}

PatternStore::PatternStore(std::FILE* file, std::string name, std::string what, size_t K)
    : file_(file), name_(std::move(name)), what_(std::move(what)), K_(K) {
    // Block size in patterns: with K = 10, 1048576 / 80 = 13107 patterns per block, and a pattern
    // wider than one MiB still gives a block of one.
    blockPatterns_ = std::max<size_t>(1, kBlockBytes / (sizeof(double) * K_));
    // Only a file store gets a fixed block buffer; a memory store's buffer_ grows with append()
    // and holds every pattern.
    if (file_) buffer_.resize(blockPatterns_ * K_);
}

Expected<PatternStore> PatternStore::create(const std::filesystem::path& file,
                                            size_t valuesPerPattern, std::string what) {
    std::FILE* handle = std::fopen(file.c_str(), "w+b");
    if (!handle) {
        return Error{"Cannot create " + what + " " + file.string() + ": " + std::strerror(errno) +
                     "."};
    }
    return PatternStore(handle, file.string(), std::move(what), valuesPerPattern);
}

PatternStore PatternStore::inMemory(size_t valuesPerPattern, std::string what) {
    return PatternStore(nullptr, "(memory)", std::move(what), valuesPerPattern);
}

PatternStore::PatternStore(PatternStore&& other) noexcept { *this = std::move(other); }

PatternStore& PatternStore::operator=(PatternStore&& other) noexcept {
    if (this != &other) {
        if (file_) std::fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
        name_ = std::move(other.name_);
        what_ = std::move(other.what_);
        K_ = other.K_;
        patterns_ = other.patterns_;
        blockPatterns_ = other.blockPatterns_;
        buffer_ = std::move(other.buffer_);
        buffered_ = other.buffered_;
        block_ = nullptr;
        inBlock_ = nextInBlock_ = 0;
        passRead_ = other.passRead_;
        writing_ = other.writing_;
        removed_ = other.removed_;
        error_ = std::move(other.error_);
    }
    return *this;
}

PatternStore::~PatternStore() {
    if (file_) std::fclose(file_);
}

Error PatternStore::failure(const char* doing) const {
    return Error{std::string("Cannot ") + doing + " " + what_ + " " + name_ +
                 (file_ ? " (is the disk full, or was it changed during the run?)." : ".")};
}

Status PatternStore::flush() {
    if (buffered_ == 0) return success();
    if (std::fwrite(buffer_.data(), sizeof(double), buffered_, file_) != buffered_)
        return failure("write");
    buffered_ = 0;
    return success();
}

Status PatternStore::append(std::span<const double> pattern) {
    if (!file_) {
        buffer_.insert(buffer_.end(), pattern.begin(), pattern.begin() + K_);
    } else {
        // Flushes only when the next pattern would not fit: with K = 10 the buffer holds 131070
        // values, so the 13108th pattern first writes out the 13107 before it.
        if (buffered_ + K_ > buffer_.size()) {
            if (auto flushed = flush(); !flushed) return flushed;
        }
        std::copy(pattern.begin(), pattern.begin() + K_, buffer_.begin() + buffered_);
        buffered_ += K_;
    }
    ++patterns_;
    return success();
}

Status PatternStore::finishWriting() {
    if (!writing_ || !file_) return success();
    if (auto flushed = flush(); !flushed) return flushed;
    if (std::fflush(file_) != 0 || std::ferror(file_)) return failure("write");
    writing_ = false;
    return success();
}

Status PatternStore::rewind() {
    error_.clear();
    if (auto finished = finishWriting(); !finished) return finished;
    writing_ = false;
    // Besides going to the start, the seek meets the C rule that input after output on one stream
    // needs a flush or seek between them.
    if (file_ && std::fseek(file_, 0, SEEK_SET) != 0) return failure("go back to the start of");
    block_ = nullptr;
    inBlock_ = nextInBlock_ = passRead_ = 0;
    return success();
}

Expected<size_t> PatternStore::nextBlock(size_t left) {
    const size_t want = std::min(left, blockPatterns_);
    if (!file_) {
        // In memory nothing is copied: the block is the stored patterns from passRead_ onward.
        block_ = buffer_.data() + passRead_ * K_;
    } else {
        if (std::fread(buffer_.data(), sizeof(double) * K_, want, file_) != want)
            return failure("read");
        block_ = buffer_.data();
    }
    passRead_ += want;
    return want;
}

const double* PatternStore::next() {
    // A block is fetched only when the current one is used up; a file store reads each block into
    // the same buffer, which is why a returned pointer goes stale.
    if (nextInBlock_ == inBlock_) {
        if (passRead_ == patterns_) return nullptr;
        auto block = nextBlock(patterns_ - passRead_);
        if (!block) {
            error_ = block.error();
            return nullptr;
        }
        inBlock_ = *block;
        nextInBlock_ = 0;
    }
    return block_ + K_ * nextInBlock_++;
}

Expected<std::vector<double>> PatternStore::patternAt(size_t index) {
    if (auto finished = finishWriting(); !finished) return Error{finished.error()};
    if (index >= patterns_) return failure("read");
    std::vector<double> pattern(K_);
    if (!file_) {
        std::copy_n(buffer_.begin() + index * K_, K_, pattern.begin());
    } else {
        // Pattern p starts at byte 8*K*p, so one seek reaches it without reading the patterns
        // before it.
        const long offset = long(index * K_ * sizeof(double));
        if (std::fseek(file_, offset, SEEK_SET) != 0 ||
            std::fread(pattern.data(), sizeof(double), K_, file_) != K_)
            return failure("read");
    }
    // The direct seek moves the file away from where a pass stands, so the pass is marked finished
    // and next() returns nullptr.
    inBlock_ = nextInBlock_ = 0;
    passRead_ = patterns_;  // a pass must rewind first
    return pattern;
}

Status PatternStore::remove() {
    removed_ = true;
    if (!file_) {
        // Swapping with an empty vector gives the memory back, which clear() would keep as
        // capacity.
        std::vector<double>().swap(buffer_);
        return success();
    }
    // The file is closed before it is deleted; the error_code overload reports a failed delete
    // instead of throwing.
    std::fclose(std::exchange(file_, nullptr));
    std::error_code ec;
    std::filesystem::remove(name_, ec);
    if (ec) return Error{"Cannot delete " + name_ + ": " + ec.message() + "."};
    return success();
}

}  // namespace tarnova
