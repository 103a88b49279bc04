// pwlfit's stages on generated data: 100,000 patterns of N = 10 inputs and M = 2
// outputs, K = 10 clusters pruned to 1. The first fit stands next to a plain
// loop over the residual patterns held in memory (module sums pattern by
// pattern, then the same solver), whose maps must equal the tool's bit for bit.
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/support.h"
#include "pln/globalmap.h"
#include "pln/modules.h"
#include "pln/network.h"
#include "pln/solver.h"
#include "pln/som.h"
#include "pln/toolsupport.h"

namespace {

using namespace tarnova;
using namespace tarnova::bench;
using namespace tarnova::pln;

// N inputs and M outputs per pattern, and the number of SOM clusters asked for before empty ones
// are removed.
constexpr int kInputs = 10, kOutputs = 2, kClusters = 10;
constexpr size_t kPatterns = 100000;

// Pass A and the solves of one fit, written out plainly over patterns in memory.
std::vector<double> plainMaps(const std::vector<double>& residual, const Clusters& clusters,
                              const std::vector<double>& w) {
    // Each module's map has row = N + 1 weights per output: N inputs plus a constant term, because
    // z's last element stays 1.0.
    const size_t N = kInputs, M = kOutputs, row = N + 1, K = size_t(clusters.count);
    // A holds K blocks of row × row sums of z zᵀ, B holds K × M rows of target × z sums, and maps
    // holds the solved weights in (k, m, i) order. For N = 10, M = 2, K = 10, A has 1210 doubles
    // and B and maps 220 each.
    std::vector<double> A(K * row * row, 0.0), B(K * M * row, 0.0), maps(K * M * row, 0.0);
    std::vector<size_t> members(K, 0);
    // Each pattern overwrites only the first N entries, so z[N] stays 1.0 as the constant input.
    std::vector<double> z(row, 1.0);
    for (size_t p = 0; p < kPatterns; ++p) {
        // Residual patterns are N inputs then M targets, 12 doubles each, in the order forEach
        // gave them.
        const double* pattern = &residual[p * (N + M)];
        std::copy_n(pattern, N, z.begin());
        // Each pattern goes to the one module that nearestModule picks from the centers and the
        // weights w.
        const size_t a =
            size_t(nearestModule(z.data(), clusters.centers.data(), w.data(), int(K), kInputs));
        ++members[a];
        // The full row × row square is summed, both triangles.
        for (size_t i = 0; i < row; ++i)
            for (size_t j = 0; j < row; ++j) A[(a * row + i) * row + j] += z[i] * z[j];
        for (size_t m = 0; m < M; ++m)
            for (size_t i = 0; i < row; ++i) B[(a * M + m) * row + i] += pattern[N + m] * z[i];
    }
    LinearSolver solver(kInputs);
    for (size_t k = 0; k < K; ++k) {
        // A module with no patterns is skipped: there is no division by zero, and its map stays
        // all zeros.
        if (members[k] == 0) continue;
        // Sums become means over the module's members before the solve.
        for (size_t e = 0; e < row * row; ++e) A[k * row * row + e] /= double(members[k]);
        for (size_t e = 0; e < M * row; ++e) B[k * M * row + e] /= double(members[k]);
        for (size_t m = 0; m < M; ++m) {
            // One solve per output, with the module's mean A and that output's mean row of B; the
            // weights are copied into slot (k, m) of maps.
            auto weights = solver.solve(std::span<const double>(&A[k * row * row], row * row),
                                        std::span<const double>(&B[(k * M + m) * row], row));
            std::copy(weights.begin(), weights.end(), &maps[(k * M + m) * row]);
        }
    }
    return maps;
}

}  // namespace

// Generates the data, runs global mapping and SOM clustering, times the plain loop and every PLN
// fit down to one module, and writes the table through a saved copy of the original standard
// output while stdout itself goes to /dev/null.
int main() {
    WorkFolder folder("pln");
    const fs::path data = folder.file("bench.tra");
    writePatternFile(data, kPatterns, kInputs, kOutputs);
    // The stages print their progress on the console; the figures go to stderr.
    std::fflush(stdout);
    // dup keeps the original standard output open, so the table still reaches it after stdout is
    // redirected.
    const int table = ::dup(1);
    // Status 2 if the redirect fails, the same status need uses for a step that cannot run.
    if (!std::freopen("/dev/null", "w", stdout)) return 2;
    // The stream owns the duplicated descriptor, and fclose at the end closes both.
    std::FILE* report = ::fdopen(table, "w");

    GlobalStage global;
    // Created before any timing. runGlobalMapping writes the residual patterns into it, and
    // clustering and every fit read them back.
    auto residual = need(ResidualFile::create(folder.file("PlnRemovedGlobal.tmp"), kInputs,
                                              kOutputs, kPwlfit.residualFormat));
    // The global figure includes opening and parsing the pattern file.
    const double tGlobal = cpuTimeOf([&] {
        auto patterns =
            need(PatternReader::open(data, kInputs + kOutputs, Conversion::TokenThenConvert));
        global = need(runGlobalMapping(patterns, kInputs, kOutputs, residual, kPwlfit));
    });

    Clusters clusters;
    // Empty-cluster removal is timed with the SOM, so clusters.count can fall below kClusters
    // before any fit.
    const double tSom = cpuTimeOf([&] {
        clusters = need(somClustering(residual, global.Nv, kInputs, kClusters, global.w,
                                      consoleClusteringNotes(nullptr)));
        removeEmptyClusters(clusters, consoleClusteringNotes(nullptr));
    });

    // The residual is copied into memory outside any timing, so the plain figure contains no
    // parsing.
    std::vector<double> inMemory;
    need(residual.forEach(global.Nv, [&](const double* pattern) {
        inMemory.insert(inMemory.end(), pattern, pattern + kInputs + kOutputs);
    }));
    std::vector<double> reference;
    // The plain loop gets the clusters after empty ones were removed, the same ones the modules
    // start from.
    const double tPlainFit =
        cpuTimeOf([&] { reference = plainMaps(inMemory, clusters, global.w); });

    // The count is taken before clusters is moved into the modules.
    const int startCount = clusters.count;
    PlnModules modules(kPwlfit, kOutputs, global.Nv, global.w, std::move(clusters));
    double tFirstFit = 0.0, tAllFits = 0.0;
    bool same = false;
    // Each round fits, then deletes one module, until one remains. Starting from K modules this
    // makes K fits, all added into tAllFits.
    for (;;) {
        const double tFit = cpuTimeOf([&] { need(modules.fit(residual)); });
        // Only the first fit, while the count still equals startCount, has a plain counterpart to
        // compare with.
        if (modules.count() == startCount) {
            tFirstFit = tFit;
            // Copies startCount × M × (N + 1) doubles starting at module 0, output 0, in the same
            // (k, m, i) order plainMaps fills. For 10 modules that is 10 × 2 × 11 = 220 values.
            std::vector<double> maps(
                modules.map(0, 0),
                modules.map(0, 0) + size_t(startCount) * kOutputs * (kInputs + 1));
            same = sameBits(maps, reference);
        }
        tAllFits += tFit;
        // The check comes before deleteOne, so the last fit runs with one module.
        if (modules.count() == 1) break;
        modules.deleteOne();
    }
    residual.remove();

    printRow("pwlfit global mapping (parse, global map)", kNoFigure, tGlobal, "s",
             Same::NotCompared, report);
    printRow("pwlfit SOM clustering, K = 10", kNoFigure, tSom, "s", Same::NotCompared, report);
    // The first fit is shown in milliseconds next to the plain loop, with the bitwise check.
    printRow("PLN fit, N=10 K=" + std::to_string(startCount) + " P=100,000 (plain: pass A)",
             tPlainFit * 1e3, tFirstFit * 1e3, "ms", sameWhen(same), report);
    printRow("pwlfit all fits, K = " + std::to_string(startCount) + " down to 1", kNoFigure,
             tAllFits, "s", Same::NotCompared, report);
    std::fclose(report);
    // Exit status 1 when the tool's maps differ from the plain loop's in any bit.
    return same ? 0 : 1;
}
