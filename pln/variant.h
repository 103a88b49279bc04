// How the three PLN training tools differ. The stages of the core take one of
// these, so every difference is decided in this one place.
#pragma once

#include "pln/residualfile.h"

namespace tarnova::pln {

// What the errors of the second pass of a fit add to the pair error matrix P,
// whose row sums are the deletion costs.
enum class PairRule {
    // P[a][b] += e1 + e2: a module's cost is what its members cost in their own
    // and their second-nearest modules.
    OwnAndSecond,
    // P[a][b] += e2, then P[i][j] += error[j] for i != j and P[i][i] = 0: a
    // module's cost is the network's error once its members move to their
    // second-nearest modules, without refitting.
    MovedToSecond,
    // No pair matrix: every pattern's assignment and errors go to the fit file.
    FitFile,
};

struct ToolVariant {
    ResidualFormat residualFormat;
    bool unitDistanceWeights;       // distance weights all 1.0 after the global stage
    bool printSomEpochs;            // one line per SOM epoch on the console
    bool countMembersByAssignment;  // member counts from a separate nearest-center pass
    bool divideModuleSums;          // module sums divided by the member counts
    PairRule pairRule;
    bool zeroSumsBeforeDeletion;
    bool writeFitLine;         // "K' MSE" to Plnsimple.txt after every fit
    int mostStartingClusters;  // more is refused with -99 in the flag file; 0: no limit
};

// pwlfit: trains and prunes, writing a weights file per size.
inline constexpr ToolVariant kPwlfit{.residualFormat = ResidualFormat::Raw,
                                     .unitDistanceWeights = false,
                                     .printSomEpochs = true,
                                     .countMembersByAssignment = false,
                                     .divideModuleSums = true,
                                     .pairRule = PairRule::OwnAndSecond,
                                     .zeroSumsBeforeDeletion = true,
                                     .writeFitLine = true,
                                     .mostStartingClusters = 10};
// netwidth: prunes from 12 modules, refitting after every other deletion.
inline constexpr ToolVariant kNetwidth{.residualFormat = ResidualFormat::Raw,
                                       .unitDistanceWeights = false,
                                       .printSomEpochs = false,
                                       .countMembersByAssignment = false,
                                       .divideModuleSums = true,
                                       .pairRule = PairRule::MovedToSecond,
                                       .zeroSumsBeforeDeletion = false,
                                       .writeFitLine = false,
                                       .mostStartingClusters = 12};
// inputrank: one fit with raw sums, reported through the fit file.
inline constexpr ToolVariant kInputrank{.residualFormat = ResidualFormat::Text,
                                        .unitDistanceWeights = true,
                                        .printSomEpochs = true,
                                        .countMembersByAssignment = true,
                                        .divideModuleSums = false,
                                        .pairRule = PairRule::FitFile,
                                        .zeroSumsBeforeDeletion = false,
                                        .writeFitLine = false,
                                        .mostStartingClusters = 0};

}  // namespace tarnova::pln
