// The main window: the number box, the divisor box, the result, the
// congruence listing and the three commands (evaluate, clear, leave), each
// reachable from a button, the menu bar and the pop-up menu. Its controls
// are named (Edit1, ComboBox1, BitBtn1 ...), and tests and tools find them by
// these names.
#pragma once

#include "evaluation/evaluation.h"
#include "platform/form.h"
#include "ui/memo_listing.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}
namespace widgets {
class Announcement;
}
class TAboutBox;
class TForm3;

class TForm1 : public platform::Form {
    Q_OBJECT
public:
    // end_at_once is the exit command's end of the program.
    explicit TForm1(std::function<void()> end_at_once);
    ~TForm1() override;

    // The About and problem windows, which this window owns and shows.
    void ShowsWindows(TAboutBox &about, TForm3 &problem);

    void SpeedButton1Click();
    void About1Click();
    void Testo1Click();
    void BitBtn2Click();
    void BitBtn1Click();
    void Edit1Change();
    void BitBtn1MouseMove();
    void FormCreate();

    // The tests' seam: the state that decides the next run's listing, which
    // they compare with their model of the window; no control shows it.
    const fattorita::ListingState &listing_state() const { return evaluation_.state(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The result label's caption and enabled state, then the hint of the
    // label and of its group box, from its parts.
    void ShowResult(const QString &caption, bool enabled, const QStringList &hint);
    void ResetDivisor();

    const std::unique_ptr<Ui::TForm1> ui;
    const std::function<void()> end_at_once_;
    TAboutBox *about_ = nullptr;
    TForm3 *problem_ = nullptr;
    fattorita::Evaluation evaluation_;  // FirstResidue and PeriodClosed
    MemoListing listing_;
    widgets::Announcement *const announcement_;  // of the verdict, inside its group box
    // Whether the hint of "Esegui" holds the inputs as they are: every change
    // of an input clears it, so that moving the pointer over the button does
    // not read a number of millions of digits for its description at every
    // step.
    bool run_hint_current_ = false;
};

// The Italian sentence of the result hint before any evaluation.
inline const QString kNotEvaluated = QStringLiteral("Dato non ancora valutato");
