#include "common/threads.h"

#include <algorithm>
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

// Threads 1 ... count-1 wait for a generation number to change, run their part
// of the current work and report back; the caller runs part 0.
class Pool {
  public:
    explicit Pool(size_t count) {
        for (size_t part = 1; part < count; ++part)
            workers_.emplace_back([this, part](std::stop_token stop) { serve(part, stop); });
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
        pending_ = parts - 1;
        ++generation_;
        lock.unlock();
        wake_.notify_all();
        insidePart = true;
        work(0);
        insidePart = false;
        lock.lock();
        done_.wait(lock, [&] { return pending_ == 0; });
        work_ = nullptr;
    }

  private:
    void serve(size_t part, std::stop_token stop) {
        insidePart = true;
        size_t seen = 0;
        for (;;) {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [&] { return generation_ != seen; })) return;
            seen = generation_;
            if (part >= parts_) continue;
            const auto* work = work_;
            lock.unlock();
            (*work)(part);
            lock.lock();
            if (--pending_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    const std::function<void(size_t)>* work_ = nullptr;
    size_t parts_ = 0;
    size_t pending_ = 0;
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
        case RangeCost::Even: return x;
        case RangeCost::LowerTriangle: return x * (x + 1.0) / 2.0;
        case RangeCost::UpperTriangle: return x * n - x * (x - 1.0) / 2.0;
    }
    return x;
}

}  // namespace

size_t threadCount() { return pool().size(); }

void runParts(size_t parts, const std::function<void(size_t part)>& work) {
    if (parts == 0) return;
    if (parts == 1 || insidePart) {
        for (size_t part = 0; part < parts; ++part) work(part);
        return;
    }
    // Parts beyond the pool's threads are taken in turn by the threads there are.
    const size_t threads = std::min(parts, threadCount());
    auto spread = [&](size_t thread) {
        for (size_t part = thread; part < parts; part += threads) work(part);
    };
    // Two callers (a program's own threads) take the pool one after another.
    std::lock_guard lock(callerMutex());
    pool().run(threads, spread);
}

void forEachRange(size_t count, size_t minimumCost,
                  const std::function<void(size_t begin, size_t end)>& work, RangeCost cost) {
    if (count == 0) return;
    const double total = costBefore(count, count, cost);
    size_t parts = std::min(threadCount(), count);
    if (minimumCost > 0) parts = std::min(parts, std::max<size_t>(1, size_t(total / double(minimumCost))));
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
