#include "common/patterns.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tarnova {

namespace {

constexpr size_t kBufferSize = size_t(1) << 20;

// The characters C's isspace() accepts in the "C" locale.
constexpr std::array<bool, 256> makeSpaceTable() {
    std::array<bool, 256> table{};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = true;
    return table;
}
constexpr std::array<bool, 256> kSpace = makeSpaceTable();

inline bool isSpace(char c) { return kSpace[static_cast<unsigned char>(c)]; }

// Forms that std::from_chars reads differently from strtod (or not at all) are
// handed to the C library: a leading '+', hexadecimal, infinities and NaN,
// numbers out of range.
inline bool needsCLibrary(const char* start, const char* stop, const char* parsed, std::errc ec) {
    if (ec != std::errc()) return true;
    if (*start == '+') return true;
    if (parsed < stop && (*parsed == 'x' || *parsed == 'X')) return true;
    return false;
}

}  // namespace

PatternReader::PatternReader(PatternReader&& other) noexcept { *this = std::move(other); }

PatternReader& PatternReader::operator=(PatternReader&& other) noexcept {
    if (this != &other) {
        if (file_) std::fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
        name_ = std::move(other.name_);
        K_ = other.K_;
        conversion_ = other.conversion_;
        buffer_ = std::move(other.buffer_);
        capacity_ = other.capacity_;
        pos_ = other.pos_;
        end_ = other.end_;
        discarded_ = other.discarded_;
        eof_ = other.eof_;
        patterns_ = other.patterns_;
        leftOver_ = other.leftOver_;
        error_ = std::move(other.error_);
    }
    return *this;
}

PatternReader::~PatternReader() {
    if (file_) std::fclose(file_);
}

Expected<PatternReader> PatternReader::open(const std::filesystem::path& file,
                                            size_t valuesPerPattern, Conversion conversion) {
    if (valuesPerPattern == 0) {
        return Error{"Cannot read patterns of no numbers from " + file.string() +
                     ": the number of inputs and outputs must be at least 1."};
    }
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    if (!handle) {
        return Error{"Cannot open the pattern file " + file.string() + ": " + std::strerror(errno) +
                     "."};
    }
    PatternReader reader;
    reader.file_ = handle;
    reader.name_ = file.string();
    reader.K_ = valuesPerPattern;
    reader.conversion_ = conversion;
    reader.buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    reader.capacity_ = kBufferSize;
    return reader;
}

bool PatternReader::canHoldAPattern() const {
    std::error_code ec;
    auto bytes = std::filesystem::file_size(name_, ec);
    if (ec) return true;  // not a regular file: let reading decide
    return K_ <= (bytes + 1) / 2;
}

Status PatternReader::rewind() {
    if (std::fseek(file_, 0, SEEK_SET) != 0) {
        return Error{"Cannot go back to the start of the pattern file " + name_ + "."};
    }
    std::clearerr(file_);
    pos_ = end_ = 0;
    discarded_ = 0;
    eof_ = false;
    patterns_ = 0;
    leftOver_ = 0;
    error_.clear();
    return success();
}

Expected<size_t> PatternReader::countPatterns() {
    // Counts numbers one at a time, so that a pattern width the file could never
    // hold costs no memory.
    double value = 0;
    size_t index = 0;
    while (readValue(value, index)) {
        if (++index == K_) {
            index = 0;
            ++patterns_;
        }
    }
    if (failed()) return Error{error_};
    size_t count = patterns_;
    if (auto rewound = rewind(); !rewound) return Error{rewound.error()};
    return count;
}

// Moves the unread bytes to the front and appends what the file has next. The
// buffer grows only when one token fills it, so any token length works.
bool PatternReader::refill() {
    if (eof_) return false;
    if (pos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
        discarded_ += pos_;
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == capacity_) {
        auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
        std::memcpy(larger.get(), buffer_.get(), end_);
        buffer_ = std::move(larger);
        capacity_ *= 2;
    }
    size_t got = std::fread(buffer_.get() + end_, 1, capacity_ - end_, file_);
    end_ += got;
    if (got == 0) {
        if (std::ferror(file_)) error_ = "Cannot read the pattern file " + name_ + ".";
        eof_ = true;
        return false;
    }
    return true;
}

// Skips white space; false when the data ends first.
bool PatternReader::skipSpace() {
    for (;;) {
        while (pos_ < end_ && isSpace(buffer_[pos_])) ++pos_;
        if (pos_ < end_) return true;
        if (!refill()) return false;
    }
}

// Finds the end of the token at pos_, reading more of the file until a white-space
// character or the end of the file closes it.
bool PatternReader::tokenEnd(size_t& end) {
    size_t scanned = pos_;
    for (;;) {
        while (scanned < end_ && !isSpace(buffer_[scanned])) ++scanned;
        if (scanned < end_ || eof_) {
            end = scanned;
            return true;
        }
        size_t offset = scanned - pos_;
        if (!refill() && failed()) return false;
        scanned = pos_ + offset;
    }
}

// A comma or a semicolon in a token that will not read is the usual sign of
// data saved by a spreadsheet: the message names the way to turn it into
// patterns.
static std::string separatorHint(const std::string& token) {
    const char* kind = nullptr;
    if (token.find(',') != std::string::npos)
        kind = "a comma: the file looks comma-separated";
    else if (token.find(';') != std::string::npos)
        kind = "a semicolon: the file looks semicolon-separated";
    if (!kind) return {};
    return std::string(" It holds ") + kind +
           "; turn it into a pattern file with Utilities > Import Data (or the importdata "
           "tool).";
}

void PatternReader::failAt(size_t offset, const std::string& token, size_t index,
                           const char* what) {
    // Only on failure: count the lines up to the bad token for the message.
    uint64_t absolute = discarded_ + offset;
    size_t line = 1;
    if (std::FILE* again = std::fopen(name_.c_str(), "rb")) {
        std::vector<char> chunk(kBufferSize);
        uint64_t seen = 0;
        while (seen < absolute) {
            size_t want = size_t(std::min<uint64_t>(chunk.size(), absolute - seen));
            size_t got = std::fread(chunk.data(), 1, want, again);
            if (got == 0) break;
            for (size_t i = 0; i < got; ++i) line += chunk[i] == '\n';
            seen += got;
        }
        std::fclose(again);
    }
    error_ = "The pattern file " + name_ + ", line " + std::to_string(line) + ", pattern " +
             std::to_string(patterns_ + 1) + ", number " + std::to_string(index + 1) + ": \"" +
             token + "\" " + what + "." + separatorHint(token);
}

bool PatternReader::parseNumber(size_t stop, double& value, size_t index) {
    const char* start = buffer_.get() + pos_;
    const char* limit = buffer_.get() + stop;
    const char* parsed = start;
    bool single = conversion_ == Conversion::Single;
    std::errc ec;
    if (single) {
        float f = 0;
        auto result = std::from_chars(start, limit, f);
        ec = result.ec;
        parsed = result.ptr;
        value = f;
    } else {
        auto result = std::from_chars(start, limit, value);
        ec = result.ec;
        parsed = result.ptr;
    }
    bool tokenWhole = conversion_ == Conversion::TokenThenConvert;
    if (needsCLibrary(start, limit, parsed, ec) || !std::isfinite(value) ||
        (tokenWhole && parsed != limit)) {
        std::string token(start, limit);
        char* end = nullptr;
        errno = 0;
        value =
            single ? double(std::strtof(token.c_str(), &end)) : std::strtod(token.c_str(), &end);
        size_t used = size_t(end - token.c_str());
        if (used == 0) {
            if (!tokenWhole) {
                failAt(pos_, token, index, "is not a number");
                return false;
            }
            value = 0.0;
        }
        if (!std::isfinite(value)) {
            failAt(pos_, token, index, "is not a finite number");
            return false;
        }
        parsed = start + used;
    }
    // "%lf" stops where the number stops; the text-to-number conversion eats the token.
    pos_ = tokenWhole ? stop : size_t(parsed - buffer_.get());
    return true;
}

bool PatternReader::readValue(double& value, size_t index) {
    if (!skipSpace()) return false;
    // Fast path: a plain decimal number followed by white space. The number may
    // run into the end of the buffer, so parse again after reading more.
    for (;;) {
        const char* start = buffer_.get() + pos_;
        const char* limit = buffer_.get() + end_;
        std::from_chars_result result;
        if (conversion_ == Conversion::Single) {
            float f = 0;
            result = std::from_chars(start, limit, f);
            value = f;
        } else {
            result = std::from_chars(start, limit, value);
        }
        if (result.ptr == limit && !eof_) {
            if (!refill() && failed()) return false;
            continue;
        }
        if (result.ec == std::errc() && *start != '+' && std::isfinite(value) &&
            (result.ptr == limit || isSpace(*result.ptr))) {
            pos_ = size_t(result.ptr - buffer_.get());
            return true;
        }
        break;
    }
    // Everything else (signs, hexadecimal, infinities, text) as the C library reads it.
    size_t stop = 0;
    if (!tokenEnd(stop)) return false;
    return parseNumber(stop, value, index);
}

template <class T>
bool PatternReader::readPattern(T* out) {
    if (failed()) return false;
    for (size_t i = 0; i < K_; ++i) {
        double value = 0;
        if (!readValue(value, i)) {
            if (!failed()) leftOver_ = i;
            return false;
        }
        out[i] = static_cast<T>(value);
    }
    ++patterns_;
    return true;
}

bool PatternReader::next(std::span<double> pattern) { return readPattern(pattern.data()); }

bool PatternReader::next(std::span<float> pattern) { return readPattern(pattern.data()); }

Expected<size_t> countPatterns(const std::filesystem::path& file, size_t valuesPerPattern,
                               Conversion conversion) {
    auto reader = PatternReader::open(file, valuesPerPattern, conversion);
    if (!reader) return Error{reader.error()};
    return reader->countPatterns();
}

}  // namespace tarnova
