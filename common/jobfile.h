// The job file: the parameters the front end leaves for a tool, read once at start.
//
// The file is a sequence of white-space separated tokens; line breaks carry no
// meaning. A token that opens with a double quote runs to the closing quote, so
// "my data/x.tra" in quotes is one token; an unclosed quote is an ordinary
// character. Fields are taken in order, each named by the caller so that a short or
// malformed job file is reported with the field that is missing or wrong.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace tarnova {

class JobFile {
  public:
    // Reads and splits the whole file. Fails with a message naming the file when
    // it cannot be opened or read.
    static Expected<JobFile> open(const std::filesystem::path& file);

    // Splits text that is already in memory; `name` is used in messages.
    static JobFile fromText(std::string_view text, std::string name);

    // A path with every double-quote character removed (also inside the token).
    Expected<std::string> path(std::string_view field);
    // A token exactly as written (paths of tools that keep their quotes, labels).
    // A token holding white space could only have travelled quoted, and its
    // quotes served the journey alone: it comes without them, so such a path
    // opens as the file it names.
    Expected<std::string> text(std::string_view field);
    // A whole number as "%d" reads it; the whole token must be the number.
    Expected<int> integer(std::string_view field);
    // A real number as "%lf" reads it; infinities and NaN are refused.
    Expected<double> real(std::string_view field);
    // A real number as "%f" reads it into single precision.
    Expected<float> single(std::string_view field);

    bool atEnd() const { return next_ >= tokens_.size(); }
    size_t tokensLeft() const { return tokens_.size() - next_; }
    const std::string& name() const { return name_; }

  private:
    JobFile(std::vector<std::string> tokens, std::string name)
        : tokens_(std::move(tokens)), name_(std::move(name)) {}
    Expected<std::string> take(std::string_view field);
    Error notA(std::string_view what, std::string_view field, const std::string& token) const;

    std::vector<std::string> tokens_;
    size_t next_ = 0;
    std::string name_;
};

// Removes every double-quote character.
std::string withoutQuotes(std::string_view token);

// True when the path token could not travel through a job file unquoted (it is
// empty or holds white space).
bool pathNeedsRefusal(std::string_view path);

}  // namespace tarnova
