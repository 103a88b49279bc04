// The tarnova command, run for real against the built tools.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "cli/runrecord.h"
#include "cli/sha256.h"
#include "cli/tooltable.h"
#include "tests/cluster/partner.h"
#include "tests/support/scratch.h"

namespace tarnova::testing {
namespace {

// The folder of example data sets, fixed at build time by TARNOVA_EXAMPLES_DIR; the cases refer to
// it as "{ex}".
const fs::path kExamples = TARNOVA_EXAMPLES_DIR;

// What one tarnova run left behind, read only after it has exited: its folded exit status and
// everything it wrote to standard output and standard error.
struct Call {
    int status = -1;  // exit status; 128 + n for signal n
    std::string output, errors;
};

// Starts tarnova with `arguments` from `folder`, its output kept in `capture`.out/.err.
pid_t startTarnova(const std::vector<std::string>& arguments, const fs::path& folder,
                   const fs::path& capture) {
    // The parent returns the pid at once without waiting, so a test can start several runs side by
    // side or signal one while it works, and only finishCall collects it.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child works from `folder`, so relative paths such as "my data/set one.tra" or "--out
        // counted" resolve against it; status 126 marks a failed chdir, apart from 127 for a
        // failed exec.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        // O_TRUNC clears a capture file left by an earlier run of the same name, so finishCall
        // never reads stale text.
        int out = ::open((capture.string() + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open((capture.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Standard input comes from /dev/null, so a tool that reads it gets end of file at once
        // instead of waiting on the test's terminal.
        int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // argv[0] is "tarnova" and the caller's arguments follow; `args` owns the strings, so the
        // pointers gathered into argv stay valid up to execv.
        std::vector<std::string> args = {"tarnova"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        // execv needs the vector to end in a null pointer.
        argv.push_back(nullptr);
        ::execv(programPath("tarnova").c_str(), argv.data());
        ::_exit(127);
    }
    // Only the parent reaches here; the child either became tarnova or exited.
    return pid;
}

// Blocks until `pid` ends, then reads both capture files; for example, an exit(2) gives status 2,
// and death by SIGTERM (15) gives 128 + 15 = 143.
Call finishCall(pid_t pid, const fs::path& capture) {
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    Call call;
    call.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    call.output = readText(capture.string() + ".out");
    call.errors = readText(capture.string() + ".err");
    return call;
}

// Each test runs tarnova from root_, the folder ScratchTest provides, while scratch_ stands for
// the window program's own scratch folder.
class Command : public ScratchTest {
  protected:
    void SetUp() override {
        // The base SetUp runs first, because root_ must exist before the paths below are made from
        // it.
        ScratchTest::SetUp();
        // Private scratch folders land here, so that the test sees them go.
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        ::setenv("TARNOVA_THREADS", "1", 1);
        // The results of earlier table cases are copied here, so that later cases can name them as
        // "{in}".
        inputs_ = root_ / "inputs";
        fs::create_directories(inputs_);
    }
    // The variables are removed, so they do not reach tests that run later in the same process.
    void TearDown() override {
        ::unsetenv("XDG_CACHE_HOME");
        ::unsetenv("TARNOVA_THREADS");
        ScratchTest::TearDown();
    }

    // The counter names each run's capture files call1, call2, and so on, so no run of a test
    // overwrites another's output.
    Call tarnova(const std::vector<std::string>& arguments) {
        fs::path capture = root_ / ("call" + std::to_string(++calls_));
        return finishCall(startTarnova(arguments, root_, capture), capture);
    }
    // The private scratch folders still there.
    size_t scratchFoldersLeft() const {
        // This path follows from the XDG_CACHE_HOME set in SetUp; if tarnova never made the
        // folder, no scratch folder is left and the count is 0.
        fs::path runs = root_ / "cache" / "tarnova" / "runs";
        if (!fs::exists(runs)) return 0;
        // Counts every entry in the runs folder, whatever its kind.
        return size_t(std::distance(fs::directory_iterator(runs), fs::directory_iterator()));
    }
    // "{ex}" and "{in}" in a case's texts: the example folder, the folder of inputs
    // made by earlier cases.
    std::string expand(std::string text) const {
        // Both marks are four characters long, which is why 4 is the length replaced; for example,
        // "{in}/2.wts" becomes inputs_ followed by "/2.wts", and each find starts again from the
        // front until no mark is left.
        for (auto [mark, folder] : {std::pair{"{ex}", kExamples}, std::pair{"{in}", inputs_}}) {
            for (size_t at; (at = text.find(mark)) != std::string::npos;)
                text.replace(at, 4, folder.string());
        }
        return text;
    }

    // Filled by EveryKindOfJobGivesTheBytesOfTheRawProtocol with saved results, under their saved
    // names.
    fs::path inputs_;
    // Counts the calls made through tarnova() in the current test, to name their capture files.
    int calls_ = 0;
};

// One tool run both ways: the raw protocol with a job written by hand, and the command.
struct Case {
    // The name looked up in the tool table and given to tarnova as its first argument.
    std::string tool;
    // Command-line options; their "{ex}" and "{in}" marks are expanded before the call.
    std::vector<std::string> options;
    // Its numbers and paths must match `options`, so that the hand run and the command do the same
    // job.
    std::string job;  // as the window program writes it: CR LF, blanks, quotes
    // Each pair sets a file under tarnova's --out folder beside the file the hand run leaves in
    // scratch_, to compare them byte for byte.
    std::vector<std::pair<std::string, std::string>> results;  // saved name, scratch name
};

// The order matters, since later cases read from inputs_ what earlier ones saved: netscore and
// netshrink read mlptrain's weights, Energy reads eigvalues' singular.txt, and eigrestore reads
// the kltmatrix.txt that eigxform saved over the one from eigvalues.
const std::vector<Case>& cases() {
    // A function-local static, built once on first use and shared by every later call.
    static const std::vector<Case> table = {
        {"mlptrain",
         {"--data", "{ex}/regression.tra", "--inputs", "4", "--outputs", "3", "--hidden-units", "4",
          "--iterations", "5"},
         "{ex}/regression.tra\r\n 4 \r\n 3 \r\n 4 \r\n 5 \r\n",
         {{"resultmlptrain.wts", "result.wts"}, {"resultmlptrain.txt", "result.txt"}}},
        {"netscore",
         {"--data", "{ex}/regression.tes", "--weights", "{in}/resultmlptrain.wts"},
         "{ex}/regression.tes\r\n{in}/resultmlptrain.wts\r\n",
         {{"resultnetscore.txt", "result.txt"}}},
        {"netexport",
         {"--weights", "{in}/resultmlptrain.wts", "--language", "c", "--output", "network.c"},
         "{in}/resultmlptrain.wts\r\nc\r\nnetwork.c\r\n",
         {{"resultnetexport.txt", "result.txt"}, {"network.c", "network.c"}}},
        {"netshrink",
         {"--data", "{ex}/regression.tra", "--weights", "{in}/resultmlptrain.wts", "--keep", "2"},
         "{ex}/regression.tra\r\n{in}/resultmlptrain.wts\r\n2\r\n",
         {{"resultprune2.txt", "result.txt"}, {"resultprune2.wts", "resultprune.wts"}}},
        {"pwlfit",
         {"--data", "{ex}/regression.tra", "--inputs", "4", "--outputs", "3", "--modules", "3"},
         "{ex}/regression.tra\r\n 4 \r\n 3 \r\n 3 \r\n 1 \r\n",
         {{"resultpln.txt", "result.txt"}, {"2.wts", "2.wts"}, {"1.wts", "1.wts"}}},
        {"pwlapply",
         {"--data", "{ex}/regression.tes", "--weights", "{in}/2.wts", "--desired", "1"},
         "{ex}/regression.tes\r\n{in}/2.wts\r\n 1 \r\n",
         {{"processresult.txt", "result.txt"}}},
        {"polynet",
         {"--data", "{ex}/regression.tra", "--inputs", "4", "--outputs", "3", "--degree", "2"},
         "\"{ex}/regression.tra\"\r\n4\r\n3\r\n2\r\n",
         {{"resultpolynettrain.txt", "result.txt"}, {"polynettrainwts.wts", "weights1.wts"}}},
        {"mapgroup",
         {"--data", "{ex}/clusters.tra", "--elements", "2", "--clustered", "2", "--clusters", "4",
          "--iterations", "6"},
         "{ex}/clusters.tra\r\n2\r\n2\r\n4\r\n6\r\n",
         {{"resultsom.txt", "resultfordisplay3.txt"}, {"somclust.wts", "SomClust.wts"}}},
        {"centroids",
         {"--data", "{ex}/clusters.tra", "--elements", "2", "--clustered", "2", "--clusters", "4",
          "--iterations", "6"},
         "{ex}/clusters.tra\r\n2\r\n2\r\n4\r\n6\r\n",
         {{"resultkmeanclust.txt", "resultclust.txt"},
          {"centroidscenter.wts", "centroidscenter.wts"}}},
        {"nearcenter",
         {"--centers", "{in}/somclust.wts"},
         "{in}/somclust.wts\r\n",
         {{"resultclass.txt", "resultclass.txt"}}},
        {"eigvalues",
         {"--data", "{ex}/regression.tra", "--columns", "7", "--first", "1", "--last", "4"},
         "{ex}/regression.tra\r\n 7 \r\n 1 \r\n 4 \r\n",
         {{"kltmatrix.txt", "kltmatrix.txt"}, {"singular.txt", "singular.txt"}}},
        {"Energy",
         {"--singular", "{in}/singular.txt", "--dimension", "2"},
         "{in}/singular.txt\r\n 2 \r\n",
         {{"resultenergy.txt", "result.txt"}}},
        {"eigxform",
         {"--data", "{ex}/regression.tra", "--columns", "7", "--first", "1", "--last", "4",
          "--dimension", "2"},
         "{ex}/regression.tra\r\n 7 \r\n 1 \r\n 4 \r\n 2 \r\n",
         {{"kltmatrix.txt", "kltmatrix.txt"}, {"resultxklt.txt", "resultxklt.txt"}}},
        {"eigrestore",
         {"--data", "{in}/resultxklt.txt", "--matrix", "{in}/kltmatrix.txt"},
         "{in}/resultxklt.txt\r\n{in}/kltmatrix.txt\r\n",
         {{"resultxback.txt", "resultxback.txt"}}},
        {"colbins",
         {"--data", "{ex}/regression.tra", "--columns", "7", "--column", "5", "--first-row", "1",
          "--last-row", "1000", "--bins", "20"},
         "{ex}/regression.tra\r\n7\r\n5\r\n1\r\n1000\r\n20\r\n",
         {{"histogram.txt", "histogram.txt"}, {"colplot.txt", "colplot.txt"}}},
        {"count",
         {"--data", "{ex}/regression.tra", "--inputs", "4", "--outputs", "3"},
         "{ex}/regression.tra\r\n 4 \r\n 3 \r\n",
         {{"resultcount.txt", "result.txt"}}},
        {"dropfields",
         {"--data", "{ex}/regression.tra", "--output", "reduced.tra", "--columns", "7", "--count",
          "2", "--delete", "2 5"},
         "{ex}/regression.tra\r\nreduced.tra\r\n 7 \r\n 2 \r\n2 5\r\n",
         {{"resultdelete.txt", "result.txt"}, {"reduced.tra", "reduced.tra"}}},
        {"combine",
         {"--file1", "{ex}/regression.tra", "--columns1", "7", "--count1", "2", "--take1", "1 3",
          "--file2", "{ex}/regression.tes", "--columns2", "7", "--count2", "1", "--take2", "7",
          "--output", "combined.tra"},
         "{ex}/regression.tra\r\n 7 \r\n 2 \r\n1 3\r\n{ex}/regression.tes\r\n 7 \r\n 1 \r\n7\r\n"
         "combined.tra\r\n",
         {{"combined.tra", "combined.tra"}}},
        {"split",
         {"--data", "{ex}/regression.tra", "--columns", "7", "--training", "part.tra", "--testing",
          "part.tes", "--ratio", "0.7"},
         "{ex}/regression.tra\r\n 7 \r\npart.tra\r\npart.tes\r\n .7 \r\n",
         {{"part.tra", "part.tra"}, {"part.tes", "part.tes"}}},
        {"seriesfmt",
         {"--series", "{ex}/series.txt", "--output", "series5.tra", "--used", "5", "--forecast",
          "2"},
         "{ex}/series.txt\r\nseries5.tra\r\n 5 \r\n 2 \r\n",
         {{"series5.tra", "series5.tra"}}},
    };
    // The reference stays valid for the whole run, since the table is static.
    return table;
}

// Each case is run twice: by hand, as the window program would run it, and through tarnova; the
// results must match, and the saved ones feed the next cases.
TEST_F(Command, EveryKindOfJobGivesTheBytesOfTheRawProtocol) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.tool);
        // A null here means the case names a tool the table lacks, and nothing after it could run.
        const cli::ToolSpec* tool = cli::findTool(c.tool);
        ASSERT_NE(tool, nullptr);

        // By hand: a fresh scratch folder, the job, the tool started in it.
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        // The job file name comes from the tool's spec, and the job's marks are expanded so it
        // holds real paths.
        writeText(scratch_ / tool->jobFileName, expand(c.job));
        // Tools whose progress goes in turns need a partner playing the window program's side of
        // the exchange; the others just run in the scratch folder until they exit.
        if (tool->progress == cli::ProgressKind::Turns) {
            FrontEndPartner partner(scratch_, tool->errorFile, "unused");
            Exchange exchange = partner.run(c.tool);
            ASSERT_TRUE(exchange.finished) << exchange.run.errors;
        } else {
            ProgramRun run = runInScratch(c.tool);
            ASSERT_EQ(run.status, 0) << run.errors;
        }

        // The command gets the tool name, the expanded options, and an --out folder of its own
        // under root_/out.
        std::vector<std::string> arguments = {c.tool};
        for (const std::string& option : c.options) arguments.push_back(expand(option));
        const fs::path out = root_ / "out" / c.tool;
        arguments.insert(arguments.end(), {"--out", out.string()});
        Call call = tarnova(arguments);
        ASSERT_EQ(call.status, 0) << call.errors;

        // The empty check keeps two missing or empty files from passing as equal; each saved
        // result is then copied into inputs_, overwriting any earlier file of that name.
        for (const auto& [saved, scratchName] : c.results) {
            EXPECT_EQ(readText(out / saved), readText(scratch_ / scratchName)) << saved;
            EXPECT_FALSE(readText(out / saved).empty()) << saved;
            fs::copy_file(out / saved, inputs_ / saved, fs::copy_options::overwrite_existing);
        }
        // The record is named after the first result, for example resultmlptrain.wts gives
        // resultmlptrain.run.
        EXPECT_TRUE(fs::exists(out / runRecordName(c.results.front().first)));
    }
    // Every private scratch folder that tarnova made under the cache is gone after all the cases.
    EXPECT_EQ(scratchFoldersLeft(), 0u);
}

// Ten trainings on different data run at the same time must give exactly the bytes they give when
// run one by one.
TEST_F(Command, CallsInParallelEqualTheSameCallsOneAfterAnother) {
    // Ten training sets cut from the example data, one per call.
    std::vector<std::string> lines = linesOf(readText(kExamples / "regression.tra"));
    std::vector<std::vector<std::string>> calls;
    for (int i = 0; i < 10; ++i) {
        std::string data;
        for (int p = 0; p < 300; ++p) data += lines[size_t(i * 50 + p)] + "\n";
        fs::path file = inputs_ / ("set" + std::to_string(i) + ".tra");
        writeText(file, data);
        // The hidden units cycle through 1 to 5 as 1 + i % 5; "--out" is last, and each run
        // appends its own folder after it.
        calls.push_back({"mlptrain", "--data", file.string(), "--inputs", "4", "--outputs", "3",
                         "--hidden-units", std::to_string(1 + i % 5), "--iterations", "8",
                         "--quiet", "--out"});
    }
    // The window program's scratch folder must see none of it.
    writeText(scratch_ / "temp.txt", "the window program's job\n");
    // These files stand for a job the window program has under way in its scratch folder; they are
    // checked again at the end.
    writeText(scratch_ / "flag.txt", "7");

    // All ten are started before any is awaited, so the runs overlap.
    std::vector<pid_t> running;
    for (int i = 0; i < 10; ++i) {
        auto arguments = calls[size_t(i)];
        arguments.push_back((root_ / "together" / std::to_string(i)).string());
        // The capture files are named root_/together0 to together9, apart from the output folders
        // root_/together/0 to 9.
        running.push_back(startTarnova(arguments, root_, root_ / ("together" + std::to_string(i))));
    }
    // They are collected in the order they started, and each must exit with 0.
    for (int i = 0; i < 10; ++i) {
        Call call = finishCall(running[size_t(i)], root_ / ("together" + std::to_string(i)));
        EXPECT_EQ(call.status, 0) << call.errors;
    }
    // The same calls again, one at a time, into alone/i; each result must equal the one from the
    // parallel run.
    for (int i = 0; i < 10; ++i) {
        auto arguments = calls[size_t(i)];
        arguments.push_back((root_ / "alone" / std::to_string(i)).string());
        Call call = tarnova(arguments);
        ASSERT_EQ(call.status, 0) << call.errors;
        for (const char* name : {"resultmlptrain.wts", "resultmlptrain.txt"}) {
            std::string alone = readText(root_ / "alone" / std::to_string(i) / name);
            EXPECT_FALSE(alone.empty());
            EXPECT_EQ(readText(root_ / "together" / std::to_string(i) / name), alone)
                << "call " << i << " " << name;
        }
    }
    // Different data gave different networks: the calls did not share a file.
    EXPECT_NE(readText(root_ / "alone/0/resultmlptrain.wts"),
              readText(root_ / "alone/1/resultmlptrain.wts"));
    // The sentinel files are unchanged, so no run used the window program's scratch folder.
    EXPECT_EQ(readText(scratch_ / "temp.txt"), "the window program's job\n");
    EXPECT_EQ(readText(scratch_ / "flag.txt"), "7");
    EXPECT_EQ(scratchFoldersLeft(), 0u);
}

// Each bad call must exit with status 2, name its problem on standard error, and print the usage.
TEST_F(Command, BadOptionsGiveTheUsageAndStartNothing) {
    const std::string data = (kExamples / "regression.tra").string();
    // Builds an mlptrain call with data, inputs and outputs, then adds the options that make it
    // bad.
    auto train = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = {"mlptrain", "--data",    data, "--inputs",
                                              "4",        "--outputs", "3"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    };
    // One bad call and the text that its error output must contain.
    struct Bad {
        std::vector<std::string> arguments;
        std::string named;  // what the message must name
    } cases[] = {
        {train({"--hidden-units", "4", "--iterations", "five"}), "--iterations"},
        {train({"--hidden-units", "4", "--iterations", "5", "--hidden", "3"}), "--hidden"},
        {train({"--hidden-units", "4"}), "missing --iterations"},
        {train({"--hidden-units", "4", "--iterations"}), "--iterations needs a value"},
        {train({"--hidden-units", "4", "--iterations", "5", "--inputs", "2"}),
         "--inputs is given twice"},
        {train({"--hidden-units", "4.5", "--iterations", "5"}), "--hidden-units"},
        {train({"--hidden-units", "4", "--iterations", "5", "--quiet=yes"}), "--quiet"},
        {{"mlptrian", "--data", data}, "unknown tool \"mlptrian\""},
        {{"netscore", "--data", data, "--weights", "absent.wts"}, "absent.wts is not a file"},
        {{"dropfields", "--data", data, "--output", "sub/reduced.tra", "--columns", "7", "--count",
          "1", "--delete", "2"},
         "plain file name"},
        {{"dropfields", "--data", data, "--output", "result.txt", "--columns", "7", "--count", "1",
          "--delete", "2"},
         "result.txt"},
        {{"split", "--data", data, "--columns", "7", "--training", "a.tra", "--testing", "a.tes",
          "--ratio", "most"},
         "--ratio"},
        {{"count", "--job", (root_ / "missing.txt").string()}, "missing.txt"},
        {{"rerun"}, "run record"},
    };
    // The cases cover a word for a number, an unknown option, a missing option, an option without
    // a value, a repeated option, a fraction for a whole number, a value given to a flag, a
    // misspelt tool, a missing weights file, an output path with a folder, an output named
    // result.txt, a word for a ratio, a missing job file, and rerun without a record.
    for (const Bad& bad : cases) {
        auto arguments = bad.arguments;
        // --out is added to every case, even those whose tool takes no such option, so an output
        // folder can never be the thing missing.
        arguments.insert(arguments.end(), {"--out", (root_ / "out").string()});
        Call call = tarnova(arguments);
        EXPECT_EQ(call.status, 2) << bad.named << "\n" << call.errors;
        EXPECT_NE(call.errors.find(bad.named), std::string::npos) << call.errors;
        EXPECT_NE(call.errors.find("usage: tarnova"), std::string::npos) << call.errors;
    }
    // None of the bad mlptrain calls trained, so no weights file exists.
    EXPECT_FALSE(fs::exists(root_ / "out" / "resultmlptrain.wts"));
    EXPECT_EQ(scratchFoldersLeft(), 0u);
}

// The overall help must list every tool in the table, and each tool's help must list every field's
// option and end with an example call.
TEST_F(Command, HelpListsEveryToolAndEveryField) {
    Call all = tarnova({"--help"});
    ASSERT_EQ(all.status, 0);
    for (const cli::ToolSpec& tool : cli::toolTable()) {
        // The spaces around the name keep a tool from being found only as part of a longer word.
        EXPECT_NE(all.output.find("  " + tool.name + " "), std::string::npos) << tool.name;
        Call one = tarnova({tool.name, "--help"});
        ASSERT_EQ(one.status, 0) << tool.name;
        for (const cli::FieldSpec& field : tool.fields)
            EXPECT_NE(one.output.find("--" + field.option + " "), std::string::npos)
                << tool.name << " --" << field.option;
        EXPECT_NE(one.output.find("Example:\n  tarnova " + tool.name), std::string::npos);
    }
}

// A result that already exists makes tarnova exit with status 3 and touch nothing; with
// --overwrite the run goes ahead.
TEST_F(Command, AnExistingResultIsKeptWithoutOverwrite) {
    const fs::path out = root_ / "out";
    fs::create_directories(out);
    writeText(out / "resultcount.txt", "my own notes\n");
    const std::vector<std::string> count = {
        "count",    "--data", (kExamples / "regression.tra").string(),
        "--inputs", "4",      "--outputs",
        "3",        "--out",  out.string()};
    Call kept = tarnova(count);
    // The refusal comes before any run: the old text stays and no record is written.
    EXPECT_EQ(kept.status, 3);
    EXPECT_NE(kept.errors.find("resultcount.txt"), std::string::npos) << kept.errors;
    EXPECT_EQ(readText(out / "resultcount.txt"), "my own notes\n");
    EXPECT_FALSE(fs::exists(out / "resultcount.run"));
    EXPECT_EQ(scratchFoldersLeft(), 0u);

    auto overwrite = count;
    overwrite.push_back("--overwrite");
    Call replaced = tarnova(overwrite);
    ASSERT_EQ(replaced.status, 0) << replaced.errors;
    // The example data has 1000 complete patterns, so this text proves the file was replaced with
    // a real count report.
    EXPECT_NE(readText(out / "resultcount.txt").find("Complete patterns:        1000"),
              std::string::npos);
    // Nothing is left beside the results but the results and the record.
    for (const auto& entry : fs::directory_iterator(out))
        EXPECT_TRUE(entry.path().filename() == "resultcount.txt" ||
                    entry.path().filename() == "resultcount.run")
            << entry.path();
}

// Paths with blanks work as options relative to root_ and inside a quoted, ready-written job file
// given with --job.
TEST_F(Command, PathsWithBlanksWorkAndReadyJobFilesRunAsWritten) {
    fs::create_directories(root_ / "my data");
    fs::copy_file(kExamples / "regression.tra", root_ / "my data" / "set one.tra");
    Call trained =
        tarnova({"mlptrain", "--data", "my data/set one.tra", "--inputs", "4", "--outputs", "3",
                 "--hidden-units", "2", "--iterations", "3", "--out", "my data", "--quiet"});
    ASSERT_EQ(trained.status, 0) << trained.errors;
    EXPECT_TRUE(fs::exists(root_ / "my data" / "resultmlptrain.wts"));
    Call call = tarnova({"count", "--data", "my data/set one.tra", "--inputs", "4", "--outputs",
                         "3", "--out", "counted", "--quiet"});
    ASSERT_EQ(call.status, 0) << call.errors;
    // The report holds the data file's absolute path, although the option gave a relative one.
    EXPECT_NE(readText(root_ / "counted" / "resultcount.txt")
                  .find((root_ / "my data" / "set one.tra").string()),
              std::string::npos);

    // A job file as the window program writes it: a quoted path, CR LF, and blanks around the
    // numbers.
    writeText(root_ / "job.txt",
              "\"" + (root_ / "my data" / "set one.tra").string() + "\"\r\n 4 \r\n 3 \r\n");
    Call ready = tarnova({"count", "--job", "job.txt", "--out", "ready"});
    ASSERT_EQ(ready.status, 0) << ready.errors;
    EXPECT_EQ(readText(root_ / "ready" / "resultcount.txt"),
              readText(root_ / "counted" / "resultcount.txt"));
    auto record = readRunRecord(root_ / "ready" / "resultcount.run");
    ASSERT_TRUE(record) << record.error();
    // The record keeps the job file's bytes exactly, CR LF and quotes included.
    EXPECT_EQ(record->jobText, readText(root_ / "job.txt"));
}

// A run record must list each result with the size and SHA-256 of the saved file; rerunning it
// must report identical, and a changed checksum must show up as a difference.
TEST_F(Command, ARecordRerunsIdenticalAndTellsADifference) {
    Call call = tarnova({"pwlfit", "--data", (kExamples / "regression.tra").string(), "--inputs",
                         "4", "--outputs", "3", "--modules", "3", "--out", "pln"});
    ASSERT_EQ(call.status, 0) << call.errors;
    const fs::path recordFile = root_ / "pln" / "resultpln.run";
    auto record = readRunRecord(recordFile);
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->tool, "pwlfit");
    // pwlfit's record keeps -1 as its end value.
    EXPECT_EQ(record->endValue, -1);
    ASSERT_EQ(record->results.size(), 3u);  // the report and 2.wts, 1.wts from the list
    for (const RecordedResult& result : record->results) {
        auto digest = digestOfFile(root_ / "pln" / result.savedName);
        ASSERT_TRUE(digest);
        EXPECT_EQ(digest->sha256, result.sha256) << result.savedName;
        EXPECT_EQ(digest->size, result.size) << result.savedName;
    }

    // With only the record given, rerun makes the same job again and compares its results with the
    // recorded checksums.
    Call again = tarnova({"rerun", recordFile.string()});
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_NE(again.output.find("identical"), std::string::npos) << again.output;

    // A record whose checksum no longer matches what the job makes.
    std::string text = readText(recordFile);
    // The second result's checksum, here 2.wts, is set to 64 zeros in a copy, so no rerun can
    // match it.
    const std::string& digest = record->results[1].sha256;
    text.replace(text.find(digest), digest.size(), std::string(64, '0'));
    writeText(root_ / "changed.run", text);
    // "changed.run" is relative and resolves against root_, where the call runs.
    Call changed = tarnova({"rerun", "changed.run", "--out", "again"});
    // Status 4 means the rerun finished but a result differs, and the output names that result.
    EXPECT_EQ(changed.status, 4) << changed.errors;
    EXPECT_NE(changed.output.find(record->results[1].savedName), std::string::npos);
    // With --out the new results and a new record are kept as well.
    EXPECT_EQ(readText(root_ / "again" / "2.wts"), readText(root_ / "pln" / "2.wts"));
    EXPECT_TRUE(fs::exists(root_ / "again" / "resultpln.run"));
    EXPECT_EQ(scratchFoldersLeft(), 0u);
}

// The pid of a running child of `parent` named `name`, read from /proc.
std::optional<pid_t> childNamed(pid_t parent, const std::string& name) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pidText = entry.path().filename().string();
        // Skips entries such as "self" that are not process numbers.
        if (pidText.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = readText(entry.path() / "stat");
        // rfind for the closing parenthesis, since the name itself may contain ')'.
        size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        if (stat.substr(open + 1, close - open - 1) != name) continue;
        // close + 2 skips ") ", so the state letter and then the parent pid follow.
        std::istringstream rest(stat.substr(close + 2));
        char state;
        pid_t ppid;
        rest >> state >> ppid;
        if (ppid == parent) return pid_t(std::stol(pidText));
    }
    return std::nullopt;
}

// The child once it has started (at most half a minute).
std::optional<pid_t> awaitChild(pid_t parent, const std::string& name) {
    // Polls every 10 ms until the child appears or 30 seconds pass; at the deadline it returns
    // empty.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::optional<pid_t> child;
    while (!(child = childNamed(parent, name)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return child;
}

// A failing tool, a tool that refuses its job, and a killed tool each make tarnova exit with
// status 1 and a message.
TEST_F(Command, AToolThatFailsOrDiesIsReported) {
    // Its own message, naming the file and the line.
    writeText(root_ / "broken.tra", "1 2 3 4 5 6 7\n1 2 x 4 5 6 7\n");
    Call broken = tarnova({"count", "--data", (root_ / "broken.tra").string(), "--inputs", "4",
                           "--outputs", "3", "--out", "out"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.errors.find("count failed"), std::string::npos) << broken.errors;
    EXPECT_NE(broken.errors.find("broken.tra"), std::string::npos) << broken.errors;

    // A refusal through the flag file, told in the window program's words.
    Call refused =
        tarnova({"mlptrain", "--data", (kExamples / "regression.tra").string(), "--inputs", "4",
                 "--outputs", "3", "--hidden-units", "11", "--iterations", "5", "--out", "out"});
    // Eleven hidden units are refused; the message is read from the flag file the tool writes.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("Number of Hidden units is Limited to 10"), std::string::npos)
        << refused.errors;

    // Killed while it trains.
    const fs::path capture = root_ / "killed";
    // A run long enough to still be training when it is killed.
    pid_t pid = startTarnova(
        {"mlptrain", "--data", (kExamples / "regression.tra").string(), "--inputs", "4",
         "--outputs", "3", "--hidden-units", "10", "--iterations", "100000", "--out", "out"},
        root_, capture);
    // A failed check below must not leave the long run behind.
    struct StopAtEnd {
        pid_t pid;
        ~StopAtEnd() {
            // WNOHANG returns 0 only while the child is still alive; once finishCall has reaped
            // it, the call fails and nothing is signalled.
            if (::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    } stopAtEnd{pid};
    std::optional<pid_t> tool = awaitChild(pid, "mlptrain");
    ASSERT_TRUE(tool) << "mlptrain never started";
    // Gives the tool time to be into its training before it is killed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(*tool, SIGKILL);
    Call killed = finishCall(pid, capture);
    EXPECT_EQ(killed.status, 1);
    EXPECT_NE(killed.errors.find("signal 9"), std::string::npos) << killed.errors;
    EXPECT_FALSE(fs::exists(root_ / "out" / "resultmlptrain.wts"));
    EXPECT_EQ(scratchFoldersLeft(), 0u);
}

// SIGTERM sent to tarnova must end the tool it started and leave no result or scratch folder.
TEST_F(Command, StoppingTheCommandStopsItsTool) {
    const fs::path capture = root_ / "stopped";
    pid_t pid = startTarnova(
        {"mapgroup", "--data", (kExamples / "clusters.tra").string(), "--elements", "2",
         "--clustered", "2", "--clusters", "50", "--iterations", "1000000", "--out", "out"},
        root_, capture);
    std::optional<pid_t> tool = awaitChild(pid, "mapgroup");
    ASSERT_TRUE(tool) << "mapgroup never started";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(pid, SIGTERM);
    Call stopped = finishCall(pid, capture);
    // tarnova ends by the signal itself, so its status is 128 + SIGTERM.
    EXPECT_EQ(stopped.status, 128 + SIGTERM) << stopped.errors;
    // The tool is gone (not even a zombie: the command reaped it).
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(*tool)));
    EXPECT_FALSE(fs::exists(root_ / "out" / "resultsom.txt"));
    EXPECT_EQ(scratchFoldersLeft(), 0u);
}

}  // namespace
}  // namespace tarnova::testing
