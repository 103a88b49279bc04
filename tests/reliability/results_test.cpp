// Copies of results into the working directory replace the earlier file whole or
// not at all: a folder that became read-only or a file-size limit reached half-way
// through the copy leave the earlier file as it was, with a message naming it.
// And no report, however large or binary, can stall the results pane.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "frontend/shell/results.h"
#include "frontend/shell/shellpaths.h"
#include "tests/support/permissions.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::writeText;

// Each test has a work folder recorded as the working directory, a 3 MiB result in the scratch
// directory, and an earlier target file whose survival is checked.
class ResultCopyTest : public testing::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        folder_ = root_ / "work";
        fs::create_directories(folder_);
        // Copies resolve their targets against the folder recorded here, which is why target()
        // sits directly in folder_.
        ASSERT_TRUE(writeWorkingDirectory(folder_).ok());
        // A result larger than one write, so a limit can stop the copy half-way.
        result_.assign(3 << 20, '\0');
        for (size_t i = 0; i < result_.size(); ++i) result_[i] = char('0' + i % 10);
        writeText(scratch("result.wts"), result_);
        writeText(target(), kEarlier);
    }
    void TearDown() override {
        // Gives the owner permissions back, so the teardown can remove the folder after the
        // read-only test.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        ScratchTest::TearDown();
    }

    fs::path target() const { return folder_ / "resultmlptrain.wts"; }
    // copyResults returns one message per failed copy, so an empty list means every copy
    // succeeded.
    QStringList copy() const { return copyResults({{"result.wts", "\\resultmlptrain.wts"}}); }

    // Nothing but the earlier file: no partial copy under any name.
    void expectEarlierFileWhole() const {
        EXPECT_EQ(readText(target()), kEarlier);
        int entries = 0;
        // Counting the entries catches a temporary file left under another name.
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++entries;
        EXPECT_EQ(entries, 1) << "a partial copy was left in " << folder_;
    }

    static constexpr const char* kEarlier = "the earlier weights\n";
    fs::path folder_;
    std::string result_;
};

TEST_F(ResultCopyTest, ACopyReplacesTheEarlierFileAndLeavesNothingElse) {
    EXPECT_TRUE(copy().isEmpty());
    EXPECT_EQ(readText(target()), result_);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(ResultCopyTest, AFolderThatBecameReadOnlyKeepsTheEarlierFile) {
    // With read and execute only, no entry can be created, renamed or removed in the folder.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    QStringList failures;
    {
        // The guard is scoped to the copy alone.
        testing::PermissionBitsEnforced enforced;
        failures = copy();
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QString::fromStdString(target().string()))) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains("Permission denied")) << failures[0].toStdString();
    expectEarlierFileWhole();
}

TEST_F(ResultCopyTest, AFileSizeLimitReachedHalfWayKeepsTheEarlierFile) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, passing the limit makes the write fail with EFBIG ("File too large")
    // instead of killing the test process. The limit is 1572864 bytes, half the result. Both are
    // restored before any assertion can return early.
    auto savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = result_.size() / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    QStringList failures = copy();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, savedHandler);

    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QString::fromStdString(target().string()))) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains("File too large")) << failures[0].toStdString();
    expectEarlierFileWhole();
}

TEST_F(ResultCopyTest, APictureSaveThatFailsHalfWayKeepsTheEarlierPicture) {
    // Noise, which PNG cannot compress below the limit.
    QImage picture(300, 200, QImage::Format_RGB32);
    // A fixed-seed linear congruential generator gives the same noise on every run: 240000 bytes
    // of raw pixels, far above the 20000-byte limit.
    uint32_t noise = 12345;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, noise = noise * 1664525u + 1013904223u);
    const QString file = QString::fromStdString((folder_ / "plot.png").string());
    writeText(folder_ / "plot.png", kEarlier);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 20000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool savedUnderLimit = savePngWhole(picture, file);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, savedHandler);
    EXPECT_FALSE(savedUnderLimit);
    EXPECT_EQ(readText(folder_ / "plot.png"), kEarlier);

    // The limit is restored here, so the same save must now succeed and read back pixel for pixel.
    ASSERT_TRUE(savePngWhole(picture, file));
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(ResultCopyTest, ATargetThatIsAFolderIsReportedAndLeftAlone) {
    fs::remove(target());
    fs::create_directories(target() / "inside");
    QStringList failures = copy();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QString::fromStdString(target().string())));
    EXPECT_TRUE(fs::is_directory(target() / "inside"));
}

using ReportDisplayTest = testing::ScratchTest;

TEST_F(ReportDisplayTest, AReportOverTheLimitIsCutAtALineEndWithANote) {
    std::string report;
    // Appends "line N\r\n" lines until the report reaches at least 3000 bytes.
    for (int line = 0; report.size() < 3000; ++line) report += "line " + std::to_string(line) + "\r\n";
    writeText(scratch("report.txt"), report);

    auto whole = readReportForDisplay(scratch("report.txt"), 1 << 20);
    ASSERT_TRUE(whole.ok());
    EXPECT_FALSE(whole->contains("[Only the first"));
    // Under a 1 MiB limit the report is shown whole. CRLF may become LF, but every line end must
    // remain.
    EXPECT_EQ(whole->count('\n'), std::count(report.begin(), report.end(), '\n'));

    auto cut = readReportForDisplay(scratch("report.txt"), 1000);
    ASSERT_TRUE(cut.ok());
    // The cut falls at the last '\n' at or before byte 999, so the note counts that index plus one
    // as the bytes shown.
    const QString note = QString("[Only the first %1 of the %2 bytes of %3 are shown here.]")
                             .arg(report.rfind('\n', 999) + 1)
                             .arg(report.size())
                             .arg(QString::fromStdString(scratch("report.txt").string()));
    EXPECT_TRUE(cut->endsWith(note + "\n")) << cut->right(200).toStdString();
    // Dropping the note, its newline and the separator before it leaves the shown text, which must
    // end at a line end and be a prefix of the report with CRLF turned into LF.
    const QString shown = cut->left(cut->size() - note.size() - 2);
    EXPECT_TRUE(shown.endsWith("\n"));
    EXPECT_TRUE(QString::fromStdString(report).replace("\r\n", "\n").startsWith(shown));
}

TEST_F(ReportDisplayTest, BinaryGarbageAndAHugeFileLoadQuicklyAndBounded) {
    std::string garbage(256, '\0');
    // Every byte value from 0 to 255 appears once; a NUL must not reach the displayed text.
    for (int i = 0; i < 256; ++i) garbage[i] = char(i);
    writeText(scratch("garbage.bin"), garbage);
    auto binary = readReportForDisplay(scratch("garbage.bin"));
    ASSERT_TRUE(binary.ok());
    EXPECT_FALSE(binary->contains(QChar(u'\0')));

    // 100 MB without a line end: the note follows the limit's worth of text.
    {
        std::ofstream huge(scratch("huge.txt"), std::ios::binary);
        std::string block(1 << 20, 'x');
        // 100 blocks of 1 MiB make 104857600 bytes without a newline, the total the note must
        // name.
        for (int i = 0; i < 100; ++i) huge << block;
    }
    auto shown = readReportForDisplay(scratch("huge.txt"));
    ASSERT_TRUE(shown.ok());
    EXPECT_LT(shown->size(), kReportDisplayLimit + 1000);
    EXPECT_TRUE(shown->contains("of the 104857600 bytes"));
}

}  // namespace
}  // namespace tarnova
