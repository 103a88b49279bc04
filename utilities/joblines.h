// The job files of the data utilities: one value per line, in the order the
// dialogs write them.
//
// These jobs are read by line, not by token, because a line may hold text with
// blanks in it (a list of column numbers as the user typed it) or be empty (a
// file box left blank), and either would shift every later token. Each line is
// trimmed of blanks, tabs and a CR; empty lines at the end of the file do not
// count.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace tarnova::utilities {

class JobLines {
  public:
    // Reads `file`. Fails when it cannot be read or holds fewer than `needed`
    // lines; `layout` lists the lines a job needs, for that message.
    static Expected<JobLines> open(const std::filesystem::path& file, size_t needed,
                                   std::string_view layout);
    // The same for text already in memory; `name` stands for the file in messages.
    static Expected<JobLines> fromText(std::string_view text, std::string name, size_t needed,
                                       std::string_view layout);

    // Line `line` (from 1) as a path: every double-quote character removed. An
    // empty path is refused with a message naming the field.
    Expected<std::string> path(size_t line, std::string_view field) const;
    // A whole number of at least `minimum`; the whole line must be the number.
    Expected<int> integer(size_t line, std::string_view field, int minimum) const;
    // A finite real number; the whole line must be the number.
    Expected<double> real(size_t line, std::string_view field) const;
    // The line as written (trimmed).
    const std::string& text(size_t line) const;
    // Lines `line` to the end, joined by blanks (a list that ran onto more lines).
    std::string textFrom(size_t line) const;

    const std::string& name() const { return name_; }

  private:
    JobLines(std::vector<std::string> lines, std::string name)
        : lines_(std::move(lines)), name_(std::move(name)) {}
    Error wrong(size_t line, std::string_view field, const std::string& why) const;

    std::vector<std::string> lines_;
    std::string name_;
};

}  // namespace tarnova::utilities
