// The worker threads of a run, and the one way work is split over them.
//
// Threads never change a bit: work is split by output element (rows of a
// matrix, hidden units, columns of a product), and every element is computed by
// one thread alone, its sums in the order of the plain loops. Per-pattern
// results computed in parallel are added afterwards in pattern order. So every
// result is the same for any number of threads.
//
// The number of threads is TARNOVA_THREADS when it holds a positive whole number,
// otherwise the number of cores. The threads are started once, on the first use,
// and wait for work between uses.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace tarnova {

// The number of threads work is split over (at least 1).
size_t threadCount();

// Uses at most `count` of the threads from now on (0: all of them again), so
// that one run can measure and compare the work on one thread and on all.
void limitThreads(size_t count);

// Runs work(part) for part = 0 ... parts-1, shared among the pool's threads and
// the calling thread (whichever is free takes the next part), and returns when
// all are done. Called from inside a part, the parts run one after another on
// the calling thread.
void runParts(size_t parts, const std::function<void(size_t part)>& work);

// How many parts `work` multiply-adds are worth: less than about 200,000 per
// thread costs more to hand over than it saves. Between 1 and threadCount().
size_t partsForWork(double work);

// How the cost of index i grows along a range: evenly, or like row i of a
// lower triangle (i + 1 elements) or of an upper one (count - i elements).
enum class RangeCost { Even, LowerTriangle, UpperTriangle };

// Part `part` of [0, count) cut into `parts` contiguous ranges of about equal
// cost, as [begin, end).
std::pair<size_t, size_t> rangeOfPart(size_t part, size_t parts, size_t count, RangeCost cost);

// Splits [0, count) into contiguous ranges of about equal cost, at most one per
// thread and, unless there is only one, none with less than `minimumCost`
// (counted in indices for Even, in elements for a triangle), and calls
// work(begin, end) for each at the same time.
void forEachRange(size_t count, size_t minimumCost,
                  const std::function<void(size_t begin, size_t end)>& work,
                  RangeCost cost = RangeCost::Even);

}  // namespace tarnova
