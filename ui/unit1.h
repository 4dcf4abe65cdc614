// The main window: the number box, the divisor box, the result, the
// congruence listing and the three commands (evaluate, clear, leave), each
// reachable from a button, the menu bar and the pop-up menu.
#pragma once

#include "evaluation.h"
#include "form.h"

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

    // Every widget by the name it has always had: ui->Edit1, ui->BitBtn1 ...
    const std::unique_ptr<Ui::TForm1> ui;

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
    void ShowNotEvaluated();

    fattorita::Evaluation evaluation_;  // FirstResidue and PeriodClosed
    MemoListing listing_;
};

// The Italian sentence of the result hint before any evaluation.
inline const QString kNotEvaluated = QStringLiteral("Dato non ancora valutato");
