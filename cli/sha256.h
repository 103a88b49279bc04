// SHA-256 of a byte sequence, as hexadecimal text: the checksum a run record keeps
// of every result file, so that a rerun can tell identical bytes from a change.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/expected.h"

namespace tarnova {

class Sha256 {
  public:
    Sha256();
    void add(const void* data, size_t size);
    void add(std::string_view bytes) { add(bytes.data(), bytes.size()); }
    // The digest as 64 lower-case hexadecimal digits; the object is spent afterwards.
    std::string hex();

  private:
    void compress(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> block_{};
    size_t used_ = 0;
    uint64_t length_ = 0;
};

// The checksum and size of a file, read in pieces. The message names the file.
struct FileDigest {
    uint64_t size = 0;
    std::string sha256;
};
Expected<FileDigest> digestOfFile(const std::filesystem::path& file);

}  // namespace tarnova
