// The number box and the listing with long inputs: the listing shows and
// copies exactly the lines the run produced, and scrolls and selects across
// a million lines; the number box types, selects, pastes and undoes in a
// number of a million digits, and takes a paste of a hundred million.

#include "tests/gui/support.h"
#include "tests/listing_text.h"

#include "evaluation/evaluation.h"
#include "platform/hints.h"
#include "tests/reference/line_list.h"
#include "ui/unit1.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScrollBar>

#include <functional>
#include <random>

#if defined(__linux__)
#include <csignal>
#include <sys/resource.h>
#endif

// AddressSanitizer reserves far more address space than a limit leaves.
#if defined(__SANITIZE_ADDRESS__)
#define FATTORITA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FATTORITA_ASAN 1
#endif
#endif

using namespace Qt::StringLiterals;

namespace {

using support::Evaluate;
using support::Main;

// The lines the run itself produces for these inputs, joined as the listing's text.
QString RunLines(const QString &number, const QString &divisor)
{
    reference::LineList lines;
    fattorita::Evaluation evaluation;
    const QByteArray n = number.toUtf8(), d = divisor.toUtf8();
    evaluation.Decide(std::string_view(n.data(), static_cast<std::size_t>(n.size())),
        std::string_view(d.data(), static_cast<std::size_t>(d.size())), lines);
    QStringList joined;
    for (const std::string &line : lines.lines)
        joined << QString::fromStdString(line);
    return joined.join(u'\n');
}

QString Digits(std::size_t length, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    QString digits(static_cast<qsizetype>(length), u'0');
    for (QChar &c : digits)
        c = QChar(u'0' + static_cast<char16_t>(random() % 10));
    return digits;
}

// The most memory the process has held so far.
// A figure of the process's status in kB, such as "VmHWM" (its peak of
// memory in use) or "VmSize" (its address space now); 0 where unknown.
long long StatusKilobytes(const QByteArray &field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').front().toLongLong();
    return 0;
}

long long PeakMegabytes() { return StatusKilobytes("VmHWM") / 1024; }

#if defined(__linux__) && !defined(FATTORITA_ASAN)
// Under an address-space limit `above` MiB above what the process uses: a
// paste of what offer_big put on the clipboard, into "12345" at its caret
// (so that the paste makes a text of its own; a paste over the whole text
// takes the clipboard's as it is), is refused with the memory's message,
// the box as it was; a paste of smaller, which offer_smaller put there, then
// arrives whole or is said not to, and the window answers 1001 / 7 and
// paints, all under the limit.
void PasteBeyondTheMemory(int above, const std::function<bool()> &offer_big,
    const std::function<bool()> &offer_smaller, const QString &smaller)
{
    QVERIFY(offer_big());
    Main().Edit1->setText(u"12345"_s);
    Main().Edit1->setFocus();
    Main().Edit1->setCursorPosition(2);
    rlimit before{};
    QVERIFY(getrlimit(RLIMIT_AS, &before) == 0);
    rlimit limited = before;
    limited.rlim_cur = static_cast<rlim_t>(
        StatusKilobytes("VmSize") * 1024 + (static_cast<long long>(above) << 20));
    QVERIFY(limited.rlim_cur < before.rlim_cur);
    support::BoxAnswers answers(support::Click("OK"));
    QVERIFY(setrlimit(RLIMIT_AS, &limited) == 0);
    QTest::keyClick(Main().Edit1, Qt::Key_V, Qt::ControlModifier);
    const QString refused = Main().Edit1->text();
    const qsizetype caret = Main().Edit1->cursorPosition();
    const bool offered = offer_smaller();
    QTest::keyClick(Main().Edit1, Qt::Key_V, Qt::ControlModifier);
    const QString pasted = Main().Edit1->text();
    Evaluate(u"1001"_s, u"7"_s);
    const QString verdict = Main().Label3->text();
    const bool painted = !Main().centralwidget->window()->grab().isNull();
    QVERIFY(setrlimit(RLIMIT_AS, &before) == 0);
    QVERIFY(offered);
    QVERIFY(!answers.seen.empty());
    QCOMPARE(answers.seen.front().title, platform::Application::Instance().title());
    QCOMPARE(answers.seen.front().text, u"Memoria insufficiente."_s);
    QCOMPARE(refused, u"12345"_s);
    QCOMPARE(caret, 2);
    QVERIFY(pasted == u"12"_s + smaller + u"345"_s
        || (pasted == u"12345"_s && answers.seen.size() == 2));
    QCOMPARE(verdict, u"SI"_s);
    QVERIFY(painted);
    QCOMPARE(listing::Text(*Main().Memo1),
        u"10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)\n10^3 = 6 (mod 7)"_s);
}
#endif

}  // namespace

class LongInputsTest : public support::WindowTest {
    Q_OBJECT

private slots:
    void listingShowsAndCopiesExactlyTheRunsLines_data()
    {
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<int>("length");
        // Short periods, long ones, and divisors whose period never closes.
        for (const char *divisor : {"7", "97", "$B", "2", "5", "65537", "2147483647"})
            for (const int length : {1, 300, 2500})
                QTest::addRow("%s, %d digits", divisor, length)
                    << QString::fromUtf8(divisor) << length;
    }
    void listingShowsAndCopiesExactlyTheRunsLines()
    {
        QFETCH(QString, divisor);
        QFETCH(int, length);
        const QString number
            = Digits(static_cast<std::size_t>(length), static_cast<std::uint64_t>(length));
        Evaluate(number, divisor);
        const QString expected = RunLines(number, divisor);
        QCOMPARE(listing::Text(*Main().Memo1), expected);
        Main().Memo1->setFocus();
        QTest::keyClick(Main().Memo1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Main().Memo1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }

    void millionLinesScrollSelectAndCopy()
    {
        const QString number = Digits(1000000, 1);
        Evaluate(number, u"2"_s);
        widgets::ListingView *memo = Main().Memo1;
        QCOMPARE(listing::BlockCount(*memo), 1000000);
        memo->setFocus();

        // To the end and back: the last line is on screen, then the first.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        const qint64 last = memo->lines()->offset(999999);
        QVERIFY(!memo->characterRect(last).isEmpty());
        QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(memo->firstVisibleLine(), 0);
        QTest::keyClick(memo, Qt::Key_PageDown);
        QCOMPARE(memo->firstVisibleLine(), memo->verticalScrollBar()->pageStep());
        // The caret's moves lay out only the lines they pass, not the million.
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Down);
        QCOMPARE(memo->position(), memo->lines()->offset(1));
        QTest::keyClick(memo, Qt::Key_PageDown);
        QCOMPARE(
            memo->lines()->lineAt(memo->position()), 1 + memo->verticalScrollBar()->pageStep());

        // Anywhere in the middle at once.
        memo->verticalScrollBar()->setValue(500000);
        const QRect middle = memo->characterRect(memo->lines()->offset(500000));
        QVERIFY(!middle.isEmpty());
        QCOMPARE(memo->lines()->line(500000), u"10^500000 = 0 (mod 2)"_s);

        // A drag from the start of that line to the start of the next selects it and its line feed.
        const QRect next = memo->characterRect(memo->lines()->offset(500001));
        QVERIFY(!next.isEmpty());
        QTest::mousePress(memo->viewport(), Qt::LeftButton, {}, middle.topLeft() + QPoint(0, 2));
        QTest::mouseMove(memo->viewport(), next.topLeft() + QPoint(0, 2));
        QTest::mouseRelease(memo->viewport(), Qt::LeftButton, {}, next.topLeft() + QPoint(0, 2));
        QCOMPARE(memo->selectedText(), u"10^500000 = 0 (mod 2)\n"_s);
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), u"10^500000 = 0 (mod 2)\n"_s);

        // A double click selects a word, a triple click the line with its break.
        const QPoint on_place = memo->characterRect(memo->lines()->offset(500000) + 4).center();
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, on_place);
        QCOMPARE(memo->selectedText(), u"500000"_s);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, on_place);
        QCOMPARE(memo->selectedText(), u"10^500000 = 0 (mod 2)\n"_s);

        // Everything, copied: built when it is pasted.
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        const QString all = QApplication::clipboard()->text();
        QVERIFY(all.startsWith(u"10^0 = 1 (mod 2)\n10^1 = 0 (mod 2)\n"_s));
        QVERIFY(all.endsWith(u"\n10^999999 = 0 (mod 2)"_s));
        QCOMPARE(all.count(u'\n'), 999999);
    }

    void listingReadsAsATextWithItsLines()
    {
        Evaluate(u"1001"_s, u"7"_s);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(Main().Memo1);
        QAccessibleTextInterface *text = read->textInterface();
        QVERIFY(text);
        const QString expected
            = u"10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)\n10^3 = 6 (mod 7)"_s;
        QCOMPARE(text->characterCount(), expected.size());
        QCOMPARE(text->text(0, text->characterCount()), expected);
        int start = 0, end = 0;
        QCOMPARE(
            text->textAtOffset(20, QAccessible::LineBoundary, &start, &end), u"10^1 = 3 (mod 7)"_s);
        QCOMPARE(text->textAfterOffset(20, QAccessible::LineBoundary, &start, &end),
            u"10^2 = 2 (mod 7)"_s);
        QCOMPARE(text->textBeforeOffset(20, QAccessible::LineBoundary, &start, &end),
            u"10^0 = 1 (mod 7)"_s);
        text->setSelection(0, 17, 33);
        QCOMPARE(Main().Memo1->selectedText(), u"10^1 = 3 (mod 7)"_s);
        QVERIFY(read->state().readOnly && read->state().multiLine);
    }

    void millionDigitNumberTypesSelectsPastesAndUndoes()
    {
        widgets::NumberField *edit = Main().Edit1;
        const QString number = Digits(1000000, 2);
        edit->setFocus();
        edit->setText(number);
        QCOMPARE(edit->cursorPosition(), number.size());

        QTest::keyClick(edit, Qt::Key_5);
        QCOMPARE(edit->text().size(), 1000001);
        QVERIFY(edit->text().endsWith(u'5'));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), number);

        // Home, then all of it selected from the keyboard, copied, and pasted
        // at the end: twice the number, and one undo brings it back.
        QTest::keyClick(edit, Qt::Key_Home);
        QCOMPARE(edit->cursorPosition(), 0);
        QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(edit->selectedText(), number);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), number + number);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), number);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->text(), number + number);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);

        // Typed characters undo together; a double click selects the digits.
        QTest::keyClicks(edit, u"x12"_s);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), number);
        QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(10, edit->height() / 2));
        QCOMPARE(edit->selectedText(), number);

        // Cut leaves the box empty, with the change event raised.
        int changes = 0;
        connect(edit, &widgets::NumberField::textChanged, this, [&changes] { ++changes; });
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(changes, 1);
        QCOMPARE(QApplication::clipboard()->text(), number);
    }

    // A number printed over several lines arrives whole: the line breaks
    // are dropped, and every other character is kept, a NUL too.
    void pasteJoinsTheLinesOfTheClipboard_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("line feeds") << u"11\n22\n33"_s << u"112233"_s;
        QTest::newRow("carriage returns and line feeds") << u"123\r\n456\r\n"_s << u"123456"_s;
        QTest::newRow("NUL") << u"12"_s + QChar(0) + u"3"_s << u"12"_s + QChar(0) + u"3"_s;
        QTest::newRow("one line") << u"987"_s << u"987"_s;
    }
    void pasteJoinsTheLinesOfTheClipboard()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, pasted);
        QApplication::clipboard()->setText(clipboard);
        Main().Edit1->setFocus();
        QTest::keyClick(Main().Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Main().Edit1->text(), pasted);
    }

    // A paste from another program arrives whole, or the number box stays as
    // it was, its selection too, and the program says so in its box, however
    // the clipboard's owner gives its text: whole, in pieces, slowly, or not
    // (it stalls, stops half-way, gives less than it announced, offers text
    // and gives none, never answers, or is stopped). Run on an X server with
    // a client that owns the clipboard so (paste_from_other_programs).
    void aPasteIsExactOrSaid_data()
    {
        QTest::addColumn<QString>("mode");  // the owner's (xwindow own-clipboard)
        QTest::addColumn<bool>("stopped");  // the owner stopped (SIGSTOP) before the paste
        QTest::addColumn<bool>("arrives");
        QTest::newRow("whole") << u"whole"_s << false << true;
        QTest::newRow("in pieces") << u"pieces"_s << false << true;
        QTest::newRow("slowly, in pieces") << u"slow"_s << false << true;
        QTest::newRow("a transfer that never starts") << u"stall"_s << false << false;
        QTest::newRow("stopped half-way") << u"half"_s << false << false;
        QTest::newRow("less than announced") << u"short"_s << false << false;
        QTest::newRow("text offered, none given") << u"refuse"_s << false << false;
        QTest::newRow("no answer at all") << u"silent"_s << false << false;
        QTest::newRow("an owner stopped") << u"whole"_s << true << false;
    }
    void aPasteIsExactOrSaid()
    {
#if defined(__linux__)
        QFETCH(QString, mode);
        QFETCH(bool, stopped);
        QFETCH(bool, arrives);
        const QString program = qEnvironmentVariable("FATTORITA_XWINDOW");
        if (QGuiApplication::platformName() != u"xcb" || program.isEmpty())
            QSKIP("needs an X server and a client that owns its clipboard (run as "
                  "paste_from_other_programs)");
        QProcess owner;
        owner.start(program, {u"own-clipboard"_s, mode});
        QVERIFY(owner.waitForReadyRead(30000));
        QCOMPARE(owner.readLine().trimmed(), QByteArray("owner"));
        if (stopped)
            QVERIFY(::kill(static_cast<pid_t>(owner.processId()), SIGSTOP) == 0);
        Main().Edit1->setText(u"12345"_s);
        Main().Edit1->setFocus();
        Main().Edit1->selectAll();
        support::BoxAnswers answers(support::Click("OK"));
        QTest::keyClick(Main().Edit1, Qt::Key_V, Qt::ControlModifier);
        if (arrives) {
            QCOMPARE(Main().Edit1->text(), QString(300000, u'2'));
            QVERIFY(answers.seen.empty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(answers.seen.size(), 1, 60000);
            QCOMPARE(answers.seen.front().title, u"Error"_s);
            QCOMPARE(answers.seen.front().text,
                u"Impossibile incollare: il testo degli appunti non è arrivato."_s);
            QCOMPARE(Main().Edit1->text(), u"12345"_s);
            QCOMPARE(Main().Edit1->selectedText(), u"12345"_s);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
        if (stopped)
            ::kill(static_cast<pid_t>(owner.processId()), SIGCONT);
        owner.kill();
        owner.waitForFinished();
#else
        QSKIP("needs an X server and a client that owns its clipboard");
#endif
    }

    // The same from another program: under an address-space limit a little
    // above what the window uses, a paste of 3×10^8 digits given in pieces is
    // refused with the memory's message, the box as it was; a paste of 10^6
    // digits then arrives whole or is said not to, and the window answers
    // and paints under the limit (paste_from_other_programs).
    void aPasteBeyondTheMemoryFromAnotherProgramIsSaid_data()
    {
        aPasteBeyondTheMemoryIsSaidAndTheWindowGoesOn_data();
    }
    void aPasteBeyondTheMemoryFromAnotherProgramIsSaid()
    {
#if defined(__linux__) && !defined(FATTORITA_ASAN)
        QFETCH(int, above);
        const QString program = qEnvironmentVariable("FATTORITA_XWINDOW");
        if (QGuiApplication::platformName() != u"xcb" || program.isEmpty())
            QSKIP("needs an X server and a client that owns its clipboard (run as "
                  "paste_from_other_programs)");
        QProcess big, smaller;
        const auto own = [&program](QProcess &owner, const QString &mode, const QString &length) {
            owner.start(program, {u"own-clipboard"_s, mode, length});
            return owner.waitForReadyRead(30000) && owner.readLine().trimmed() == "owner";
        };
        PasteBeyondTheMemory(
            above, [&] { return own(big, u"pieces"_s, u"300000000"_s); },
            [&] { return own(smaller, u"whole"_s, u"1000000"_s); }, QString(1000000, u'2'));
        for (QProcess *owner : {&big, &smaller}) {
            owner->kill();
            owner->waitForFinished();
        }
#else
        QSKIP("needs Linux's address-space limit, which AddressSanitizer's reservations leave no "
              "room for");
#endif
    }

    // A paste that the memory left cannot hold (under an address-space limit
    // a little above what the window uses, at several heights) is said in
    // the application's box, the number box as it was; a smaller paste then
    // arrives whole, the window answers and paints, all under the limit.
    // Linux's limit, on the offscreen platform, whose clipboard is the
    // program's own.
    void aPasteBeyondTheMemoryIsSaidAndTheWindowGoesOn_data()
    {
        QTest::addColumn<int>("above");  // MiB above the address space in use
        for (const int above : {20, 80, 250, 550})
            QTest::addRow("%d MiB above", above) << above;
    }
    void aPasteBeyondTheMemoryIsSaidAndTheWindowGoesOn()
    {
#if defined(__linux__) && !defined(FATTORITA_ASAN)
        QFETCH(int, above);
        if (QGuiApplication::platformName() != u"offscreen")
            QSKIP("on the offscreen platform, whose clipboard is the program's own");
        const QString smaller(1'000'000, u'3');
        PasteBeyondTheMemory(
            above,
            [] {
                QApplication::clipboard()->setText(QString(300'000'000, u'7'));  // 600 MB
                return true;
            },
            [&smaller] {
                QApplication::clipboard()->setText(smaller);  // the big one goes
                return true;
            },
            smaller);
        QApplication::clipboard()->clear();
#else
        QSKIP("needs Linux's address-space limit, which AddressSanitizer's reservations leave no "
              "room for");
#endif
    }

    // A paste of 10^8 characters is taken whole and answered; the figures
    // go to the log (the memory in use grows by about two bytes a digit: the
    // box's text, which the run reads where it lies and the hints of
    // "Esegui" and of the result hold among their parts; the clipboard's
    // copy is the test's own).
    void hundredMillionCharacterPasteIsAnswered()
    {
        constexpr qsizetype kLength = 100'000'000;
        QApplication::clipboard()->setText(QString(kLength, u'7'));
        const long long before = PeakMegabytes();
        QElapsedTimer timer;
        timer.start();
        Main().Edit1->setFocus();
        QTest::keyClick(Main().Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Main().Edit1->text().size(), kLength);
        const qint64 pasted = timer.restart();
        QApplication::clipboard()->clear();
        Main().ComboBox1->setEditText(u"7"_s);
        timer.restart();
        // The pointer over "Esegui" makes its hint. (Sent straight to the
        // button: after the clicks of the tests before, Qt Test's own moves
        // do not reach it.)
        QMouseEvent move(QEvent::MouseMove, QPointF(6, 6),
            Main().BitBtn1->mapToGlobal(QPointF(6, 6)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Main().BitBtn1, &move);
        QTest::mouseClick(Main().BitBtn1, Qt::LeftButton);
        QCOMPARE(Main().Label3->text(), u"SI"_s);  // every number written with sevens only is
        const qint64 answered = timer.elapsed();
        const long long peak = PeakMegabytes();  // before the checks below join the hints
        QVERIFY(platform::Hint(*Main().Label3).startsWith(u"7777"_s));
        QVERIFY(platform::Hint(*Main().BitBtn1).startsWith(u"Verifica che 7777"_s));
        qInfo("10^8 digits: pasted in %lld ms, answered in %lld ms, memory at its peak %lld MB "
              "(%lld MB before)",
            pasted, answered, peak, before);
    }

    // What the number box keeps to undo is bounded: pastes of 10^8 digits
    // over each other hold what one of them needs, however many there are
    // (the last one is undone, the ones before it are not kept).
    void pastesOverEachOtherKeepTheMemoryOfOne()
    {
        // Elsewhere the clipboard's own copies of the texts (a Wayland
        // compositor's transfers, for one) count in the process's memory too.
        if (QGuiApplication::platformName() != u"offscreen")
            QSKIP("on the offscreen platform, whose clipboard is the program's own");
        constexpr qsizetype kLength = 100'000'000;
        Main().Edit1->setFocus();
        long long first = 0;
        for (const char16_t digit : {u'7', u'3', u'7', u'3'}) {
            QApplication::clipboard()->setText(QString(kLength, digit));
            QTest::keyClick(Main().Edit1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(Main().Edit1, Qt::Key_V, Qt::ControlModifier);
            QApplication::clipboard()->clear();
            QCOMPARE(Main().Edit1->text(), QString(kLength, digit));
            const long long now = StatusKilobytes("VmRSS") / 1024;
            if (first == 0)
                first = now;
            qInfo("a paste of 10^8 digits over the last: %lld MB in use", now);
            QVERIFY2(now - first <= 100,
                qPrintable(u"%1 MB after the first paste, %2 MB now"_s.arg(first).arg(now)));
        }
        QVERIFY(!Main().Edit1->isUndoAvailable());
        Main().Edit1->clear();
    }

    void numberBoxReadsAsAnEditBox()
    {
        Main().Edit1->setText(u"1001"_s);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(Main().Edit1);
        QAccessibleTextInterface *text = read->textInterface();
        QVERIFY(text && read->editableTextInterface());
        QCOMPARE(text->characterCount(), 4);
        QCOMPARE(text->text(0, 4), u"1001"_s);
        QCOMPARE(read->text(QAccessible::Value), u"1001"_s);
        read->editableTextInterface()->insertText(4, u"7"_s);  // as a screen reader types
        QCOMPARE(Main().Edit1->text(), u"10017"_s);
        QCOMPARE(Main().Label3->text(), u"X"_s);
    }
};

FATTORITA_GUI_TEST_MAIN(LongInputsTest)
#include "long_inputs_test.moc"
