#include "common/threads.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnova {

namespace {

constexpr size_t kMaxThreads = 256;

size_t configuredThreads() {
    if (const char* text = std::getenv("TARNOVA_THREADS"); text && *text) {
        size_t value = 0;
        const char* end = text + std::strlen(text);
        auto [rest, error] = std::from_chars(text, end, value);
        if (error == std::errc() && rest == end && value >= 1) return std::min(value, kMaxThreads);
    }
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxThreads);
}

// True on a pool thread and on a caller while it runs its own part.
thread_local bool insidePart = false;

// Threads 1 ... count-1 wait for a generation number to change, then claim the
// parts of the current work one at a time, as the caller does. Whoever is
// running takes the next part: on a machine busy with other programs a worker
// may wake late, and the caller then does the parts itself instead of waiting.
class Pool {
  public:
    explicit Pool(size_t count) {
        for (size_t thread = 1; thread < count; ++thread)
            workers_.emplace_back([this](std::stop_token stop) { serve(stop); });
    }
    ~Pool() {
        for (auto& worker : workers_) worker.request_stop();
        wake_.notify_all();
    }

    size_t size() const { return workers_.size() + 1; }

    void run(size_t parts, const std::function<void(size_t)>& work) {
        std::unique_lock lock(mutex_);
        work_ = &work;
        parts_ = parts;
        next_ = finished_ = 0;
        ++generation_;
        lock.unlock();
        wake_.notify_all();
        insidePart = true;
        lock.lock();
        runClaimedParts(lock);
        insidePart = false;
        done_.wait(lock, [&] { return finished_ == parts_; });
        work_ = nullptr;
    }

  private:
    // Runs parts until none is left unclaimed; `lock` holds mutex_.
    void runClaimedParts(std::unique_lock<std::mutex>& lock) {
        while (work_ && next_ < parts_) {
            const size_t part = next_++;
            const auto* work = work_;
            lock.unlock();
            (*work)(part);
            lock.lock();
            if (++finished_ == parts_) done_.notify_one();
        }
    }

    void serve(std::stop_token stop) {
        insidePart = true;
        size_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!wake_.wait(lock, stop, [&] { return generation_ != seen; })) return;
            seen = generation_;
            runClaimedParts(lock);
        }
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    const std::function<void(size_t)>* work_ = nullptr;
    size_t parts_ = 0, next_ = 0, finished_ = 0;
    size_t generation_ = 0;
    std::vector<std::jthread> workers_;  // last, so they stop before the rest goes
};

Pool& pool() {
    static Pool instance(configuredThreads());
    return instance;
}

std::mutex& callerMutex() {
    static std::mutex instance;
    return instance;
}

// The cost of indices [0, i) for a range of `count`.
double costBefore(size_t i, size_t count, RangeCost cost) {
    const double x = double(i), n = double(count);
    switch (cost) {
        case RangeCost::Even:
            return x;
        case RangeCost::LowerTriangle:
            return x * (x + 1.0) / 2.0;
        case RangeCost::UpperTriangle:
            return x * n - x * (x - 1.0) / 2.0;
    }
    return x;
}

// 0: no limit (see limitThreads).
std::atomic<size_t> threadLimit{0};

}  // namespace

size_t threadCount() {
    const size_t limit = threadLimit.load(std::memory_order_relaxed);
    return limit == 0 ? pool().size() : std::min(limit, pool().size());
}

void limitThreads(size_t count) { threadLimit.store(count, std::memory_order_relaxed); }

size_t partsForWork(double work) {
    constexpr double kMinimumWorkPerThread = 200000.0;
    const double parts = work / kMinimumWorkPerThread;
    if (!(parts >= 2.0)) return 1;
    return std::min(threadCount(), parts >= double(kMaxThreads) ? kMaxThreads : size_t(parts));
}

void runParts(size_t parts, const std::function<void(size_t part)>& work) {
    if (parts == 0) return;
    if (parts == 1 || insidePart) {
        for (size_t part = 0; part < parts; ++part) work(part);
        return;
    }
    // Two callers (a program's own threads) take the pool one after another.
    std::lock_guard lock(callerMutex());
    pool().run(parts, work);
}

void forEachRange(size_t count, size_t minimumCost,
                  const std::function<void(size_t begin, size_t end)>& work, RangeCost cost) {
    if (count == 0) return;
    const double total = costBefore(count, count, cost);
    size_t parts = std::min(threadCount(), count);
    if (minimumCost > 0)
        parts = std::min(parts, std::max<size_t>(1, size_t(total / double(minimumCost))));
    if (parts <= 1 || insidePart) {
        work(0, count);
        return;
    }
    runParts(parts, [&](size_t part) {
        auto [begin, end] = rangeOfPart(part, parts, count, cost);
        if (begin < end) work(begin, end);
    });
}

std::pair<size_t, size_t> rangeOfPart(size_t part, size_t parts, size_t count, RangeCost cost) {
    const double total = costBefore(count, count, cost);
    // A part ends at the first index whose cost before it reaches its share.
    auto boundary = [&](size_t p) {
        if (p == 0) return size_t(0);
        if (p >= parts) return count;
        const double target = total * double(p) / double(parts);
        size_t low = 0, high = count;
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (costBefore(middle, count, cost) < target)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    return {boundary(part), boundary(part + 1)};
}

}  // namespace tarnova
