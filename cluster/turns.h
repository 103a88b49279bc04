// Taking turns with the front end's live plot through the flag file.
//
// The front end writes a non-zero value (1) when it may receive an iteration;
// the tool publishes the iteration's display files and writes 0; the front end
// takes them and writes 1 again. At the end the tool waits for a last
// acknowledgement and writes -1. An empty or unreadable flag file counts as 0.
#pragma once

#include <chrono>

#include "common/expected.h"

namespace tarnova::cluster {

// A front end that has not answered for this long has gone away.
inline constexpr std::chrono::minutes kPartnerPatience{10};

class PartnerTurns {
  public:
    explicit PartnerTurns(std::chrono::milliseconds patience = kPartnerPatience,
                          std::chrono::milliseconds pause = std::chrono::milliseconds(5))
        : patience_(patience), pause_(pause) {}

    // Waits, sleeping between reads, until the flag file holds a non-zero value.
    Status awaitTurn() const;
    // 0: the iteration's display files are ready.
    Status handOver() const;
    // -1: the run is over and every result file is complete.
    Status finish() const;

  private:
    std::chrono::milliseconds patience_, pause_;
};

}  // namespace tarnova::cluster
