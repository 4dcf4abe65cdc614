// The main window: the number box, the divisor box, the result, the
// congruence listing and the three commands (evaluate, clear, leave), each
// reachable from a button, the menu bar and the pop-up menu. Its controls
// keep the names they have always had (Edit1, ComboBox1, BitBtn1 ...), by
// which tests and tools find them.
#pragma once

#include "evaluation/evaluation.h"
#include "platform/form.h"

#include <QString>

#include <memory>
#include <string>

namespace Ui {
class TForm1;
}
class QPlainTextEdit;

// The listing of a run, shown in the memo. Lines are gathered during the run
// and written to the memo in one piece before anything else is shown.
class MemoListing final : public fattorita::Listing {
public:
    explicit MemoListing(QPlainTextEdit &memo) : memo_(memo) {}

    void Clear() override;
    void Append(std::string_view line) override;
    void Show();

private:
    QPlainTextEdit &memo_;
    std::string lines_;
};

class TForm1 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void SpeedButton1Click();
    void About1Click();
    void Testo1Click();
    void BitBtn2Click();
    void BitBtn1Click();
    void Edit1Change();
    void BitBtn1MouseMove();
    void FormCreate();

    const fattorita::ListingState &listingState() const { return evaluation_.state(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The result label's caption and enabled state, then the hint of the
    // label and of its group box.
    void ShowResult(const QString &caption, bool enabled, const QString &hint);

    const std::unique_ptr<Ui::TForm1> ui;
    fattorita::Evaluation evaluation_;  // FirstResidue and PeriodClosed
    MemoListing listing_;
};

// The Italian sentence of the result hint before any evaluation.
inline const QString kNotEvaluated = QStringLiteral("Dato non ancora valutato");
