// Runs the real fattorita-cli as a user or a script would.

#include "tests/printers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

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

Result RunCli(std::vector<std::string> args, const std::string &input = "")
{
    TempDir dir;
    std::ofstream(dir / "in", std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (dir / "in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    args.insert(args.begin(), FATTORITA_CLI);
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    Result result;
    pid_t pid = 0;
    if (posix_spawn(&pid, FATTORITA_CLI, &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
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

TEST_P(CliTest, PrintsListingVerdictAndStatus)
{
    const CliCase &c = GetParam();
    const Result result = RunCli(c.args, c.input);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
}

const std::string k1001By7
    = "10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)\n10^3 = 6 (mod 7)\nSI\n1001 è divisibile per 7\n";

INSTANTIATE_TEST_SUITE_P(Table, CliTest,
    testing::Values(CliCase{"divisible", {"1001", "7"}, "", 0, k1001By7, ""},
        CliCase{"not_divisible", {"123", "2"}, "", 1,
            "10^0 = 1 (mod 2)\n10^1 = 0 (mod 2)\n10^2 = 0 (mod 2)\nNO\n123 non è divisibile per 2\n", ""},
        CliCase{"bad_digit_after_one_line", {"12a4", "7"}, "", 2, "10^0 = 1 (mod 7)\n", "Inserire un numero!\n"},
        CliCase{"bad_divisor", {"1001", "4"}, "", 2, "", "Inserire un numero primo positivo!\n"},
        CliCase{"empty_number", {"", "7"}, "", 2, "", "Manca il numero da valutare!\n"},
        CliCase{"stdin_newline", {"-", "7"}, "1001\n", 0, k1001By7, ""},
        CliCase{"stdin_crlf", {"-", "7"}, "1001\r\n", 0, k1001By7, ""},
        CliCase{"stdin_no_line_ending", {"-", "7"}, "1001", 0, k1001By7, ""},
        CliCase{"stdin_only_one_line_ending_removed", {"-", "7"}, "1001\n\n", 2, "", "Inserire un numero!\n"},
        CliCase{"stdin_blank_kept", {"-", "7"}, "1001 \n", 2, "", "Inserire un numero!\n"},
        CliCase{"stdin_empty", {"-", "7"}, "", 2, "", "Manca il numero da valutare!\n"},
        CliCase{"stdin_only_line_ending", {"-", "7"}, "\n", 2, "", "Manca il numero da valutare!\n"}),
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
    for (const std::vector<std::string> &args :
        {std::vector<std::string>{}, {"1001"}, {"1001", "7", "extra"}, {"--help", "7", "x"}, {"--versione"}}) {
        const Result result = RunCli(args);
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("Uso: fattorita-cli NUMERO DIVISORE\n")) << result.err;
    }
}

TEST(CliTest, LongNumberOnStandardInput)
{
    // Far beyond what a shell argument can carry.
    std::string number(1000000, '3');
    number += "1";
    const Result result = RunCli({"-", "2"}, number + "\n");
    EXPECT_EQ(result.status, 1);
    const std::string tail = "\nNO\n" + number + " non è divisibile per 2\n";
    ASSERT_GE(result.out.size(), tail.size());
    EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
    EXPECT_TRUE(result.out.starts_with("10^0 = 1 (mod 2)\n10^1 = 0 (mod 2)\n"));
    EXPECT_NE(result.out.find("\n10^1000000 = 0 (mod 2)\nNO\n"), std::string::npos);
}

}  // namespace
