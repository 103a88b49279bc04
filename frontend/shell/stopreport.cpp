/*
 * Builds the texts shown when a run ends without its results. ResultFiles records each result
 * file's existence, size and time when the tool starts, and leftSince compares them afterwards.
 * failureMessage words its message from that answer and the tool's last non-blank output line.
 * stoppedStatus words the status after Stop from the last progress value.
 */
#include "frontend/shell/stopreport.h"

#include <QStringList>
#include <system_error>

namespace tarnova {

namespace fs = std::filesystem;

QString stoppedStatus(ProgressCount count, std::optional<int> lastValue) {
    // Zero and below are start values and stage markers, not progress.
    if (!lastValue || *lastValue <= 0) return "Stopped";
    switch (count) {
        case ProgressCount::Iterations:
            return "Stopped after iteration " + QString::number(*lastValue);
        case ProgressCount::Clusters:
            return "Stopped at " + QString::number(*lastValue) + " clusters";
        case ProgressCount::Nothing:
            break;
    }
    return "Stopped";
}

ResultFiles::ResultFiles(std::vector<fs::path> files) {
    for (fs::path& file : files) before_.push_back(stateOf(file));
}

ResultFiles::State ResultFiles::stateOf(const fs::path& file) {
    State state;
    state.file = file;
    std::error_code ec;
    // File-system errors are absorbed in ec, so a file that cannot be inspected counts as absent.
    state.exists = fs::is_regular_file(file, ec);
    if (!state.exists) return state;
    state.size = fs::file_size(file, ec);
    state.time = fs::last_write_time(file, ec);
    return state;
}

ResultsLeft ResultFiles::leftSince() const {
    // A default-made ResultFiles, or one made from an empty list, answers Unknown.
    if (before_.empty()) return ResultsLeft::Unknown;
    for (const State& then : before_) {
        const State now = stateOf(then.file);
        // Tools create their files empty before they read a thing: an empty file
        // holds no result.
        if (now.exists && now.size > 0 &&
            (!then.exists || now.size != then.size || now.time != then.time))
            return ResultsLeft::Some;
    }
    return ResultsLeft::None;
}

namespace {

QString lastLineOf(const QString& output) {
    const QStringList lines = output.split('\n');
    // Walks back from the end, so the result is the last non-blank line, trimmed.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (QString text = line->trimmed(); !text.isEmpty()) return text;
    return {};
}

}  // namespace

FailureMessage failureMessage(const QString& program, const QString& how,
                              const QString& errorOutput, const QString& consoleOutput,
                              ResultsLeft left) {
    QString lastMessage = lastLineOf(errorOutput);
    // The console is used only when the error output has no non-blank line.
    if (lastMessage.isEmpty()) lastMessage = lastLineOf(consoleOutput);
    // Some and Unknown both take the second wording, since only None shows that nothing was
    // written.
    const QString nothing = left == ResultsLeft::None
                                ? QString("Nothing was written.")
                                : QString("Nothing was copied into the working directory.");
    FailureMessage message;
    if (lastMessage.isEmpty())
        message.text =
            program + " stopped without finishing (" + how + ") and wrote no message. " + nothing;
    else
        message.text =
            lastMessage + "\n\n" + program + " stopped without finishing (" + how + "). " + nothing;

    QStringList parts;
    if (!errorOutput.trimmed().isEmpty()) parts << "Error output:\n" + errorOutput.trimmed();
    if (!consoleOutput.trimmed().isEmpty()) parts << "Console output:\n" + consoleOutput.trimmed();
    // A blank output is left out, so details is empty when the tool wrote nothing.
    message.details = parts.join("\n\n");
    return message;
}

}  // namespace tarnova
