/*
 * Reads the flag file's first line and classifies each reading for the launch machinery. observe()
 * keeps no state, so the caller passes every reading anew.
 */
#include "frontend/shell/flagwatch.h"

#include <QFile>
#include <algorithm>

#include "frontend/shell/shellpaths.h"

namespace tarnova {

std::optional<FlagReading> readFlagLine(const std::filesystem::path& file) {
    QFile in(toText(file));
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray first = in.readLine(4096);
    while (first.endsWith('\n') || first.endsWith('\r')) first.chop(1);
    bool ok = false;
    // Blanks around the number are allowed (" -1 " gives -1), yet the line is kept as read.
    int value = QString::fromLatin1(first).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return FlagReading{value, QString::fromLatin1(first)};
}

FlagWatch::Step FlagWatch::observe(const std::optional<FlagReading>& reading,
                                   bool toolEndedBeforeReading) const {
    if (reading) {
        // The end value is checked before the refusals, so a value that is both counts as Ended.
        if (end_.matches(reading->value)) return {Outcome::Ended, reading->value, reading->line};
        if (std::find(refusals_.begin(), refusals_.end(), reading->value) != refusals_.end())
            return {Outcome::Refused, reading->value, reading->line};
    }
    if (toolEndedBeforeReading)
        return {Outcome::StoppedWithoutEnd, reading ? reading->value : 0,
                reading ? reading->line : QString()};
    if (reading) return {Outcome::Progress, reading->value, reading->line};
    return {};
}

}  // namespace tarnova
