/*
 * Derives every shared scratch file path from one scratch directory chosen from environment
 * variables. It also adds small helpers for the program folder, file names, case-blind lookup and
 * clearing the console. An unset variable and an empty one are treated alike, since environment()
 * returns an empty string for both.
 */
#include "common/platform.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace tarnova {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

fs::path scratchDirectory() {
    std::string chosen = environment("TARNOVA_SCRATCH");
    if (!chosen.empty()) return fs::path(chosen);
    std::string cache = environment("XDG_CACHE_HOME");
    // With HOME=/home/a and XDG_CACHE_HOME unset this gives /home/a/.cache/tarnova/temp; with
    // neither set it gives /tmp/.cache/tarnova/temp.
    if (cache.empty()) {
        std::string home = environment("HOME");
        cache = (home.empty() ? std::string("/tmp") : home) + "/.cache";
    }
    return fs::path(cache) / "tarnova" / "temp";
}

fs::path scratchPath(std::string_view name) { return scratchDirectory() / fs::path(name); }

fs::path jobFilePath() { return scratchPath("temp.txt"); }

fs::path flagFilePath() { return scratchPath("flag.txt"); }

fs::path reportFilePath() { return scratchPath("result.txt"); }

fs::path plotSeriesFilePath() { return scratchPath("resultfordisplay.txt"); }

fs::path startupErrorFlagPath() {
    fs::path scratch = scratchDirectory();
    // A trailing separator would make parent_path() return the directory itself.
    if (!scratch.has_filename()) scratch = scratch.parent_path();
    // Both /x/tarnova/temp and /x/tarnova/temp/ give /x/tarnova/flag1.txt.
    return scratch.parent_path() / "flag1.txt";
}

std::optional<std::string> missingScratchDirectory() {
    std::error_code ec;
    fs::path scratch = scratchDirectory();
    // With the error_code overload, a failed check such as a denied permission yields the
    // missing-directory message instead of an exception.
    if (fs::is_directory(scratch, ec)) return std::nullopt;
    return "The scratch directory " + scratch.string() +
           " does not exist. Run mkscratch to create it, or set TARNOVA_SCRATCH to an "
           "existing folder.";
}

fs::path programFolder() {
    std::error_code ec;
    // If the link to the running executable cannot be read, the current directory is returned
    // instead, or an empty path if that fails too.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return self.parent_path();
}

std::string fileNameOf(std::string_view path) {
    size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::optional<fs::path> findIgnoringCase(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    fs::path exact = folder / fs::path(name);
    if (fs::exists(exact, ec)) return exact;
    // A failed listing ends the search with no match. When two entries differ only in case, the
    // directory order decides which one is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalIgnoringCase(it->path().filename().string(), name)) return it->path();
    }
    return std::nullopt;
}

void clearTerminal() {
    // Skipped when output is redirected, so files and pipes get no ANSI escape codes.
    if (isatty(STDOUT_FILENO)) {
        std::fputs("\033[H\033[2J", stdout);
        std::fflush(stdout);
    }
}

}  // namespace tarnova
