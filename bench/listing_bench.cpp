// The listing with ten million lines: scrolling to the last line from the
// top, and a scroll through the whole of it a screen at a time with each
// screen drawn. Peak memory is reported as a counter: it stays flat, since
// the listing keeps a bounded number of lines laid out.
//   build/check/bench/listing_bench   (offscreen)

#include "tests/widgets/generated_lines.h"
#include "widgets/listing_view.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr qint64 kLines = 10'000'000;

// "10^n = 1 (mod 7)" for every n, made when asked for.
std::shared_ptr<GeneratedLines> PowerLines()
{
    return std::make_shared<GeneratedLines>(kLines, 22,
        [](qint64 n) { return QStringLiteral("10^%1 = 1 (mod 7)").arg(n, 7, 10, QChar(u'0')); });
}

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

struct Listing {
    Listing()
    {
        view.resize(185, 145);
        view.show();
        QApplication::processEvents();
        view.setLines(PowerLines());
    }
    widgets::ListingView view;
};

void BM_EnsureLastLineVisibleFromTheTop(benchmark::State &state)
{
    Listing listing;
    for (auto _ : state) {
        listing.view.verticalScrollBar()->setValue(0);
        listing.view.ensureLineVisible(kLines - 1);
        benchmark::DoNotOptimize(listing.view.firstVisibleLine());
    }
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_EnsureLastLineVisibleFromTheTop)->Unit(benchmark::kMicrosecond);

void BM_ScrollThroughEveryScreen(benchmark::State &state)
{
    Listing listing;
    QScrollBar *bar = listing.view.verticalScrollBar();
    const double before = PeakMiB();
    for (auto _ : state) {
        // Every thousandth screen drawn, the whole length of the listing.
        for (qint64 top = 0; top < kLines; top += 10'000) {
            bar->setValue(static_cast<int>(top));
            listing.view.viewport()->repaint();
        }
    }
    state.counters["screens"] = double(kLines / 10'000);
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["peak_growth_MiB"] = PeakMiB() - before;
}
BENCHMARK(BM_ScrollThroughEveryScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
