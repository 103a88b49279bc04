// Writing the data files the utilities produce, and keeping them off their inputs.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace tarnova::utilities {

namespace fs = std::filesystem;

// A pattern file being written: one pattern a line, the numbers separated by
// one blank, each in the shortest form that reads back as the same double (so a
// copied column keeps every digit that mattered, and 0.1 stays 0.1).
//
// The numbers go to an unnamed file in the target's folder (a hidden file beside
// the target where the file system has no unnamed files), which commit() moves
// into place. A run that fails or is killed before commit() leaves neither a
// partial file nor a damaged earlier file of that name.
class PatternOutput {
  public:
    static Expected<PatternOutput> create(const fs::path& target);

    PatternOutput(PatternOutput&& other) noexcept;
    PatternOutput& operator=(PatternOutput&&) = delete;
    ~PatternOutput();

    void add(double value);
    // A number already in text form, from numberText().
    void addText(std::string_view number);
    void endPattern();
    // Finishes the file and gives it its name. Fails (and removes the hidden
    // file) when a write failed, e.g. on a full disk.
    Status commit();

    size_t patternsWritten() const { return patterns_; }

  private:
    PatternOutput(std::FILE* file, fs::path target, fs::path partial)
        : file_(file), target_(std::move(target)), partial_(std::move(partial)) {}
    void flush();
    void discard();

    std::FILE* file_ = nullptr;
    fs::path target_;
    fs::path partial_;
    std::string buffer_;
    bool lineStarted_ = false;
    bool writeFailed_ = false;
    size_t patterns_ = 0;
};

// The shortest text that reads back as exactly `value`.
std::string numberText(double value);

// A file a run reads or writes, with what it is to the user ("input file").
struct NamedFile {
    std::string role;
    fs::path path;
};

// Refuses a run that would write over one of its inputs, or write two of its
// files under one name. Two paths clash when they name the same file (another
// spelling, a link to it) or the same path not yet created.
Status refuseClashes(const std::vector<NamedFile>& written, const std::vector<NamedFile>& inputs);

// The number of lines of a text file: its line ends, plus one for a last line
// without a line end.
Expected<uint64_t> countLines(const fs::path& file);

}  // namespace tarnova::utilities
