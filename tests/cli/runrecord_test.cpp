// The run record's text and the checksums it keeps.
#include "cli/runrecord.h"

#include <gtest/gtest.h>

#include "cli/sha256.h"

namespace tarnova {
namespace {

// Checks the digest against fixed digests of known inputs: no bytes, three bytes, 56 bytes, and a
// million copies of 'a'.
TEST(Sha256, KnownDigestsOfTheStandard) {
    struct Case {
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        Sha256 sum;
        // In uneven pieces, so that blocks are filled across calls.
        for (size_t at = 0; at < c.bytes.size(); at += 37)
            sum.add(std::string_view(c.bytes).substr(at, 37));
        EXPECT_EQ(sum.hex(), c.digest) << c.bytes.size() << " bytes";
    }
}

// A record with every field set; the second result's saved name has a blank in it.
RunRecord sampleRecord() {
    RunRecord record;
    record.tool = "pwlfit";
    record.version = "1.0.0";
    record.started = "2026-12-12T21:40:07Z";
    record.durationSeconds = 3.25;
    record.endValue = -1;
    // A job as the window program writes it: CR LF, blanks around numbers, and a
    // line that looks like a record's key.
    record.jobText = "/data/my data.tra\r\n 4 \r\n 3 \r\nresult x\r\n";
    // Each result gives the saved name, the scratch name, the size, and the hex checksum.
    record.results = {{"resultpln.txt", "result.txt", 120, std::string(64, 'a')},
                      {"3 modules.wts", "3.wts", 9, std::string(64, 'b')}};
    return record;
}

// Formatting then parsing must give back every field; jobFileName is never set here, yet it comes
// back as "temp.txt".
TEST(RunRecord, ReadsBackWhatItWrites) {
    RunRecord record = sampleRecord();
    auto text = formatRunRecord(record);
    ASSERT_TRUE(text) << text.error();
    auto read = parseRunRecord(*text, "sample.run");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->tool, record.tool);
    EXPECT_EQ(read->version, record.version);
    EXPECT_EQ(read->started, record.started);
    EXPECT_DOUBLE_EQ(read->durationSeconds, 3.25);
    EXPECT_EQ(read->endValue, -1);
    EXPECT_EQ(read->jobFileName, "temp.txt");
    EXPECT_EQ(read->jobText, record.jobText);
    ASSERT_EQ(read->results.size(), 2u);
    EXPECT_EQ(read->results[1].savedName, "3 modules.wts");
    EXPECT_EQ(read->results[1].scratchName, "3.wts");
    EXPECT_EQ(read->results[1].size, 9u);
    EXPECT_EQ(read->results[1].sha256, std::string(64, 'b'));
}

// Formatting must fail on a name with a line break, and parsing must fail on each damaged text.
TEST(RunRecord, RefusesWhatItCannotHoldOrRead) {
    RunRecord broken = sampleRecord();
    broken.results[0].savedName = "two\nlines";
    EXPECT_FALSE(formatRunRecord(broken));

    std::string good = *formatRunRecord(sampleRecord());
    // Replaces only the first occurrence of `from` in the good text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // A text that is not a record, a checksum that is not hex, a job length that does not match
    // the job text, an end value that is not a number, a missing tool line, a result name that
    // climbs out of its folder, and an absolute source path.
    const std::string cases[] = {
        "not a record\n",
        replaced("sha256 " + std::string(64, 'a'), "sha256 xyz"),
        replaced("job " + std::to_string(sampleRecord().jobText.size()), "job 4200"),
        replaced("end -1", "end minus one"),
        replaced("tool pwlfit\n", ""),
        replaced("result resultpln.txt", "result ../../elsewhere.txt"),
        replaced("from 3.wts", "from /etc/passwd"),
    };
    for (const std::string& text : cases) EXPECT_FALSE(parseRunRecord(text, "bad.run")) << text;
}

TEST(RunRecord, NameFollowsTheFirstResult) {
    // The first result's extension gives way to ".run".
    EXPECT_EQ(runRecordName("resultmlptrain.wts"), "resultmlptrain.run");
    EXPECT_EQ(runRecordName("part.tra"), "part.run");
}

}  // namespace
}  // namespace tarnova
