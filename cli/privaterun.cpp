/*
 * Runs one tool program in a scratch folder of its own and watches it until it ends or a stop
 * signal arrives. PrivateScratch::create makes the folder under the cache folder's tarnova/runs,
 * else under TMPDIR or /tmp, and its destructor removes it unless it is kept. runTool writes the
 * job file there, spawns the program from programFolder() with its output in two logs, and polls
 * both the child and the flag file to drive the progress line. catchStopSignals turns SIGINT,
 * SIGTERM and SIGHUP into a value in gStopSignal, which the polling loop reads to stop the tool.
 */
#include "cli/privaterun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "common/flagfile.h"
#include "common/platform.h"

extern char** environ;

namespace tarnova::cli {

namespace {

// Written only by the handler and read by the polling loop; sig_atomic_t keeps that write well
// defined inside a signal handler.
volatile sig_atomic_t gStopSignal = 0;

void rememberStop(int signal) { gStopSignal = signal; }

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A folder of our own for the runs' scratch folders: made 0700 where we create it.
std::optional<fs::path> runsFolder() {
    // XDG_CACHE_HOME wins; with it and HOME both unset or empty there is no runs folder, and
    // create falls back to the temporary folder.
    std::string cache = environment("XDG_CACHE_HOME");
    if (cache.empty()) {
        std::string home = environment("HOME");
        if (home.empty()) return std::nullopt;
        cache = home + "/.cache";
    }
    fs::path folder = fs::path(cache);
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const char* part : {"tarnova", "runs"}) {
        folder /= part;
        // Each level is made with mode 0700; an existing entry (EEXIST) is accepted without
        // changing its mode.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    }
    // EEXIST also comes from a plain file of that name, so the result is checked to be a folder.
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    return folder;
}

std::optional<fs::path> makeTemporary(const fs::path& parent, const std::string& tool) {
    // mkdtemp replaces the six X's with unique characters and creates the folder with mode 0700,
    // so parallel calls never share one; it edits its argument in place, hence the writable
    // zero-ended copy.
    std::string pattern = (parent / (tool + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return std::nullopt;
    return fs::path(name.data());
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last lines of a log: enough to show a tool's message, never a flood.
std::string tail(const std::string& text, size_t lines = 20) {
    // Trailing line ends are dropped first; walking back stops just after the lines-th newline.
    // For "a\nb\nc\n" with 2 lines: end stops before the last "\n", the second newline found is
    // the one after "a", and "b\nc" is returned. With fewer lines the whole trimmed text is
    // returned.
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    size_t start = end;
    for (size_t count = 0; start > 0; --start)
        if (text[start - 1] == '\n' && ++count == lines) break;
    return text.substr(start, end - start);
}

std::vector<std::string> childEnvironment(const fs::path& scratch) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "TARNOVA_SCRATCH=", 16) != 0) variables.emplace_back(*entry);
    variables.push_back("TARNOVA_SCRATCH=" + scratch.string());
    return variables;
}

pid_t startProgram(const fs::path& program, const fs::path& scratch, std::string& failure) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads /dev/null, so a tool that asks for input gets end of file. Output and
    // errors go to fresh 0600 logs in the scratch folder, which runTool later reads.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (scratch / "tool-output.log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (scratch / "tool-errors.log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A non-standard extension that makes the scratch folder the child's working folder, so the
    // tool's relative names such as the job file and flag.txt resolve there.
    posix_spawn_file_actions_addchdir_np(&actions, scratch.c_str());
    // The tool gets the default signal handling, whatever ours is.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    // With every signal in the set, each one this process handles, such as those caught by
    // rememberStop, reverts to its default action in the child.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> variables = childEnvironment(scratch);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string name = program.filename().string();
    // The tool gets only its own name as argv[0]; its job comes from the job file.
    char* argv[] = {name.data(), nullptr};

    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, hence strerror(error).
    int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        failure = "Cannot start " + program.string() + ": " + std::strerror(error) + ".";
        return -1;
    }
    return pid;
}

// Asks the tool to stop, and makes sure it has after a short grace.
void stopTool(pid_t pid, int& status) {
    ::kill(pid, SIGTERM);
    // 300 polls of 10 ms give the tool about three seconds to end on SIGTERM before SIGKILL.
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    // The handler has no SA_RESTART, so a repeated stop signal can interrupt the blocking wait; it
    // is retried until the child is reaped.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// What the progress line says: `flag` is the flag file's value, `turnsTaken` the
// iterations already handed back to a tool that takes turns.
void showProgress(const ToolSpec& tool, const FieldValues& values, const fs::path& scratch,
                  std::optional<int> flag, int turnsTaken, ProgressLine& progress) {
    if (!progress.shown()) return;
    auto bound = [&] {
        // The progress field's value from the call is the upper bound shown; "?" when it is
        // absent.
        auto found = values.find(tool.progressField);
        return found == values.end() ? std::string("?") : found->second;
    };
    auto iteration = [&](int k) {
        std::string line = "iteration " + std::to_string(k) + " of " + bound();
        // The error value is appended only when the tool's error file has an entry under its
        // label.
        if (auto error = latestValue((scratch / tool.errorFile).string(), tool.errorLabel))
            line += ", MSE " + *error;
        progress.show(line);
    };
    switch (tool.progress) {
        case ProgressKind::Iterations:
            // A positive flag is the current iteration; zero, negative or no flag falls through to
            // the spinner.
            if (flag && *flag > 0) return iteration(*flag);
            break;
        case ProgressKind::Turns:
            // The display files are whole only while the turn is ours.
            if (flag == 0) iteration(turnsTaken + 1);
            return;
        case ProgressKind::Countdown:
            // Flags -2, -3 and -4 map through 5 + flag to stages 3, 2 and 1.
            if (flag && *flag <= -2 && *flag >= -4)
                return progress.show("stage " + std::to_string(5 + *flag) + " of 3");
            if (flag && *flag > 0 && !tool.progressField.empty())
                return progress.show("pruning: " + std::to_string(*flag) + " modules, down to " +
                                     bound());
            break;
        case ProgressKind::Spinner:
            break;
    }
    progress.spin();
}

}  // namespace

Expected<PrivateScratch> PrivateScratch::create(const std::string& tool) {
    // Any failure in the private runs folder falls back to the temporary folder.
    if (auto folder = runsFolder())
        if (auto made = makeTemporary(*folder, tool)) return PrivateScratch(*made);
    std::string tmp = environment("TMPDIR");
    fs::path parent = tmp.empty() ? fs::path("/tmp") : fs::path(tmp);
    if (auto made = makeTemporary(parent, "tarnova-" + tool)) return PrivateScratch(*made);
    // errno here is from the last attempt to make a folder.
    return Error{"Cannot make a scratch folder under the cache folder or " + parent.string() +
                 ": " + std::strerror(errno) + "."};
}

PrivateScratch::~PrivateScratch() {
    // An empty path or a kept folder is left alone; errors from remove_all are ignored through the
    // error code.
    if (path_.empty() || keep_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = rememberStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a sleep ends at once
    // The handler only records the latest signal; the polling loop in runTool does the stopping.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

ToolExit runTool(const ToolSpec& tool, const FieldValues& values, const std::string& jobText,
                 const std::string& jobFileName, const fs::path& scratch, ProgressLine& progress) {
    ToolExit result;
    const fs::path program = programFolder() / tool.name;
    // The program is the file named like the tool in programFolder(); when it is not executable,
    // started stays false.
    if (::access(program.c_str(), X_OK) != 0) {
        result.startMessage = "Cannot find the program " + program.string() +
                              "; tarnova runs the tools of its own folder.";
        return result;
    }
    {
        // The block closes the job file before the tool can open it; binary mode keeps the text
        // byte-exact.
        std::ofstream job(scratch / jobFileName, std::ios::binary);
        job << jobText;
        if (!job.flush()) {
            result.startMessage =
                "Cannot write the job file " + (scratch / jobFileName).string() + ".";
            return result;
        }
    }
    const fs::path flag = scratch / "flag.txt";
    const bool turns = tool.progress == ProgressKind::Turns;
    // The partner is ready for the first iteration before the tool starts.
    if (turns && !writeFlagTextTo(flag, "1")) {
        result.startMessage = "Cannot write the flag file " + flag.string() + ".";
        return result;
    }

    // Timing starts before the spawn, so seconds includes start-up.
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = startProgram(program, scratch, result.startMessage);
    if (pid < 0) return result;
    result.started = true;

    // A tool that takes turns waits on every hand-back, so it is polled every 2 ms instead of 20.
    const auto pause = std::chrono::milliseconds(turns ? 2 : 20);
    int turnsTaken = 0;
    int status = 0;
    for (;;) {
        // The end is checked before the flag is read, so the final flag value is still shown once
        // before the loop breaks.
        const bool ended = ::waitpid(pid, &status, WNOHANG) == pid;
        std::optional<int> value = readFlagFrom(flag);
        // A tool that takes turns has published an iteration (0): take it, then hand
        // the turn back at once (a failed write is tried again on the next reading).
        showProgress(tool, values, scratch, value, turnsTaken, progress);
        if (turns && value == 0 && writeFlagTextTo(flag, "1")) ++turnsTaken;
        if (ended) break;
        // A stop is acted on only while the tool still runs; one that has ended is not signalled.
        if (gStopSignal != 0) {
            result.stoppedBy = gStopSignal;
            stopTool(pid, status);
            break;
        }
        std::this_thread::sleep_for(pause);
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.exited = WIFEXITED(status);
    // A tool killed by a signal gets exitStatus 0, and one that exited gets signal 0.
    result.exitStatus = result.exited ? WEXITSTATUS(status) : 0;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Read again after the end, so it holds the tool's final flag value, or none when the file is
    // missing or unreadable.
    result.flag = readFlagFrom(flag);
    result.errors = tail(readAll(scratch / "tool-errors.log"));
    result.output = tail(readAll(scratch / "tool-output.log"));
    return result;
}

}  // namespace tarnova::cli
