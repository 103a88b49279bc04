/*
 * Drives the tool's side of the flag-file handshake: awaitTurn polls until the front end writes a
 * non-zero value, handOver writes 0 and finish writes -1, and each failure becomes an Error that
 * names the flag file.
 */
#include "cluster/turns.h"

#include <string>
#include <thread>

#include "common/flagfile.h"
#include "common/platform.h"

namespace tarnova::cluster {

namespace {

Status writeOrFail(int value) {
    if (writeFlag(value)) return success();
    return Error{"Cannot write the flag file " + flagFilePath().string() + "."};
}

}  // namespace

Status PartnerTurns::awaitTurn() const {
    const auto deadline = std::chrono::steady_clock::now() + patience_;
    for (;;) {
        // A missing or unparsable file gives no value and keeps the loop waiting; any non-zero
        // value, -1 included, ends the wait.
        if (auto value = readFlag(); value && *value != 0) return success();
        if (std::chrono::steady_clock::now() >= deadline) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience_);
            return Error{"No answer from the front end: the flag file " + flagFilePath().string() +
                         " has not held a non-zero value for " + std::to_string(seconds.count()) +
                         " seconds."};
        }
        std::this_thread::sleep_for(pause_);
    }
}

Status PartnerTurns::handOver() const { return writeOrFail(0); }

Status PartnerTurns::finish() const { return writeOrFail(-1); }

}  // namespace tarnova::cluster
