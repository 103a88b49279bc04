// Threads never change a bit: each tool whose work is shared among threads runs
// the same job on one thread and on four, and every file it writes must be the
// same byte for byte. The data are large enough that every shared kernel is
// really split (rows of the correlation matrices, outputs of the products,
// patterns of the passes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/random.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::writeText;

// `patterns` lines of `inputs` uniform values and `outputs` smooth targets of them.
std::string patternText(size_t patterns, size_t inputs, size_t outputs, int seed) {
    UniformGenerator uniform(seed, 17, 4242);
    std::string text;
    std::vector<double> x(inputs);
    char number[32];
    for (size_t p = 0; p < patterns; ++p) {
        for (double& v : x) {
            v = uniform.next() * 2.0 - 1.0;
            std::snprintf(number, sizeof number, "%.6f ", v);
            text += number;
        }
        for (size_t m = 0; m < outputs; ++m) {
            double target = 0.1 * double(m);
            for (size_t i = 0; i < inputs; ++i)
                target += std::sin(double(i + m + 1) * x[i]) / double(i + 1);
            std::snprintf(number, sizeof number, "%.6f ", target);
            text += number;
        }
        text += '\n';
    }
    return text;
}

struct ThreadedJob {
    std::string program;
    std::vector<std::string> job;  // "@name" stands for the data file `name`
};

class ThreadCount : public testing::ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        data_ = root_ / "data";
        fs::create_directories(data_);
        writeText(data_ / "wide.tra", patternText(2000, 14, 1, 1));
        writeText(data_ / "columns.tra", patternText(200, 120, 0, 2));
    }
    void TearDown() override {
        ::unsetenv("TARNOVA_THREADS");
        ScratchTest::TearDown();
    }

    // Every file the job leaves in the scratch directory, by name.
    std::map<std::string, std::string> run(const ThreadedJob& job, const char* threads) {
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        std::string text;
        for (const std::string& token : job.job)
            text += (token[0] == '@' ? (data_ / token.substr(1)).string() : token) + "\n";
        writeText(scratch("temp.txt"), text);
        ::setenv("TARNOVA_THREADS", threads, 1);
        auto result = runInScratch(job.program);
        EXPECT_EQ(result.status, 0) << job.program << ": " << result.errors;
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(scratch_))
            files[entry.path().filename().string()] = readText(entry.path());
        files["(console)"] = result.output;
        return files;
    }

    fs::path data_;
};

TEST_F(ThreadCount, EveryFileIsTheSameOnOneThreadAndOnFour) {
    const std::vector<ThreadedJob> jobs = {
        {"mlptrain", {"@wide.tra", "14", "1", "8", "4"}},
        {"polynet", {"@wide.tra", "14", "1", "3"}},
        {"eigvalues", {"@columns.tra", "120", "1", "120"}},
        {"eigxform", {"@columns.tra", "120", "1", "40", "5"}},
        {"pwlfit", {"@wide.tra", "14", "1", "4", "2"}},
    };
    for (const ThreadedJob& job : jobs) {
        SCOPED_TRACE(job.program);
        const auto one = run(job, "1");
        const auto four = run(job, "4");
        ASSERT_GT(one.size(), 2u) << "no result files";
        ASSERT_EQ(one.size(), four.size());
        for (const auto& [name, bytes] : one) {
            auto other = four.find(name);
            ASSERT_NE(other, four.end()) << name;
            EXPECT_TRUE(bytes == other->second) << name << " differs";
        }
    }
}

}  // namespace
}  // namespace tarnova
