// Times the evaluation run against two references in one process, so that the
// ratios printed at the end compare like with like on a shared machine:
//   literal  - every step as the exercise states it (quadratic);
//   horner   - the plain byte-at-a-time loop r = (10 r + d) mod k;
// and the digit pass alone in each of its ways (plain kernels, vector
// kernels, threads), against the plain ones.
// The run's listing is counted, not stored, so that the figures are the run's
// own and not a container's.

#include "evaluation/digits.h"
#include "evaluation/divisor.h"
#include "evaluation/evaluation.h"
#include "tests/reference/literal_run.h"
#include "tests/reference/whole_run.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

const std::string &RandomDigits(std::size_t length)
{
    static std::map<std::size_t, std::string> cache;
    std::string &digits = cache[length];
    if (digits.empty()) {
        std::mt19937_64 random(length);
        digits.resize(length);
        for (char &c : digits)
            c = static_cast<char>('1' + random() % 9);
    }
    return digits;
}

class CountingListing final : public fattorita::Listing {
public:
    void Clear() override { bytes = 0; }
    void AppendPowers(std::uint64_t first, std::span<const fattorita::Integer> residues,
        fattorita::Integer k) override
    {
        char line[fattorita::kMaxPowerLineLength];
        for (const fattorita::Integer residue : residues)
            bytes += static_cast<std::size_t>(
                         fattorita::WritePowerLine(line, first++, residue, k) - line)
                + 1;
    }
    std::size_t bytes = 0;
};

void Run(benchmark::State &state)
{
    const std::string &number = RandomDigits(static_cast<std::size_t>(state.range(0)));
    const std::string divisor = std::to_string(state.range(1));
    fattorita::Evaluation evaluation;
    CountingListing listing;
    for (auto _ : state)
        benchmark::DoNotOptimize(reference::Run(evaluation, number, divisor, listing));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// pass: 0 plain kernels, 1 vector kernels, 2 vector kernels on a thread a processor (up to eight).
void Pass(benchmark::State &state)
{
    const std::string &number = RandomDigits(static_cast<std::size_t>(state.range(0)));
    constexpr fattorita::DigitPass kPasses[] = {{false, SIZE_MAX}, {true, SIZE_MAX}, {true, 0}};
    fattorita::SetDigitPass(kPasses[state.range(1)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(fattorita::FoldDecimal(number, 199).residue());
    fattorita::SetDigitPass({});
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Horner(benchmark::State &state)
{
    const std::string &number = RandomDigits(static_cast<std::size_t>(state.range(0)));
    const auto k = static_cast<std::uint64_t>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(reference::HornerResidue(number, k));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Literal(benchmark::State &state)
{
    const std::string &number = RandomDigits(static_cast<std::size_t>(state.range(0)));
    const std::string divisor = std::to_string(state.range(1));
    for (auto _ : state) {
        literal::Run run;
        benchmark::DoNotOptimize(run(number, divisor));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void DivisorCheck(benchmark::State &state)
{
    const std::string divisor = std::to_string(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(fattorita::CheckDivisor(divisor));
}

void PlainWilson(benchmark::State &state)
{
    const auto k = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(reference::FactorialResidue(k - 1, k) == k - 1);
}

void DigitArgs(benchmark::internal::Benchmark *b, std::int64_t max_length)
{
    for (const std::int64_t k : {7, 199, 2})
        for (std::int64_t length = 1000; length <= max_length; length *= 10)
            b->Args({length, k});
    b->ArgNames({"L", "k"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(Run)->Apply([](auto *b) { DigitArgs(b, 10000000); });
BENCHMARK(Horner)->Apply([](auto *b) { DigitArgs(b, 10000000); });
BENCHMARK(Literal)->Apply([](auto *b) { DigitArgs(b, 10000); });
BENCHMARK(Pass)
    ->ArgsProduct({{10000000}, {0, 1, 2}})
    ->ArgNames({"L", "pass"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DivisorCheck)
    ->ArgName("k")
    ->Arg(46337)
    ->Arg(1000003)
    ->Arg(2147483647)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlainWilson)->ArgName("k")->Arg(46337)->Arg(1000003)->Unit(benchmark::kMillisecond);
// About ten seconds a run: once is enough.
BENCHMARK(PlainWilson)->ArgName("k")->Arg(2147483647)->Iterations(1)->Unit(benchmark::kMillisecond);
// A whole evaluation with the largest divisor the conversion accepts.
BENCHMARK(Run)
    ->Args({1000, 2147483647})
    ->Args({1000, 2147483629})
    ->ArgNames({"L", "k"})
    ->Unit(benchmark::kMillisecond);

// Keeps every run's time so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void PrintRatio(const std::string &slow, const std::string &fast) const
    {
        const auto s = times.find(slow), f = times.find(fast);
        if (s != times.end() && f != times.end())
            std::printf(
                "  %-34s / %-30s %10.1f\n", slow.c_str(), fast.c_str(), s->second / f->second);
    }

    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nTime ratios (how many times faster the run is):\n");
    for (const char *k : {"7", "199", "2"}) {
        for (const char *length : {"1000", "10000", "100000", "1000000", "10000000"}) {
            const std::string args = std::string("/L:") + length + "/k:" + k;
            reporter.PrintRatio("Horner" + args, "Run" + args);
            reporter.PrintRatio("Literal" + args, "Run" + args);
        }
    }
    for (const char *k : {"46337", "1000003"})
        reporter.PrintRatio(std::string("PlainWilson/k:") + k, std::string("DivisorCheck/k:") + k);
    reporter.PrintRatio("PlainWilson/k:2147483647/iterations:1", "DivisorCheck/k:2147483647");
    for (const char *pass : {"1", "2"})
        reporter.PrintRatio("Pass/L:10000000/pass:0", std::string("Pass/L:10000000/pass:") + pass);
    benchmark::Shutdown();
    return 0;
}
