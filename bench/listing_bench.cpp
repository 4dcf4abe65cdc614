// The listing with ten million lines: scrolling to the last line from the
// top, and a scroll through the whole of it a screen at a time with each
// screen drawn. Peak memory is reported as a counter: it stays flat, since
// the listing keeps a bounded number of lines laid out.
//   build/check/bench/listing_bench   (offscreen)

#include "widgets/listing_view.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr qint64 kLines = 10'000'000;

// "10^n = r (mod 7)" for every n, made when asked for.
class PowerLines final : public widgets::ListingView::Lines {
public:
    qint64 count() const override { return kLines; }
    QString line(qint64 n) const override { return QStringLiteral("10^%1 = 1 (mod 7)").arg(n, 7, 10, QChar(u'0')); }
    qint64 length() const override { return kLines * 19 - 1; }
    qint64 offset(qint64 line) const override { return line * 19; }
    qint64 lineAt(qint64 offset) const override { return std::min(offset / 19, kLines - 1); }
    QString text(qint64 from, qint64 to) const override
    {
        QString all;
        for (qint64 n = lineAt(from); n <= lineAt(to); ++n)
            all += line(n) + u'\n';
        return all.mid(from - offset(lineAt(from)), to - from);
    }
};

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
        view.setLines(std::make_shared<PowerLines>());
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
