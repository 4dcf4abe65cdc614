// Our two text boxes side by side with the toolkit's own, on a real X
// server: the same key and mouse sequences on the number box and on a
// QLineEdit of the same size and font, and on the listing and a read-only
// QPlainTextEdit holding the same lines, compared after every step (text,
// caret, selection, clipboard and X11 selection). The rows where the
// program differs on purpose name their reason.

#include "tests/listing_text.h"
#include "widgets/accessibility.h"
#include "widgets/controls.h"
#include "widgets/listing_view.h"
#include "widgets/number_field.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One user action as plain data, so that Run can play the same list on both boxes of a pair. The
// kind decides which fields count: key for Key, text for Type and InputMethod, at for the clicks
// and the start of a Drag, to for its end, and preedit, from and length for InputMethod alone. The
// others stay at their defaults and Perform does not read them.
struct Step {
    enum Kind {
        Key,
        Type,
        Click,
        ShiftClick,
        DoubleClick,
        TripleClick,
        MiddleClick,
        Drag,
        InputMethod
    } kind;
    QKeyCombination key = {};
    QString text;
    QPoint at, to;
    // An input method's event: text is what it commits, in place of length
    // characters from the caret moved by from; preedit is what it composes.
    QString preedit;
    int from = 0, length = 0;
};
using Steps = QList<Step>;

// K, T, At, Drag and Im fill a Step by position. A field added in the middle of Step has to be
// added at the same place in all five, or the values after it land in the wrong fields.
Step K(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    return {Step::Key, QKeyCombination(modifiers, key), {}, {}, {}, {}, 0, 0};
}
Step T(const QString &text) { return {Step::Type, {}, text, {}, {}, {}, 0, 0}; }
// The default y of 10 falls inside the one-line box, which is 21 pixels high in the rows below;
// the listing's rows pass a y of their own to reach a given line.
Step At(Step::Kind kind, int x, int y = 10) { return {kind, {}, {}, {x, y}, {}, {}, 0, 0}; }
Step Drag(QPoint from, QPoint to) { return {Step::Drag, {}, {}, from, to, {}, 0, 0}; }
// A commit and a composition are told apart by which text is given: Im(u"9"_s) commits a 9 at the
// caret, Im(QString(), u"9"_s) only composes it. A negative from reaches back from the caret: with
// the caret at 5 in 123456, from -2 and length 2 replace the characters at 3 and 4, so that a
// commit of 0 gives 12306.
Step Im(const QString &commit, const QString &preedit = {}, int from = 0, int length = 0)
{
    return {Step::InputMethod, {}, commit, {}, {}, preedit, from, length};
}

// Taken by value, because replace changes the string in place. Line breaks are written out as \n
// so that the failure messages keep one line for each box.
QString Shown(QString text) { return text.replace(u'\n', u"\\n"_s); }

// What a user can tell of a box after a step.
struct Seen {
    QString text;
    qsizetype cursor = 0, anchor = 0;
    // The clipboard and the X11 selection belong to the application and not to a box. A Seen
    // therefore holds the state of its own box only if no other box has acted in between, which is
    // why the tests run the two boxes one after the other.
    QString selected, clipboard, primary;
    // The defaulted comparison takes in every field, so a field added here is compared at once. It
    // has to be added to toString too, or a row could fail with two descriptions that look the
    // same.
    bool operator==(const Seen &) const = default;
    QString toString() const
    {
        // A text of more than 40 characters is cut to its first 20 for the message, which keeps
        // the rows of 300 digits readable. The comparison uses the whole text, so two texts shown
        // alike here may still differ further on. The last three strings go into a single arg
        // call, so that a percent sign in one of them is not taken for a marker.
        return u"text \"%1\", caret %2, anchor %3, selected \"%4\", "
               u"clipboard \"%5\", X11 selection \"%6\""_s
                   .arg(Shown(text.size() > 40 ? text.left(20) + u"…"_s : text))
                   .arg(cursor)
                   .arg(anchor)
                   .arg(Shown(selected), Shown(clipboard), Shown(primary));
    }
};

QString Clipboard(QClipboard::Mode mode) { return QApplication::clipboard()->text(mode); }

// A QLineEdit or our number box: the same questions answer both.
template <class LineBox>
requires requires(const LineBox &box) { box.selectionEnd(); }
Seen SeenIn(const LineBox &box)
{
    // These boxes tell where a selection starts and ends but not which end is the anchor, so it is
    // worked out as the end where the caret is not. In 12345, Home and two Shift+Right leave the
    // caret at 2 with the selection 0 to 2, and the anchor is 0; Shift+Left from the end leaves
    // the caret at 4, the start of 4 to 5, and the anchor is 5. Without a selection the anchor is
    // the caret.
    const qsizetype anchor = !box.hasSelectedText()    ? box.cursorPosition()
        : box.cursorPosition() == box.selectionStart() ? box.selectionEnd()
                                                       : box.selectionStart();
    return {box.text(), box.cursorPosition(), anchor, box.selectedText(),
        Clipboard(QClipboard::Clipboard), Clipboard(QClipboard::Selection)};
}

Seen SeenIn(const QPlainTextEdit &box)
{
    // A QTextCursor gives the line breaks inside a selection as paragraph separators (U+2029).
    // They are turned into \n, or every selection over several lines would seem to differ from the
    // listing's.
    const QTextCursor cursor = box.textCursor();
    return {box.toPlainText(), cursor.position(), cursor.anchor(),
        cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'),
        Clipboard(QClipboard::Clipboard), Clipboard(QClipboard::Selection)};
}

Seen SeenIn(const widgets::ListingView &box)
{
    return {listing::Text(box), box.position(), box.anchor(), box.selectedText(),
        Clipboard(QClipboard::Clipboard), Clipboard(QClipboard::Selection)};
}

// Keys and input method events go to the box itself, mouse events to mouse_target. For a box that
// scrolls its contents this is the viewport, the child widget that takes the mouse; a one-line box
// is its own target. The points of a step are in mouse_target's coordinates.
void Perform(QWidget *box, QWidget *mouse_target, const Step &step)
{
    switch (step.kind) {
    case Step::Key:
        QTest::keyClick(box, step.key.key(), step.key.keyboardModifiers());
        break;
    case Step::Type:
        // Sends a key press and release for each character, so that T(u"234"_s) is three edits.
        // The undo rows need this to show that typing is joined into one undo step.
        QTest::keyClicks(box, step.text);
        break;
    case Step::Click:
        QTest::mouseClick(mouse_target, Qt::LeftButton, {}, step.at);
        break;
    case Step::ShiftClick:
        QTest::mouseClick(mouse_target, Qt::LeftButton, Qt::ShiftModifier, step.at);
        break;
    case Step::DoubleClick:
        QTest::mouseDClick(mouse_target, Qt::LeftButton, {}, step.at);
        break;
    // A third press right after a double click, at the same point, is what makes a triple click.
    // Nothing that waits may come between the two calls, or the click could count as a single one.
    case Step::TripleClick:
        QTest::mouseDClick(mouse_target, Qt::LeftButton, {}, step.at);
        QTest::mouseClick(mouse_target, Qt::LeftButton, {}, step.at);
        break;
    case Step::MiddleClick:
        QTest::mouseClick(mouse_target, Qt::MiddleButton, {}, step.at);
        break;
    case Step::Drag:
        QTest::mousePress(mouse_target, Qt::LeftButton, {}, step.at);
        // Two moves with the button down, by way of the midpoint: a drag from x 10 to x 60 passes
        // 35. The box thus sees the selection grow before the release, as it does under a real
        // mouse.
        QTest::mouseMove(mouse_target, (step.at + step.to) / 2);
        QTest::mouseMove(mouse_target, step.to);
        QTest::mouseRelease(mouse_target, Qt::LeftButton, {}, step.to);
        break;
    case Step::InputMethod: {
        // The event is built by hand and delivered straight to the box, so no input method needs
        // to run. sendEvent returns only once the box has handled it and does not take ownership,
        // so the event can live on the stack.
        QInputMethodEvent event(step.preedit, {});
        event.setCommitString(step.text, step.from, step.length);
        QApplication::sendEvent(box, &event);
        break;
    }
    }
}

// One box in a window of its own, shown, active and focused; the clipboards
// as every row starts them.
template <class Box> std::unique_ptr<QWidget> Host(Box *&box, QSize size, const QFont &font)
{
    // Set anew for each box, since the run before may have left its own copies here. The two texts
    // differ, so a result shows which of the two a paste took. A test that wants another clipboard
    // text has to set it after calling Host.
    QApplication::clipboard()->setText(u"CLIP"_s, QClipboard::Clipboard);
    QApplication::clipboard()->setText(u"PRIMARY"_s, QClipboard::Selection);
    auto host = std::make_unique<QWidget>();
    host->resize(size + QSize(20, 20));
    // The window owns the box. The pointer handed back through the reference is valid only as long
    // as the returned host lives, so the caller has to keep the host until the run is over.
    box = new Box(host.get());
    box->setGeometry(QRect(QPoint(10, 10), size));
    box->setFont(font);
    host->show();
    host->activateWindow();
    if (!QTest::qWaitForWindowActive(host.get()))
        qWarning("the box's window is not active");
    // A line edit selects all its text when focus comes by the Tab key, but not when it comes by
    // the mouse. With this reason every row starts without a selection.
    box->setFocus(Qt::MouseFocusReason);
    return host;
}

// Gives one Seen for each step, in the order of the steps. Compare relies on this when it pairs
// the two runs by index.
template <class Box> QList<Seen> Run(Box *box, QWidget *mouse_target, const Steps &steps)
{
    QList<Seen> seen;
    for (const Step &step : steps) {
        Perform(box, mouse_target, step);
        // The box is drawn between the steps, as it is for a user (a line
        // edit scrolls when it paints).
        QTest::qWait(1);
        seen << SeenIn(*box);
    }
    return seen;
}

// Compares the two runs; a row with a reason must differ, the others not.
void Compare(const QList<Seen> &qt, const QList<Seen> &ours, const QString &difference)
{
    // Only the first difference is kept, because later steps start from a state that already
    // differs. It is also the flag: an empty string means that the runs agree at every step. The
    // loop goes by the length of qt alone, so both runs must come from the same list of steps.
    QString first;
    for (qsizetype i = 0; i < qt.size() && first.isEmpty(); ++i)
        if (!(qt[i] == ours[i]))
            first = u"after step %1:\n  Qt:   %2\n  ours: %3"_s.arg(i + 1).arg(
                qt[i].toString(), ours[i].toString());
    // QVERIFY2 returns from Compare and not from the test that called it. Both tests call Compare
    // last, so that nothing more runs after a failure.
    if (difference.isEmpty())
        QVERIFY2(first.isEmpty(), qPrintable(first));
    else
        QVERIFY2(!first.isEmpty(),
            qPrintable(u"expected to differ (%1), but the boxes agree"_s.arg(difference)));
}

// The size is in pixels and not in points, so the glyphs do not grow with the screen's resolution
// and the fixed click positions of the rows keep landing on the same characters.
QFont Font(const QString &family)
{
    QFont font(family);
    font.setPixelSize(11);
    return font;
}

// Lines held as a list, as the listing is shown them.
std::shared_ptr<const widgets::ListingView::Lines> HeldLines(const QStringList &lines)
{
    // The lines joined by one break each, with offsets counted in that joined text. Each answer is
    // worked out from the list again, so the answers cannot fall out of step with each other; the
    // cost grows with the text, which is fine for a few short lines.
    struct Held final : widgets::ListingView::Lines {
        QStringList lines;
        qint64 count() const override { return lines.size(); }
        QString line(qint64 n) const override { return lines[n]; }
        qint64 length() const override { return lines.join(u'\n').size(); }
        qint64 offset(qint64 line) const override
        {
            return lines.mid(0, line).join(u'\n').size() + (line > 0);
        }
        qint64 lineAt(qint64 offset) const override
        {
            qint64 n = 0;
            while (n + 1 < count() && this->offset(n + 1) <= offset)
                ++n;
            return n;
        }
        QString text(qint64 from, qint64 to) const override
        {
            return lines.join(u'\n').mid(from, to - from);
        }
    };
    auto held = std::make_shared<Held>();
    held->lines = lines;
    return held;
}

}  // namespace

// A column of test data needs a type known to Qt's metatype system, and Steps holds a type of our
// own. The macro specializes a Qt template, so it has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Steps)

enum class Reads { AtBeforeAfter, AtOnly };

// What a screen reader reads of a text at (and before and after) every
// offset, by each boundary: ours as Qt's box answers.
void CompareReadings(QObject *qt, QObject *ours, const QString &text,
    QList<QAccessible::TextBoundaryType> boundaries, Reads reads_asked = Reads::AtBeforeAfter)
{
    // Both boxes are asked through the interface Qt hands to a screen reader and not through their
    // own methods, so the test also covers which interface is made for a box. Qt keeps these
    // interfaces; they are not deleted here.
    QAccessibleTextInterface *qt_text = QAccessible::queryAccessibleInterface(qt)->textInterface();
    QAccessibleTextInterface *our_text
        = QAccessible::queryAccessibleInterface(ours)->textInterface();
    QVERIFY(qt_text && our_text);
    using Read = QString (QAccessibleTextInterface::*)(
        int, QAccessible::TextBoundaryType, int *, int *) const;
    // The order is relied on twice: AtOnly takes just the first entry, and the failure message
    // names the read by the same index (at, before, after).
    const Read reads[] = {&QAccessibleTextInterface::textAtOffset,
        &QAccessibleTextInterface::textBeforeOffset, &QAccessibleTextInterface::textAfterOffset};
    for (const QAccessible::TextBoundaryType boundary : boundaries) {
        for (int how = 0; how < (reads_asked == Reads::AtOnly ? 1 : 3); ++how) {
            // Stops at the last character. The position after it is not asked about, and an empty
            // text would compare nothing.
            for (int offset = 0; offset < text.size(); ++offset) {
                int qt_start = 0, qt_end = 0, start = 0, end = 0;
                const QString expected
                    = (qt_text->*reads[how])(offset, boundary, &qt_start, &qt_end);
                const QString got = (our_text->*reads[how])(offset, boundary, &start, &end);
                // Before the first word Qt answers the range [-1, 0), which is
                // none: ours says none as [-1, -1).
                if (qt_start == -1 && qt_end == 0)
                    qt_end = -1;
                // The range has to agree as well as the text, since the same word can stand at
                // several places. arg fills the lowest marker left, wherever it stands in the
                // sentence, so %9, though written first, takes the last value.
                QVERIFY2(got == expected && start == qt_start && end == qt_end,
                    qPrintable(
                        u"read %9 at %1 (boundary %2): Qt \"%3\" [%4, %5), ours \"%6\" [%7, %8)"_s
                            .arg(offset)
                            .arg(int(boundary))
                            .arg(Shown(expected))
                            .arg(qt_start)
                            .arg(qt_end)
                            .arg(Shown(got))
                            .arg(start)
                            .arg(end)
                            .arg(QList{u"at"_s, u"before"_s, u"after"_s}[how])));
            }
        }
    }
}

// QtTest runs each private slot as a test. A slot whose name ends in _data fills the table for the
// slot of the same name without it, which then runs once for each row; the names and types given
// to QFETCH have to match those given to addColumn. Compare and CompareReadings do the checking,
// on boxes made anew for each row.
class DifferentialTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here keeps all the other tests from running. Without an X11 selection the rows
        // about it would have nothing to compare.
        QVERIFY2(QApplication::clipboard()->supportsSelection(), "needs an X server");
        // Has to come before the first query for an interface: Qt keeps the interface it once made
        // for a widget.
        widgets::InstallAccessibility();
    }

    // What a screen reader gets of the words and characters of a text.
    // The characters and words of one line, as a QLineEdit reads them: the
    // number box's text, a line of the listing, and the divisor box's field
    // (read by a class of ours, to keep the selection made on entering it from
    // the screen reader). (No text that starts with a blank: Qt 6.4's line
    // edit never answers the word at an offset of one.)
    void readsALineAsALineEdit_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // Each text is read in each of the three boxes, which gives twelve rows. The box's name
        // goes into the row as data, and the test picks the widget by it.
        for (const char *box : {"number box", "listing", "divisor field"}) {
            QTest::addRow("%s: a number with a decimal point", box) << box << u"4567.89"_s;
            QTest::addRow("%s: signs inside words", box) << box << u"12€34 z° 5"_s;
            QTest::addRow("%s: blanks and separators", box) << box << u"12  34+56 "_s;
            QTest::addRow("%s: signs between blanks", box) << box << u"10^0 = 1 (mod 7)"_s;
        }
    }
    void readsALineAsALineEdit()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QLineEdit qt;
        qt.setText(text);
        widgets::NumberField number;
        number.setText(text);
        widgets::ListingView lines;
        lines.setLines(HeldLines({text}));
        QComboBox divisor;
        // A combo box has a line edit only once it is editable, so this comes before the field is
        // set up, filled or read.
        divisor.setEditable(true);
        widgets::MakeFreeTextCombo(divisor);
        divisor.setEditText(text);
        QWidget *ours = box == u"listing" ? static_cast<QWidget *>(&lines)
            : box == u"number box"        ? static_cast<QWidget *>(&number)
                                          : divisor.lineEdit();
        CompareReadings(&qt, ours, text, {QAccessible::CharBoundary, QAccessible::WordBoundary});
    }

    // Where a screen reader finds each character of the divisor's field
    // (placed by its caret, the one position a QLineEdit tells): as Qt's own
    // reading places it, from the first character on, with the caret anywhere
    // (to a pixel: each rounds in its own place).
    void divisorFieldPlacesCharactersAsALineEdit()
    {
        const QString text = u"2147483647 x"_s;
        QLineEdit qt;
        QComboBox divisor;
        divisor.setEditable(true);
        divisor.setEditText(text);
        qt.setText(text);
        for (QWidget *box : {static_cast<QWidget *>(&qt), static_cast<QWidget *>(&divisor)}) {
            box->resize(300, 30);
            box->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&divisor));
        QAccessibleTextInterface *qt_text
            = QAccessible::queryAccessibleInterface(&qt)->textInterface();
        QAccessibleTextInterface *our_text
            = QAccessible::queryAccessibleInterface(divisor.lineEdit())->textInterface();
        // The caret at the start, inside the number and at the end, 12 here. Our field works out
        // positions from its caret, so a mistake there could show at one caret and not at another.
        for (const int caret : {0, 4, int(text.size())}) {
            qt.setCursorPosition(caret);
            divisor.lineEdit()->setCursorPosition(caret);
            // The two boxes stand in different windows, and a combo box's field begins at another
            // place than a plain line edit. Each x is therefore measured from its own box's first
            // character, asked again for each caret, and only these distances are compared.
            const QRect qt_first = qt_text->characterRect(0),
                        our_first = our_text->characterRect(0);
            for (int offset = 0; offset < text.size(); ++offset) {
                const QRect expected = qt_text->characterRect(offset),
                            got = our_text->characterRect(offset);
                QVERIFY2(std::abs((got.x() - our_first.x()) - (expected.x() - qt_first.x())) <= 1
                        && got.width() == expected.width(),
                    qPrintable(
                        u"caret %1, offset %2: Qt x %3 width %4, ours x %5 width %6"_s.arg(caret)
                            .arg(offset)
                            .arg(expected.x() - qt_first.x())
                            .arg(expected.width())
                            .arg(got.x() - our_first.x())
                            .arg(got.width())));
            }
        }
    }

    // The character and the line at every offset, as a read-only
    // QPlainTextEdit reads them. (Qt 6.4's box answers the same line before
    // and after an offset, and its words as no other box of Qt's: the
    // listing's words are read as a QLineEdit reads them, above.)
    void listingReadsAsAReadOnlyTextBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("listing lines") << u"10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)"_s;
        // Offset 6 is both the start of the empty line and its break, so the line read there has
        // no characters of its own.
        QTest::newRow("an empty line") << u"12 34\n\n56"_s;
        QTest::newRow("blanks at the ends of lines") << u"12 \n 34  \n5"_s;
    }
    void listingReadsAsAReadOnlyTextBox()
    {
        QFETCH(QString, text);
        const QSize size(185, 145);
        const QFont font = Font(u"Liberation Mono"_s);
        QPlainTextEdit *qt = nullptr;
        const auto qt_host = Host(qt, size, font);
        qt->setReadOnly(true);
        qt->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        qt->setPlainText(text);
        widgets::ListingView *ours = nullptr;
        const auto our_host = Host(ours, size, font);
        ours->setLines(HeldLines(text.split(u'\n')));
        CompareReadings(
            qt, ours, text, {QAccessible::CharBoundary, QAccessible::LineBoundary}, Reads::AtOnly);
    }

    // A screen reader reads a line up to the end of the attribute run around
    // the caret: every run must hold the character asked about, as Qt's text
    // document boxes answer. (Qt 6.4's QLineEdit answers an empty run at every
    // offset, and Orca cuts what it reads of one.)
    void attributeRunsCoverTheirOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a number") << u"1001"_s;
        QTest::newRow("a number with a letter") << u"12a3"_s;
        QTest::newRow("listing lines") << u"10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)"_s;
        // With no characters the loop over offsets does nothing; the row checks that each box
        // gives a character count of 0. Splitting an empty string still gives one empty line, so
        // the listing has a line to hold.
        QTest::newRow("empty") << QString();
    }
    void attributeRunsCoverTheirOffset()
    {
        QFETCH(QString, text);
        QPlainTextEdit qt;
        qt.setReadOnly(true);
        qt.setPlainText(text);
        widgets::NumberField number;
        // A one-line box gets a blank for each break. One character takes the place of one, so
        // every offset means the same place in all four boxes and one character count fits them
        // all.
        number.setText(QString(text).replace(u'\n', u' '));
        widgets::ListingView listing;
        listing.setLines(HeldLines(text.split(u'\n')));
        QComboBox divisor;
        divisor.setEditable(true);
        divisor.setEditText(QString(text).replace(u'\n', u' '));
        const std::pair<const char *, QWidget *> boxes[]
            = {{"QPlainTextEdit", &qt}, {"NumberField", &number}, {"ListingView", &listing},
                {"the divisor field", divisor.lineEdit()}};
        for (const auto &[name, box] : boxes) {
            QAccessibleTextInterface *read
                = QAccessible::queryAccessibleInterface(box)->textInterface();
            QCOMPARE(read->characterCount(), text.size());
            for (int offset = 0; offset < text.size(); ++offset) {
                int start = -1, end = -1;
                const QString attributes = read->attributes(offset, &start, &end);
                QVERIFY2(start <= offset && offset < end,
                    qPrintable(u"%1 at %2 of \"%3\": [%4, %5)"_s.arg(name)
                                   .arg(offset)
                                   .arg(text)
                                   .arg(start)
                                   .arg(end)));
                // Qt's box describes its own text format here, which is not compared. Our boxes
                // must cover the offset with a run but name no attributes.
                if (box != &qt)
                    QCOMPARE(attributes, QString());
            }
        }
    }

    void numberBoxAnswersAsALineEdit_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("difference");
        // A row without a difference must agree at every step. The default clipboard text is the
        // one Host sets.
        const auto row
            = [&](const char *name, const QString &start, const Steps &steps,
                  const QString &clip = u"CLIP"_s, const QString &difference = QString()) {
                  QTest::newRow(name) << start << steps << clip << difference;
              };
        row("Shift+End offers the X11 selection", u"12345"_s,
            {K(Qt::Key_Home), K(Qt::Key_End, Qt::ShiftModifier)});
        row("Shift+Ctrl+Left offers it", u"12 34"_s,
            {K(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier)});
        row("Ctrl+A offers it", u"12 34"_s, {K(Qt::Key_A, Qt::ControlModifier)});
        // The selection is 0 to 2 with the caret at 2. Right only drops the selection and leaves
        // the caret at 2; it does not go on to 3.
        row("Right with a selection goes to its end", u"12345"_s,
            {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ShiftModifier),
                K(Qt::Key_Right, Qt::ShiftModifier), K(Qt::Key_Right)});
        row("Ctrl+K cuts to the end", u"123456"_s,
            {K(Qt::Key_Home), K(Qt::Key_Right), K(Qt::Key_K, Qt::ControlModifier)});
        row("Ctrl+U cuts the whole line", u"123456"_s,
            {K(Qt::Key_Left), K(Qt::Key_U, Qt::ControlModifier)});
        row("typing undoes at once", u"1"_s, {T(u"234"_s), K(Qt::Key_Z, Qt::ControlModifier)});
        // The caret starts at 5, and three Backspaces leave 126 with the caret at 2. A single undo
        // has to bring back 123456 with the caret at 5.
        row("Backspaces undo at once, the caret where they started", u"123456"_s,
            {K(Qt::Key_Left), K(Qt::Key_Backspace), K(Qt::Key_Backspace), K(Qt::Key_Backspace),
                K(Qt::Key_Z, Qt::ControlModifier)});
        row("Deletes undo at once", u"123456"_s,
            {K(Qt::Key_Home), K(Qt::Key_Delete), K(Qt::Key_Delete),
                K(Qt::Key_Z, Qt::ControlModifier)});
        row("typing over a selection undoes in one, selected again", u"123456"_s,
            {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ShiftModifier),
                K(Qt::Key_Right, Qt::ShiftModifier), T(u"98"_s),
                K(Qt::Key_Z, Qt::ControlModifier)});
        row("Ctrl+Backspace comes back selected", u"12 34"_s,
            {K(Qt::Key_Backspace, Qt::ControlModifier), K(Qt::Key_Z, Qt::ControlModifier)});
        row("Ctrl+Delete comes back selected", u"12 34"_s,
            {K(Qt::Key_Home), K(Qt::Key_Delete, Qt::ControlModifier),
                K(Qt::Key_Z, Qt::ControlModifier)});
        row("a cut comes back selected, and goes again with redo", u"123456"_s,
            {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ShiftModifier),
                K(Qt::Key_Right, Qt::ShiftModifier), K(Qt::Key_X, Qt::ControlModifier),
                K(Qt::Key_Z, Qt::ControlModifier),
                K(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)});
        row("a paste comes back in one", u"12"_s,
            {K(Qt::Key_V, Qt::ControlModifier), K(Qt::Key_Z, Qt::ControlModifier)});
        row("Ctrl+Right stops at blanks and separators, not at other signs", u"12€34 z° 4567.89"_s,
            {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ControlModifier),
                K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right, Qt::ControlModifier),
                K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right, Qt::ControlModifier)});
        row("Ctrl+Left likewise", u"12€34 z° 4567.89"_s,
            {K(Qt::Key_Left, Qt::ControlModifier), K(Qt::Key_Left, Qt::ControlModifier),
                K(Qt::Key_Left, Qt::ControlModifier), K(Qt::Key_Left, Qt::ControlModifier)});
        row("keys the box does not take change nothing", u"123"_s,
            {K(Qt::Key_Home, Qt::ControlModifier), K(Qt::Key_Left, Qt::AltModifier), K(Qt::Key_Up),
                K(Qt::Key_Escape)});
        row("a click, then Shift+click", u"123456789"_s,
            {At(Step::Click, 15), At(Step::ShiftClick, 40)});
        row("a double click on a blank selects the word before it", u"12      34"_s,
            {At(Step::DoubleClick, 22)});
        row("a double click on a word", u"12 345 6"_s, {At(Step::DoubleClick, 25)});
        row("a triple click selects everything", u"12 345 6"_s, {At(Step::TripleClick, 25)});
        row("a drag selects, and offers its selection", u"123456789"_s, {Drag({8, 10}, {45, 10})});
        row("a middle click pastes the X11 selection where it is", u"123456"_s,
            {At(Step::MiddleClick, 20)});
        row("a click in a long number scrolled to its end", QString(300, u'7'),
            {K(Qt::Key_End), At(Step::Click, 150), At(Step::Click, 300)});
        row("a click in a long number at its start", QString(300, u'7'),
            {K(Qt::Key_Home), At(Step::Click, 150)});
        // Where a click lands tells how far the box is scrolled.
        row("Backspace at the end of a long number keeps its end at the right edge",
            QString(150, u'7') + QString(150, u'8'),
            {K(Qt::Key_End), K(Qt::Key_Backspace), At(Step::Click, 150), K(Qt::Key_End),
                K(Qt::Key_Backspace), K(Qt::Key_Backspace), At(Step::Click, 300)});
        row("typing at the end of a long number", QString(300, u'7'),
            {K(Qt::Key_End), T(u"12"_s), At(Step::Click, 250)});
        // An input method composes, then commits; over a selection both
        // take its place, and a replacement range counts from the caret.
        row("an input method's commit at the caret", u"1234"_s, {K(Qt::Key_Left), Im(u"9"_s)});
        row("an input method composing over a selection removes it", u"123456"_s,
            {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ShiftModifier),
                K(Qt::Key_Right, Qt::ShiftModifier), Im(QString(), u"9"_s), Im(u"9"_s)});
        row("an input method's commit over a selection", u"123456"_s,
            {K(Qt::Key_End), K(Qt::Key_Left, Qt::ShiftModifier), Im(u"78"_s),
                K(Qt::Key_Z, Qt::ControlModifier)});
        row("an input method replaces the characters before the caret", u"123456"_s,
            {K(Qt::Key_Left), Im(u"0"_s, {}, -2, 2)});
        // The range counts from the caret once the selection is gone. 23 is selected and removed,
        // which leaves 1456 with the caret at 1; from 1 and length 1 then take the 5, and the
        // commit gives 1406.
        row("an input method's replacement with a selection", u"123456"_s,
            {K(Qt::Key_Home), K(Qt::Key_Right), K(Qt::Key_Right, Qt::ShiftModifier),
                K(Qt::Key_Right, Qt::ShiftModifier), Im(u"0"_s, {}, 1, 1)});
        row("an input method's commit moved from the caret", u"1234"_s,
            {K(Qt::Key_Home), Im(u"9"_s, {}, 2, 0)});
        // The caret is at 6, so from -3 and length 2 remove the 4 and the 5 and leave 1236. A
        // range is carried out even when nothing is committed.
        row("an input method's replacement without a commit", u"123456"_s,
            {K(Qt::Key_End), Im(QString(), {}, -3, 2)});
        row("pasting several lines keeps them all", u"1"_s, {K(Qt::Key_V, Qt::ControlModifier)},
            u"11\n22\n33"_s,
            u"a number printed over several lines arrives whole: the line breaks are dropped "
            u"(Qt keeps them)"_s);
        // A NUL, as every other character that is no digit, arrives with the
        // rest; the run refuses it.
        row("a paste with a NUL arrives whole", u"7"_s, {K(Qt::Key_V, Qt::ControlModifier)},
            u"10"_s + QChar(0) + u" 01"_s);
    }
    void numberBoxAnswersAsALineEdit()
    {
        QFETCH(QString, start);
        QFETCH(Steps, steps);
        QFETCH(QString, clip);
        QFETCH(QString, difference);
        const QSize size(313, 21);
        const QFont font = Font(u"Liberation Sans"_s);
        QList<Seen> qt, ours;
        {
            // Each box has a block of its own, so the first window is gone before the second one
            // asks for focus and sets the clipboards.
            QLineEdit *box = nullptr;
            const auto host = Host(box, size, font);
            // Setting the text leaves the caret at its end, which is where a row starts if its
            // first step is not Home or a click.
            box->setText(start);
            QApplication::clipboard()->setText(clip);
            qt = Run(box, box, steps);
        }
        {
            widgets::NumberField *box = nullptr;
            const auto host = Host(box, size, font);
            box->setText(start);
            QApplication::clipboard()->setText(clip);
            ours = Run(box, box, steps);
        }
        Compare(qt, ours, difference);
    }

    void listingAnswersAsAReadOnlyTextBox_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("difference");
        const int line = QFontMetrics(Font(u"Liberation Mono"_s)).lineSpacing();
        // The middle of row n in the viewport, from the line spacing of the font the boxes get.
        // With a spacing of 13, y(1) is 4 + 13 + 6 = 23. The listing has rows 0 to 5, so y(8) lies
        // below the text.
        const auto y = [line](int n) { return 4 + n * line + line / 2; };
        const auto row = [](const char *name, const Steps &steps, int width = 185,
                             const QString &difference = QString()) {
            QTest::newRow(name) << steps << width << difference;
        };
        row("Ctrl+A offers the X11 selection", {K(Qt::Key_A, Qt::ControlModifier)});
        row("Ctrl+C copies the selection",
            {K(Qt::Key_A, Qt::ControlModifier), K(Qt::Key_C, Qt::ControlModifier)});
        row("a click, then Shift+click",
            {At(Step::Click, 30, y(1)), At(Step::ShiftClick, 60, y(3))});
        row("a double click selects a word", {At(Step::DoubleClick, 80, y(1))});
        row("a triple click selects the line with its break", {At(Step::TripleClick, 30, y(1))});
        row("a click below the last line puts the caret at the end", {At(Step::Click, 30, y(8))});
        row("a drag selects, and offers its selection", {Drag({10, y(0)}, {60, y(2)})});
        // The caret, as a read-only box that is selectable by keyboard moves it.
        row("Down and Up move the caret a line, at its column",
            {At(Step::Click, 30, y(1)), K(Qt::Key_Down), K(Qt::Key_Down), K(Qt::Key_Up)});
        // Both boxes start with the caret at offset 0, so the first Up is already on the first
        // line and no click is needed.
        row("Up on the first line and Down on the last stay",
            {K(Qt::Key_Up), K(Qt::Key_End, Qt::ControlModifier), K(Qt::Key_Down)});
        // The first line has 16 characters: End goes to 16, Right over the break to 17, and the
        // two Lefts back to 16 and 15.
        row("Right and Left across a line break",
            {K(Qt::Key_End), K(Qt::Key_Right), K(Qt::Key_Left), K(Qt::Key_Left)});
        row("Home and End within a line",
            {At(Step::Click, 60, y(2)), K(Qt::Key_Home), K(Qt::Key_End)});
        row("Ctrl+End and Ctrl+Home",
            {K(Qt::Key_End, Qt::ControlModifier), K(Qt::Key_Home, Qt::ControlModifier)});
        row("Ctrl+Right and Ctrl+Left by words",
            {K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right, Qt::ControlModifier),
                K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right, Qt::ControlModifier),
                K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right, Qt::ControlModifier),
                K(Qt::Key_Left, Qt::ControlModifier), K(Qt::Key_Left, Qt::ControlModifier)});
        row("Shift with the arrows selects, the anchor stays",
            {At(Step::Click, 30, y(1)), K(Qt::Key_Down, Qt::ShiftModifier),
                K(Qt::Key_End, Qt::ShiftModifier), K(Qt::Key_Left, Qt::ShiftModifier),
                K(Qt::Key_Up, Qt::ShiftModifier), K(Qt::Key_Up, Qt::ShiftModifier)});
        row("Left and Right end a selection at its ends",
            {At(Step::Click, 30, y(1)), K(Qt::Key_Right, Qt::ShiftModifier),
                K(Qt::Key_Right, Qt::ShiftModifier), K(Qt::Key_Left),
                K(Qt::Key_Right, Qt::ShiftModifier), K(Qt::Key_Right)});
        row("Ctrl+Shift+End selects to the end",
            {At(Step::Click, 30, y(4)), K(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier)});
        row("Page Down and Page Up",
            {K(Qt::Key_PageDown), K(Qt::Key_PageUp), K(Qt::Key_PageDown, Qt::ShiftModifier)});
        // At a width of 70 in place of 185 the lines no longer fit and wrap, so a row on the
        // screen is no longer a whole line of the text.
        row("wrapped lines: Down goes a row at a time",
            {K(Qt::Key_Right), K(Qt::Key_Down), K(Qt::Key_Down), K(Qt::Key_Down), K(Qt::Key_Up)},
            70);
        row("wrapped lines: End stops before the blank of a row, Home at its start",
            {K(Qt::Key_End), K(Qt::Key_Home), K(Qt::Key_Down), K(Qt::Key_End), K(Qt::Key_Right)},
            70);
    }
    void listingAnswersAsAReadOnlyTextBox()
    {
        QFETCH(Steps, steps);
        QFETCH(int, width);
        QFETCH(QString, difference);
        const QSize size(width, 145);
        const QFont font = Font(u"Liberation Mono"_s);
        QStringList lines;
        // The true remainders, each ten times the one before modulo 7: after 6 comes 60 - 56 = 4.
        // The lines have equal lengths, so a column exists in every one of them.
        for (int n = 0; n < 6; ++n)
            lines << u"10^%1 = %2 (mod 7)"_s.arg(n).arg(QList{1, 3, 2, 6, 4, 5}[n]);
        QList<Seen> qt, ours;
        {
            QPlainTextEdit *box = nullptr;
            const auto host = Host(box, size, font);
            box->setReadOnly(true);
            // setReadOnly sets the interaction flags itself and leaves out the keyboard, so this
            // has to come after it. Without the keyboard flag Qt's box would not move a caret, and
            // the key rows would have nothing to compare with.
            box->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
            box->setPlainText(lines.join(u'\n'));
            qt = Run(box, box->viewport(), steps);
        }
        {
            widgets::ListingView *box = nullptr;
            const auto host = Host(box, size, font);
            box->setLines(HeldLines(lines));
            ours = Run(box, box->viewport(), steps);
        }
        Compare(qt, ours, difference);
    }
};

// Makes the QApplication that widgets and the clipboard need, then runs the slots. The class is
// declared in a .cpp file, so its moc code has to be included here, after the class.
QTEST_MAIN(DifferentialTest)
#include "differential_test.moc"
