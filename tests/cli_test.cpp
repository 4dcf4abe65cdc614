// Runs the real fattorita-cli as a user or a script would. With
// FATTORITA_CLI naming another checker and FATTORITA_CLI_LAUNCHER a program
// to start it with, the same table runs that one: the Windows checker under
// Wine, which must give the same bytes and exit statuses.

#include "tests/printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};
constexpr int kHung = -2;

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/fattorita-cli-test-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir()
    {
        for (const char *name : {"/in", "/out", "/err"})
            std::remove((path_ + name).c_str());
        rmdir(path_.c_str());
    }
    std::string operator/(const char *name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// What the checker's standard input and output are.
enum class In { File, Pipe, Directory, Closed };

// Writes the text into a pipe from a thread of its own, so that a reader
// that takes its time cannot block the writer, and one that leaves without
// reading ends it.
class PipeWriter {
public:
    explicit PipeWriter(std::string text)
    {
        std::signal(SIGPIPE, SIG_IGN);     // a reader that leaves fails the write instead
        if (pipe2(ends_, O_CLOEXEC) != 0)  // a child keeps only the end it is given
            return;
        writer_ = std::thread([this, text = std::move(text)] {
            for (std::size_t done = 0; done < text.size();) {
                const ssize_t wrote = write(ends_[1], text.data() + done, text.size() - done);
                if (wrote <= 0)
                    break;
                done += static_cast<std::size_t>(wrote);
            }
            close(ends_[1]);
        });
    }
    PipeWriter(const PipeWriter &) = delete;
    PipeWriter &operator=(const PipeWriter &) = delete;
    ~PipeWriter()
    {
        CloseReadingEnd();
        if (writer_.joinable())
            writer_.join();
    }
    int reading_end() const { return ends_[0]; }
    // Once a child process holds its own.
    void CloseReadingEnd()
    {
        if (ends_[0] >= 0)
            close(ends_[0]);
        ends_[0] = -1;
    }

private:
    int ends_[2] = {-1, -1};
    std::thread writer_;
};
enum class Out { File, Appended, Closed, Full, ReaderLeaves };

// The checker the table runs, and what starts it.
std::string Checker()
{
    const char *other = std::getenv("FATTORITA_CLI");
    return other && *other ? other : FATTORITA_CLI;
}
std::string Launcher()
{
    const char *launcher = std::getenv("FATTORITA_CLI_LAUNCHER");
    return launcher ? launcher : "";
}

Result RunCli(std::vector<std::string> args, const std::string &input = "", In in = In::File,
    Out out = Out::File)
{
    TempDir dir;
    std::ofstream(dir / "in", std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::optional<PipeWriter> input_pipe;
    switch (in) {
    case In::File:
        posix_spawn_file_actions_addopen(&actions, 0, (dir / "in").c_str(), O_RDONLY, 0);
        break;
    case In::Pipe:
        input_pipe.emplace(input);
        posix_spawn_file_actions_adddup2(&actions, input_pipe->reading_end(), 0);
        break;
    case In::Directory:
        posix_spawn_file_actions_addopen(&actions, 0, "/", O_RDONLY, 0);
        break;
    case In::Closed:
        posix_spawn_file_actions_addclose(&actions, 0);
        break;
    }
    int pipe_ends[2] = {-1, -1};
    switch (out) {
    case Out::File:
        posix_spawn_file_actions_addopen(
            &actions, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
    case Out::Appended:  // `>> file`, after a line already there
        std::ofstream(dir / "out", std::ios::binary) << "earlier line\n";
        posix_spawn_file_actions_addopen(
            &actions, 1, (dir / "out").c_str(), O_WRONLY | O_APPEND, 0);
        break;
    case Out::Closed:
        posix_spawn_file_actions_addclose(&actions, 1);
        break;
    case Out::Full:
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        break;
    case Out::ReaderLeaves:
        if (pipe(pipe_ends) != 0)
            return {};
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
        break;
    }
    posix_spawn_file_actions_addopen(
        &actions, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    args.insert(args.begin(), Checker());
    if (!Launcher().empty())
        args.insert(args.begin(), Launcher());
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    Result result;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        if (out == Out::ReaderLeaves) {
            // The reader takes the first line, as `| head -1` does, and goes.
            close(pipe_ends[1]);
            char c = 0;
            while (read(pipe_ends[0], &c, 1) == 1 && c != '\n')
                result.out += c;
            close(pipe_ends[0]);
        }
        if (input_pipe)
            input_pipe->CloseReadingEnd();  // the child has its own
        // A checker that has not ended in a minute hangs: it is ended, and
        // its status says so.
        int wstatus = 0;
        bool ended = false;
        for (int waited = 0; !ended && waited < 6000; ++waited) {
            ended = waitpid(pid, &wstatus, WNOHANG) == pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            result.status = kHung;
        } else {
            result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    if (out == Out::File || out == Out::Appended)
        result.out = ReadFile(dir / "out");
    result.err = ReadFile(dir / "err");
    return result;
}

struct CliCase : cases::Named {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out, err;
};

class CliTest : public testing::TestWithParam<CliCase> {};

// Standard input as a file (read in place) and as a pipe (read as it comes).
TEST_P(CliTest, PrintsListingVerdictAndStatus)
{
    const CliCase &c = GetParam();
    for (const In in : {In::File, In::Pipe}) {
        SCOPED_TRACE(in == In::File ? "from a file" : "from a pipe");
        const Result result = RunCli(c.args, c.input, in);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

const std::string k1001By7 = "10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)\n10^3 = 6 (mod "
                             "7)\nSI\n1001 è divisibile per 7\n";

// Output that is appended to (which the system cannot copy a file into
// directly) gets the number of the sentence all the same.
TEST(CliOutputTest, AppendedOutputGetsTheWholeSentence)
{
    for (const In in : {In::File, In::Pipe}) {
        SCOPED_TRACE(in == In::File ? "from a file" : "from a pipe");
        const Result result = RunCli({"-", "7"}, "1001\n", in, Out::Appended);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "earlier line\n" + k1001By7);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliTest,
    testing::Values(CliCase{"divisible", {"1001", "7"}, "", 0, k1001By7, ""},
        CliCase{"not_divisible", {"123", "2"}, "", 1,
            "10^0 = 1 (mod 2)\n10^1 = 0 (mod 2)\n10^2 = 0 (mod 2)\nNO\n123 non è divisibile per "
            "2\n",
            ""},
        CliCase{"bad_digit_after_one_line", {"12a4", "7"}, "", 2, "10^0 = 1 (mod 7)\n",
            "Inserire un numero!\n"},
        CliCase{"bad_divisor", {"1001", "4"}, "", 2, "", "Inserire un numero primo positivo!\n"},
        CliCase{"empty_number", {"", "7"}, "", 2, "", "Manca il numero da valutare!\n"},
        // A sign before digits is the inputs' own form or error, not an
        // option; after "--" everything is the number and the divisor.
        CliCase{"signed_number", {"-7", "7"}, "", 2, "10^0 = 1 (mod 7)\n", "Inserire un numero!\n"},
        CliCase{"signed_divisor", {"1001", "+7"}, "", 0,
            "10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)\n10^3 = 6 (mod 7)\nSI\n1001 è "
            "divisibile per +7\n",
            ""},
        CliCase{"option_like_number_after_the_end_of_options", {"--", "-x", "7"}, "", 2, "",
            "Inserire un numero!\n"},
        CliCase{"stdin_newline", {"-", "7"}, "1001\n", 0, k1001By7, ""},
        CliCase{"stdin_crlf", {"-", "7"}, "1001\r\n", 0, k1001By7, ""},
        CliCase{"stdin_no_line_ending", {"-", "7"}, "1001", 0, k1001By7, ""},
        CliCase{"stdin_only_one_line_ending_removed", {"-", "7"}, "1001\n\n", 2, "",
            "Inserire un numero!\n"},
        CliCase{"stdin_blank_kept", {"-", "7"}, "1001 \n", 2, "", "Inserire un numero!\n"},
        CliCase{"stdin_empty", {"-", "7"}, "", 2, "", "Manca il numero da valutare!\n"},
        CliCase{
            "stdin_only_line_ending", {"-", "7"}, "\n", 2, "", "Manca il numero da valutare!\n"}),
    testing::PrintToStringParamName());

TEST(CliUsageTest, HelpAndVersionAnswerOnStandardOutput)
{
    const Result help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Uso: fattorita-cli NUMERO DIVISORE\n")) << help.out;
    EXPECT_NE(help.out.find("Stato di uscita"), std::string::npos);
    EXPECT_EQ(help.err, "");
    const Result version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "fattorita-cli (Fattorità) 1.0\n");
    EXPECT_EQ(version.err, "");
}

TEST(CliUsageTest, WrongArgumentsGiveUsageAndStatus64)
{
    // An unknown option is a usage error wherever it stands, and so are
    // --help and --version with anything beside them.
    for (const std::vector<std::string> &args :
        {std::vector<std::string>{}, {"1001"}, {"1001", "7", "extra"}, {"--help", "7", "x"},
            {"--versione"}, {"--foo", "7"}, {"-x", "7"}, {"1001", "--foo"}, {"--help", "7"},
            {"--version", "--help"}, {"--", "--help"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Result result = RunCli(args);
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("Uso: fattorita-cli NUMERO DIVISORE\n")) << result.err;
    }
}

TEST(CliInputTest, LongNumberOnStandardInput)
{
    // Far beyond what a shell argument can carry, and long enough for the
    // checker to read it on threads.
    std::string number(3000000, '3');
    number += "1";
    for (const In in : {In::File, In::Pipe}) {
        SCOPED_TRACE(in == In::File ? "from a file" : "from a pipe");
        const Result result = RunCli({"-", "2"}, number + "\n", in);
        EXPECT_EQ(result.status, 1);
        const std::string tail = "\nNO\n" + number + " non è divisibile per 2\n";
        ASSERT_GE(result.out.size(), tail.size());
        EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
        EXPECT_TRUE(result.out.starts_with("10^0 = 1 (mod 2)\n10^1 = 0 (mod 2)\n"));
        EXPECT_NE(result.out.find("\n10^3000000 = 0 (mod 2)\nNO\n"), std::string::npos);
    }
}

// A shell's command line, its standard output and error read back as the
// checker's are; ended if it has not ended in a minute.
Result RunShell(const std::string &command)
{
    TempDir dir;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(
        &actions, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(
        &actions, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string shell = "/bin/sh", flag = "-c", line = command;
    char *argv[] = {shell.data(), flag.data(), line.data(), nullptr};
    Result result;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0) {
        int wstatus = 0;
        bool ended = false;
        for (int waited = 0; !ended && waited < 6000; ++waited) {
            ended = waitpid(pid, &wstatus, WNOHANG) == pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            result.status = kHung;
        } else {
            result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadFile(dir / "out");
    result.err = ReadFile(dir / "err");
    return result;
}

// The checker's memory on a stream, under an address-space limit of 200 MiB
// (prlimit): a stream that is wrong from its start is read to its end in
// the memory of a piece, and one that never ends runs out of memory and says
// so. On Linux, where the limit is the kernel's.
class CliMemoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!Launcher().empty())
            GTEST_SKIP() << "the limit would be Wine's, not the Windows checker's own";
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit leaves";
#endif
#endif
    }
    // The checker on standard input, fed by the shell's producer, whose own
    // complaints (a broken pipe, once the checker has ended) are not read.
    static Result Checked(const std::string &producer)
    {
        return RunShell(
            "{ " + producer + "; } 2> /dev/null | prlimit --as=209715200 '" + Checker() + "' - 7");
    }
};

TEST_F(CliMemoryTest, AStreamWrongFromItsStartIsReadInTheMemoryOfAPiece)
{
    // 400 MB of NUL bytes: twice the limit.
    const Result nuls = Checked("head -c 400000000 /dev/zero");
    EXPECT_EQ(nuls.status, 2);
    EXPECT_EQ(nuls.out, "");
    EXPECT_EQ(nuls.err, "Inserire un numero!\n");
    // A letter, then 300 MB of digits: only how many digits end it counts.
    const Result digits = Checked("{ printf x; head -c 300000000 /dev/zero | tr '\\000' 7; }");
    EXPECT_EQ(digits.status, 2);
    EXPECT_EQ(digits.out,
        "10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)\n10^3 = 6 (mod 7)\n"
        "10^4 = 4 (mod 7)\n10^5 = 5 (mod 7)\n");
    EXPECT_EQ(digits.err, "Inserire un numero!\n");
}

TEST_F(CliMemoryTest, RunningOutOfMemoryIsSaidAndHasAStatusOfItsOwn)
{
    // Digits that never end.
    const Result endless = Checked("yes 7 | tr -d '\\n'");
    EXPECT_EQ(endless.status, 71);
    EXPECT_EQ(endless.err, "Memoria insufficiente.\n");
}

// The divisor check near 2^31 runs its second thread through every step:
// run after run, none may hang (FATTORITA_CLI_RUNS sets how many).
TEST(CliThreadTest, DivisorCheckNearTheBoundNeverHangs)
{
    const char *runs_set = std::getenv("FATTORITA_CLI_RUNS");
    const int runs = runs_set ? std::atoi(runs_set) : 20;
    const std::string expected_end = "NO\n1001 non \xc3\xa8 divisibile per 2147483629\n";
    for (int run = 0; run < runs; ++run) {
        const Result result = RunCli({"1001", "2147483629"});
        ASSERT_NE(result.status, kHung) << "run " << run << " hung";
        ASSERT_EQ(result.status, 1) << "run " << run << ": " << result.err;
        ASSERT_TRUE(result.out.ends_with(expected_end))
            << "run " << run << ": " << result.out.substr(0, 200)
            << "\nstandard error: " << result.err;
    }
}

// Input that is not what the checker expects, and outputs that fail: each
// gets the right answer or a clear error with its exit status, never a crash
// or a hang.
struct HostileCase : cases::Named {
    std::vector<std::string> args;
    std::string input;
    In in;
    Out out;
    int status;
    std::string out_begins, err;
};

class HostileInputTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, GetsTheAnswerOrAClearError)
{
    const HostileCase &c = GetParam();
    std::size_t line = 0;
    for (const std::string &arg : c.args)
        line += arg.size() + 1;
    if (!Launcher().empty() && line > 32767)
        GTEST_SKIP() << "a Windows command line holds at most 32767 characters";
    const Result result = RunCli(c.args, c.input, c.in, c.out);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.out.starts_with(c.out_begins)) << result.out.substr(0, 200);
    EXPECT_EQ(result.err, c.err);
}

const std::string kCannotRead = "Impossibile leggere il numero dallo standard input.\n";
const std::string kCannotWrite = "Impossibile scrivere il risultato.\n";
const std::string kBadDivisor = "Inserire un numero primo positivo!\n";
using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(Table, HostileInputTest,
    testing::Values(HostileCase{{"stdin_a_directory"}, {"-", "7"}, "", In::Directory, Out::File, 74,
                        "", kCannotRead},
        // The number is read only once the divisor is accepted.
        HostileCase{{"refused_divisor_with_unreadable_stdin"}, {"-", "4"}, "", In::Directory,
            Out::File, 2, "", kBadDivisor},
        HostileCase{{"stdin_closed"}, {"-", "7"}, "", In::Closed, Out::File, 74, "", kCannotRead},
        HostileCase{
            {"stdout_closed"}, {"1001", "7"}, "", In::File, Out::Closed, 74, "", kCannotWrite},
        HostileCase{{"stdout_full"}, {"1001", "7"}, "", In::File, Out::Full, 74, "", kCannotWrite},
        HostileCase{
            {"help_to_a_full_output"}, {"--help"}, "", In::File, Out::Full, 74, "", kCannotWrite},
        HostileCase{{"version_to_a_closed_output"}, {"--version"}, "", In::File, Out::Closed, 74,
            "", kCannotWrite},
        // A million lines, and the reader leaves after the first.
        HostileCase{{"reader_goes_away"}, {"-", "2"}, std::string(1000000, '7'), In::File,
            Out::ReaderLeaves, 74, "10^0 = 1 (mod 2)", kCannotWrite},
        HostileCase{{"nul_bytes_in_the_number"}, {"-", "7"}, "12\0"s + "34", In::File, Out::File, 2,
            "10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n", "Inserire un numero!\n"},
        HostileCase{{"invalid_utf8_in_the_number"}, {"-", "7"}, "\xff\xfe"s + "1", In::File,
            Out::File, 2, "10^0 = 1 (mod 7)\n", "Inserire un numero!\n"},
        HostileCase{{"invalid_utf8_in_the_divisor"}, {"1001", "\xff\xfe"}, "", In::File, Out::File,
            2, "", kBadDivisor},
        // A single argument may hold up to 128 KiB (the kernel's limit): a
        // divisor of 100 KiB is read as any other.
        HostileCase{{"divisor_of_100_KiB_zeros_then_7"}, {"1001", std::string(102400, '0') + "7"},
            "", In::File, Out::File, 0, "10^0 = 1 (mod 7)\n", ""},
        HostileCase{{"divisor_of_100_KiB_nines"}, {"1001", std::string(102400, '9')}, "", In::File,
            Out::File, 2, "", kBadDivisor}),
    testing::PrintToStringParamName());

}  // namespace
