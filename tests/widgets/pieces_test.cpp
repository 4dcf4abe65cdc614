// The pieces under the two text boxes, without a display: the editing of the
// number box (undo grouping, word moves, pastes), its visible slice, and the
// listing's scrolling and layout cache.

#include "tests/widgets/generated_lines.h"
#include "widgets/line_editing.h"
#include "widgets/line_keys.h"
#include "widgets/listing_keys.h"
#include "widgets/listing_layout.h"
#include "widgets/listing_selection.h"
#include "widgets/listing_view.h"
#include "widgets/visible_slice.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <set>

using namespace Qt::StringLiterals;
using widgets::LineEditing;

namespace {

using Steps = std::function<void(LineEditing &)>;
using Span = std::pair<qsizetype, qsizetype>;

// A clipboard of the test's own; "(lost)" stands for a text offered and
// not given.
class HeldClipboard final : public widgets::TextClipboard {
public:
    std::optional<QString> text() const override
    {
        return held == u"(lost)" ? std::nullopt : std::optional<QString>(held);
    }
    void setText(const QString &text) override { held = text; }
    QString held;
};

// A box's text with its caret and anchor: "12|34" has the caret after 2,
// "1[23|4" the anchor before 2 and the caret after 3.
struct Marked {
    QString text;
    // Both index the text with its marks taken out. They are equal when nothing is selected, and
    // the anchor is the larger when the selection was made backwards.
    qsizetype caret, anchor;
};
Marked Read(QString marked)
{
    const qsizetype anchor_mark = marked.indexOf(u'[');
    marked.remove(u'[');
    const qsizetype caret = marked.indexOf(u'|');
    marked.remove(u'|');
    const qsizetype anchor = anchor_mark < 0 ? caret
        : anchor_mark > caret                ? anchor_mark - 1
                                             : anchor_mark;
    return {marked, caret, anchor};
}
LineEditing EditingOf(const QString &marked)
{
    const Marked start = Read(marked);
    LineEditing editing;
    editing.setText(start.text);
    editing.setSelection(start.anchor, start.caret - start.anchor);
    return editing;
}
QString Written(const LineEditing &e)
{
    QString marked = e.text();
    marked.insert(e.cursor(), u'|');
    if (e.hasSelection())
        marked.insert(e.anchor() < e.cursor() ? e.anchor() : e.anchor() + 1, u'[');
    return marked;
}

}  // namespace

// Makes the function type known to Qt's meta-type system, through which test tables store their
// cells. The macro specializes a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Steps)

class PiecesTest : public QObject {
    Q_OBJECT

private slots:
    // The keys of the number box on its editing and a clipboard, no box on
    // screen: what each does (the side-by-side test holds the same keys to
    // Qt's line edit, X11's own Ctrl+K and Ctrl+U with them). Keys bound
    // alike by every platform's scheme.
    void keysActOnTheEditing_data()
    {
        QTest::addColumn<QString>("before");  // marked as Read takes it
        QTest::addColumn<QString>("prior");   // typed at the caret first
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("clip_after");
        const auto row
            = [](const char *name, const char *before, int key, Qt::KeyboardModifiers modifiers,
                  const char *typed, const char *clip, bool taken, const char *after,
                  const char *clip_after, const char *prior = "") {
                  QTest::newRow(name)
                      << QString::fromUtf8(before) << QString::fromUtf8(prior) << key
                      << int(modifiers) << QString::fromUtf8(typed) << QString::fromUtf8(clip)
                      << taken << QString::fromUtf8(after) << QString::fromUtf8(clip_after);
              };
        const auto none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        row("a digit typed in place of the selection", "1[23|4", Qt::Key_5, none, "5", "", true,
            "15|4", "");
        row("Backspace", "123|4", Qt::Key_Backspace, none, "", "", true, "12|4", "");
        row("Delete", "1|234", Qt::Key_Delete, none, "", "", true, "1|34", "");
        row("Ctrl+Backspace takes the word before", "12 34|", Qt::Key_Backspace, ctrl, "", "", true,
            "12 |", "");
        row("Home", "12|34", Qt::Key_Home, none, "", "", true, "|1234", "");
        row("Shift+End selects to the end", "12|34", Qt::Key_End, shift, "", "", true, "12[34|",
            "");
        row("Right with a selection goes to its end", "1|23[4", Qt::Key_Right, none, "", "", true,
            "123|4", "");
        row("Left with a selection goes to its start", "1[23|4", Qt::Key_Left, none, "", "", true,
            "1|234", "");
        row("Right at the end stays", "1234|", Qt::Key_Right, none, "", "", true, "1234|", "");
        row("Ctrl+Right to the next word", "|12 34", Qt::Key_Right, ctrl, "", "", true, "12 |34",
            "");
        row("Ctrl+A", "12|34", Qt::Key_A, ctrl, "", "", true, "[1234|", "");
        row("Ctrl+C copies the selection", "1[23|4", Qt::Key_C, ctrl, "", "old", true, "1[23|4",
            "23");
        row("Ctrl+C without a selection leaves the clipboard", "12|34", Qt::Key_C, ctrl, "", "old",
            true, "12|34", "old");
        row("Ctrl+X cuts", "1[23|4", Qt::Key_X, ctrl, "", "", true, "1|4", "23");
        row("Ctrl+V pastes every line joined", "1|4", Qt::Key_V, ctrl, "", "2\n3", true, "123|4",
            "2\n3");
        row("Ctrl+V of a text that did not arrive leaves the selection", "1[23|4", Qt::Key_V, ctrl,
            "", "(lost)", true, "1[23|4", "(lost)");
        row("Ctrl+Z undoes the typing", "1|", Qt::Key_Z, ctrl, "", "", true, "1|", "", "23");
        row("Enter is the window's", "12|", Qt::Key_Return, none, "", "", false, "12|", "");
        row("Up is the window's", "12|", Qt::Key_Up, none, "", "", false, "12|", "");
        row("Tab is the window's", "12|", Qt::Key_Tab, none, "\t", "", false, "12|", "");
    }
    void keysActOnTheEditing()
    {
        QFETCH(QString, before);
        QFETCH(QString, prior);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(QString, clip);
        QFETCH(bool, taken);
        QFETCH(QString, after);
        QFETCH(QString, clip_after);
        LineEditing editing = EditingOf(before);
        for (const QChar c : prior)
            editing.insert(QString(c));
        HeldClipboard clipboard;
        clipboard.held = clip;
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), typed);
        QCOMPARE(widgets::line_keys::Act(event, editing, clipboard), taken);
        QCOMPARE(Written(editing), after);
        QCOMPARE(clipboard.held, clip_after);
        // What the box acts on it also takes before the window's shortcuts.
        QCOMPARE(widgets::line_keys::Takes(event), taken);
    }

    // An input method's edits, as Qt's line edit takes them (the
    // side-by-side test drives the same events on both).
    void inputMethodEditsTheText_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("commit");
        // The start of the range to replace, counted from the caret: negative is before it. With
        // the caret at 4 in "1234", from -2 and length 2 cover "34", and a commit of "9" leaves
        // "129".
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("length");
        // Tells the start or change of a composition from an event that brings nothing. With no
        // commit and no range, this alone decides whether the selection is removed.
        QTest::addColumn<bool>("preedit_changed");
        QTest::addColumn<QString>("after");
        QTest::newRow("a commit at the caret")
            << u"12|"_s << u"3"_s << qsizetype(0) << qsizetype(0) << false << u"123|"_s;
        QTest::newRow("a commit over the selection")
            << u"1[23|4"_s << u"5"_s << qsizetype(0) << qsizetype(0) << false << u"15|4"_s;
        QTest::newRow("a commit replacing the two characters before the caret")
            << u"1234|"_s << u"9"_s << qsizetype(-2) << qsizetype(2) << false << u"129|"_s;
        QTest::newRow("a range removed without a commit, the caret back by it")
            << u"1234|"_s << QString() << qsizetype(-2) << qsizetype(2) << false << u"12|"_s;
        QTest::newRow("a new pre-edit text removes the selection")
            << u"1[23|4"_s << QString() << qsizetype(0) << qsizetype(0) << true << u"1|4"_s;
        // The counterpart of the row above: the same empty commit and range, but with no change of
        // the pre-edit text the selection must survive.
        QTest::newRow("nothing new changes nothing")
            << u"1[23|4"_s << QString() << qsizetype(0) << qsizetype(0) << false << u"1[23|4"_s;
    }
    void inputMethodEditsTheText()
    {
        QFETCH(QString, before);
        QFETCH(QString, commit);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, length);
        QFETCH(bool, preedit_changed);
        QFETCH(QString, after);
        LineEditing editing = EditingOf(before);
        widgets::line_keys::TakeInput(editing, commit, from, length, preedit_changed);
        QCOMPARE(Written(editing), after);
    }

    // What one undo (or an undo and a redo) brings back, after edits made as
    // a user makes them: Qt's line edit groups them so.
    void undoTakesBackWhatQtsLineEditDoes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<Steps>("edits");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("cursor");
        QTest::addColumn<qsizetype>("anchor");
        const auto type = [](const QString &typed) {
            return [typed](LineEditing &e) {
                for (const QChar c : typed)
                    e.insert(QString(c));
            };
        };
        QTest::newRow("a typed run at once") << u"12"_s << Steps([&](LineEditing &e) {
            e.moveTo(2, false);
            type(u"345"_s)(e);
            e.undo();
        }) << u"12"_s << qsizetype(2) << qsizetype(2);
        QTest::newRow("a run of Backspaces at once, the caret where it started")
            << u"123456"_s << Steps([](LineEditing &e) {
                   e.moveTo(5, false);
                   e.backspace(), e.backspace(), e.backspace();
                   e.undo();
               })
            << u"123456"_s << qsizetype(5) << qsizetype(5);
        QTest::newRow("a run of Deletes at once") << u"123456"_s << Steps([](LineEditing &e) {
            e.moveTo(1, false);
            e.del(), e.del();
            e.undo();
        }) << u"123456"_s << qsizetype(1) << qsizetype(1);
        QTest::newRow("typing, then Backspaces: the Backspaces first")
            << u""_s << Steps([&](LineEditing &e) {
                   type(u"abc"_s)(e);
                   e.backspace(), e.backspace();
                   e.undo();
               })
            << u"abc"_s << qsizetype(3) << qsizetype(3);
        QTest::newRow("typed over a selection: the selection back, selected")
            << u"123456"_s << Steps([&](LineEditing &e) {
                   e.moveTo(0, false);
                   e.moveTo(2, true);
                   type(u"98"_s)(e);
                   e.undo();
               })
            << u"123456"_s << qsizetype(2) << qsizetype(0);
        QTest::newRow("a cut comes back selected") << u"123456"_s << Steps([](LineEditing &e) {
            e.setSelection(1, 3);
            e.insert(QString());  // what a cut does to the text
            e.undo();
        }) << u"123456"_s << qsizetype(4) << qsizetype(1);
        QTest::newRow("Ctrl+Backspace: the word back, selected from its start")
            << u"12 34"_s << Steps([](LineEditing &e) {
                   e.moveTo(e.previousWordStart(5), true);
                   e.del();
                   e.undo();
               })
            << u"12 34"_s << qsizetype(3) << qsizetype(5);
        QTest::newRow("typing after a move is an edit of its own")
            << u""_s << Steps([&](LineEditing &e) {
                   type(u"12"_s)(e);
                   e.moveTo(0, false);
                   type(u"9"_s)(e);
                   e.undo();
               })
            << u"12"_s << qsizetype(0) << qsizetype(0);
        QTest::newRow("a paste is an edit of its own") << u""_s << Steps([&](LineEditing &e) {
            type(u"12"_s)(e);
            e.paste(u"34"_s);
            e.undo();
        }) << u"12"_s << qsizetype(2) << qsizetype(2);
        QTest::newRow("redo gives the edit again") << u"123456"_s << Steps([&](LineEditing &e) {
            e.setSelection(0, 2);
            type(u"98"_s)(e);
            e.undo();
            e.redo();
        }) << u"983456"_s << qsizetype(2) << qsizetype(2);
        QTest::newRow("two undos, two groups") << u""_s << Steps([&](LineEditing &e) {
            type(u"ab"_s)(e);
            e.backspace();
            e.undo();
            e.undo();
        }) << u""_s << qsizetype(0) << qsizetype(0);
    }
    void undoTakesBackWhatQtsLineEditDoes()
    {
        QFETCH(QString, start);
        QFETCH(Steps, edits);
        QFETCH(QString, text);
        QFETCH(qsizetype, cursor);
        QFETCH(qsizetype, anchor);
        LineEditing editing;
        editing.setText(start);
        edits(editing);
        QCOMPARE(editing.text(), text);
        QCOMPARE(editing.cursor(), cursor);
        QCOMPARE(editing.anchor(), anchor);
    }

    // Undo keeps at most its budget of removed text: the oldest edits go
    // first, whole, and an edit that removes more than the budget cannot be
    // undone at all.
    void undoKeepsWithinItsBudget()
    {
        const qsizetype half = LineEditing::kUndoKept / 2 + 1;
        const QString one(half, u'1'), two(half, u'2'), three(half, u'3');
        LineEditing editing;
        for (const QString *text : {&one, &two, &three}) {
            editing.selectAll();
            editing.paste(*text);
        }
        editing.undo();
        QCOMPARE(editing.text(), two);
        QVERIFY(!editing.isUndoAvailable());  // the paste over the first is not kept
        // Its text and the one it replaced are more than the budget: the
        // undone paste is not kept for a redo either.
        QVERIFY(!editing.isRedoAvailable());

        editing.selectAll();
        editing.paste(QString(LineEditing::kUndoKept + 1, u'4'));
        editing.selectAll();
        editing.paste(u"5"_s);
        QVERIFY(!editing.isUndoAvailable());
        QCOMPARE(editing.text(), u"5"_s);
        // The edits after it are kept again.
        editing.insert(u"6"_s);
        editing.undo();
        QCOMPARE(editing.text(), u"5"_s);
    }

    void wordMovesStopWhereQtsLineEditStops_data()
    {
        QTest::addColumn<QString>("text");
        // The last stop is the text's length, as the final move goes to the end: "12 34  56" has
        // words starting at 3 and 7 and is 9 long.
        QTest::addColumn<QList<qsizetype>>("forward");  // the stops of Ctrl+Right from 0
        QTest::newRow("blanks") << u"12 34  56"_s << QList<qsizetype>{3, 7, 9};
        // The euro and degree signs don't end a word, so the first stop is the "z" at 6, behind
        // the blank.
        QTest::newRow("signs of other words") << u"12€34 z°"_s << QList<qsizetype>{6, 8};
        // A separator is a stop of its own: before the point at 4 and behind it at 5.
        QTest::newRow("separators") << u"4567.89"_s << QList<qsizetype>{4, 5, 7};
        // Neighbouring separators count as one: "+-" is passed in a single move from 1 to 3.
        QTest::newRow("a run of separators") << u"1+-2"_s << QList<qsizetype>{1, 3, 4};
    }
    void wordMovesStopWhereQtsLineEditStops()
    {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, forward);
        LineEditing editing;
        editing.setText(text);
        QList<qsizetype> stops;
        // Walks on from the stop just found. Each call must move forward, or the loop would not
        // end.
        for (qsizetype at = 0; at < text.size();)
            stops << (at = editing.nextWordStart(at));
        QCOMPARE(stops, forward);
        // Backwards the same stops but the end, and the start.
        QList<qsizetype> back;
        // Prepending puts the stops in rising order, ready to compare with the forward list.
        for (qsizetype at = text.size(); at > 0;)
            back.prepend(at = editing.previousWordStart(at));
        // For "12 34  56" the forward stops 3, 7, 9 become 0, 3, 7: going back starts from the
        // end, so the end is not a stop, and the walk finishes at 0.
        QList<qsizetype> expected_back = forward;
        expected_back.removeAll(text.size());
        expected_back.prepend(0);
        QCOMPARE(back, expected_back);
    }

    void doubleClickOnABlankSelectsTheWordBefore()
    {
        LineEditing editing;
        editing.setText(u"12  34"_s);
        // Spans run up to but not including their second number. The blank at 2 gives the "12"
        // before it, and 6, behind the last character, still gives the "34" at 4 to 6.
        QCOMPARE(editing.wordAt(2), Span(0, 2));
        QCOMPARE(editing.wordAt(4), Span(4, 6));
        QCOMPARE(editing.wordAt(6), Span(4, 6));
    }

    void pasteKeepsEveryLine_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("text");
        QTest::newRow("line feeds") << u"11\n22\n33"_s << u"1112233"_s;
        QTest::newRow("CR LF") << u"22\r\n33\r\n"_s << u"12233"_s;
        QTest::newRow("a NUL is kept, with what follows")
            << u"2"_s + QChar(0) + u"3"_s << u"12"_s + QChar(0) + u"3"_s;
    }
    void pasteKeepsEveryLine()
    {
        QFETCH(QString, clip);
        QFETCH(QString, text);
        LineEditing editing;
        editing.setText(u"1"_s);
        editing.paste(clip);
        QCOMPARE(editing.text(), text);
        editing.undo();
        QCOMPARE(editing.text(), u"1"_s);
    }

    // Long edits are kept as runs: the changes tell lengths, not copies.
    void changesOfALongTextKeepOnlyTheirLengths()
    {
        LineEditing editing;
        // One character more than the limit up to which a change keeps its text, the smallest
        // length that goes past it.
        const QString long_text(LineEditing::kTextKept + 1, u'7');
        editing.setText(long_text);
        std::vector<LineEditing::Change> changes = editing.takeChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        // An incomplete change doesn't carry the inserted text, so a reader must go by the length,
        // which is still exact.
        QVERIFY(!changes.front().complete);
        QCOMPARE(changes.front().inserted_length, long_text.size());
        editing.insert(u"1"_s);
        // Taking the changes also clears them: only the new insert is reported here, and being
        // short it comes with its text.
        changes = editing.takeChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(changes.front().inserted, u"1"_s);
    }

    // Scrolled to the end, the box shows the last digit at its right edge,
    // as a line edit does; back at the start, the first at its left.
    void sliceKeepsTheCaretAtTheRightEdge()
    {
        widgets::VisibleSlice slice;
        QFont font(u"Liberation Sans"_s);
        font.setPixelSize(11);
        slice.setFont(font);
        slice.setWidth(300);
        const QString digits = QString(100000, u'8');
        slice.follow(digits, digits.size());
        // The caret stands in the last pixel column of the 300, counted from 0. It's rounded
        // because character widths are fractions of a pixel.
        QCOMPARE(qRound(slice.xOf(digits, digits.size())), 299);
        // The layout must hold only the part in view, a small share of the 100000 digits, or long
        // numbers would be slow to show.
        QVERIFY(slice.layout(digits).text().size() < 200);  // only what is on screen
        slice.follow(digits, 0);
        QCOMPARE(slice.first(), qsizetype(0));
        QCOMPARE(slice.xOf(digits, 0), 0.0);
        // A short text stays where it is.
        slice.follow(u"12"_s, 2);
        QCOMPARE(slice.first(), qsizetype(0));
    }

    // Where the listing's layout finds a character and what lies under a
    // point, in a viewport scrolled to a top line, with no box on screen:
    // each character shown is found again at the middle of its rectangle,
    // one scrolled off has none, a wrapped line's later row stands below its
    // first, and below the last line is the end of the text.
    void listingLayoutPlacesAndFindsCharacters_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("later_row");  // below its line's first row
        const QStringList listing{
            u"10^0 = 1 (mod 7)"_s, u"10^1 = 3 (mod 7)"_s, u"10^2 = 2 (mod 7)"_s};
        QTest::newRow("the first character")
            << listing << 300 << qint64(0) << qint64(0) << true << false;
        QTest::newRow("inside a later line")
            << listing << 300 << qint64(0) << qint64(17 + 5) << true << false;
        QTest::newRow("the last character")
            << listing << 300 << qint64(0) << qint64(3 * 17 - 2) << true << false;
        QTest::newRow("scrolled: the first line is above the top")
            << listing << 300 << qint64(1) << qint64(3) << false << false;
        QTest::newRow("scrolled: a line from the top")
            << listing << 300 << qint64(1) << qint64(17 + 2) << true << false;
        QTest::newRow("a wrapped line's later row") << QStringList{QString(60, u'7'), u"1"_s} << 120
                                                    << qint64(0) << qint64(50) << true << true;
        QTest::newRow("the line after a wrapped one")
            << QStringList{QString(60, u'7'), u"1"_s} << 120 << qint64(0) << qint64(61) << true
            << false;
    }
    void listingLayoutPlacesAndFindsCharacters()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, width);
        QFETCH(qint64, top);
        QFETCH(qint64, offset);
        QFETCH(bool, shown);
        QFETCH(bool, later_row);
        const int height = 400;
        widgets::ListingLayout layout;
        layout.setFont(QFont(u"Liberation Mono"_s, 10));
        layout.setWidth(width);
        const qint64 longest = std::max_element(
            lines.cbegin(), lines.cend(), [](const QString &a, const QString &b) {
                return a.size() < b.size();
            })->size();
        QStringList padded;
        for (const QString &line : lines)
            padded << line.leftJustified(longest, u' ');
        layout.setLines(std::make_shared<GeneratedLines>(
            padded.size(), longest, [padded](qint64 n) { return padded[n]; }));
        const QRect rect = layout.characterRect(top, height, offset);
        QCOMPARE(!rect.isEmpty(), shown);
        if (!shown)
            return;
        QVERIFY2(rect.right() < width, qPrintable(u"right edge %1"_s.arg(rect.right())));
        QCOMPARE(layout.offsetAt(top, height, rect.center()), offset);
        const QRect first = layout.characterRect(
            top, height, layout.lines()->offset(layout.lines()->lineAt(offset)));
        QCOMPARE(rect.y() > first.y(), later_row);
        QCOMPARE(layout.offsetAt(top, height, QPoint(5, height - 1)), layout.lines()->length());
    }

    // However far the lines are walked, the layout keeps a few hundred
    // (a whole walk over ten million would otherwise keep them all), and
    // what it handed out stays usable after it has dropped it.
    void listingLayoutKeepsFewLayoutsAcrossTenMillionLines()
    {
        widgets::ListingLayout layout;
        layout.setWidth(185);
        layout.setLines(std::make_shared<GeneratedLines>(10'000'000, 13, [](qint64 n) {
            return u"line %1"_s.arg(static_cast<qlonglong>(n), 8, 10, QChar(u'0'));
        }));
        const std::shared_ptr<QTextLayout> held = layout.layout(0);
        qint64 most = 0;
        for (qint64 n = 0; n < 10'000'000; n += 9973) {
            for (qint64 k = n; k < std::min<qint64>(n + 40, 10'000'000); ++k)
                layout.layout(k);
            most = std::max(most, layout.cachedLayouts());
        }
        QVERIFY2(most <= widgets::ListingLayout::kCachedLayouts, qPrintable(QString::number(most)));
        QCOMPARE(held->text(), u"line 00000000"_s);
        // How far the box scrolls is found from the last lines alone.
        QVERIFY(layout.lastTop(145) > 9'999'980);
    }

    // The listing's keys: what each asks of the box.
    void listingKeysAskTheirActions_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");  // -1: not the listing's
        QTest::addColumn<int>("move");
        QTest::addColumn<bool>("extend");
        using widgets::CaretMove;
        using widgets::ListingKey;
        const auto row
            = [](const char *name, int key, Qt::KeyboardModifiers modifiers, const char *text,
                  int kind, CaretMove move = CaretMove::Left, bool extend = false) {
                  QTest::newRow(name) << key << int(modifiers) << QString::fromUtf8(text) << kind
                                      << int(move) << extend;
              };
        row("Down moves the caret a row", Qt::Key_Down, Qt::NoModifier, "", ListingKey::Caret,
            CaretMove::Down);
        row("Shift+Down selects a row", Qt::Key_Down, Qt::ShiftModifier, "", ListingKey::Caret,
            CaretMove::Down, true);
        row("Ctrl+End to the end", Qt::Key_End, Qt::ControlModifier, "", ListingKey::Caret,
            CaretMove::End);
        row("Page Down moves a page", Qt::Key_PageDown, Qt::NoModifier, "", ListingKey::Caret,
            CaretMove::PageDown);
        row("Space scrolls a page", Qt::Key_Space, Qt::NoModifier, " ", ListingKey::PageDown);
        row("Shift+Space scrolls back", Qt::Key_Space, Qt::ShiftModifier, " ", ListingKey::PageUp);
        row("Ctrl+A selects all", Qt::Key_A, Qt::ControlModifier, "", ListingKey::SelectAll);
        row("Ctrl+C copies", Qt::Key_C, Qt::ControlModifier, "", ListingKey::Copy);
        row("Enter is the listing's own", Qt::Key_Return, Qt::NoModifier, "\r",
            ListingKey::Nothing);
        row("Tab is the window's", Qt::Key_Tab, Qt::NoModifier, "\t", -1);
        row("a letter is the window's", Qt::Key_X, Qt::NoModifier, "x", -1);
    }
    void listingKeysAskTheirActions()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, move);
        QFETCH(bool, extend);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        const std::optional<widgets::ListingKey> asked = widgets::ListingKeyFor(event);
        QCOMPARE(asked.has_value(), kind >= 0);
        if (asked)
            QCOMPARE(*asked,
                (widgets::ListingKey{
                    widgets::ListingKey::Kind(kind), widgets::CaretMove(move), extend}));
    }

    // A drag extends the selection by the unit of the click that began it,
    // and the selection is held to the text.
    void listingSelectionExtendsByItsUnit()
    {
        const QStringList text{u"10^0 = 1"_s, u"10^1 = 3"_s, u"10^2 = 2"_s};
        const auto lines
            = std::make_shared<GeneratedLines>(3, 8, [text](qint64 n) { return text[n]; });
        widgets::ListingSelection selection;
        QVERIFY(selection.set(lines.get(), 2, 500));
        QCOMPARE(std::pair(selection.anchor(), selection.position()),
            std::pair(qint64(2), lines->length()));
        // A word begun on "1" of the first line, dragged into the third.
        const auto [begin, end] = widgets::ListingSelection::WordSpan(*lines, 7);
        QCOMPARE(std::pair(begin, end), std::pair(qint64(7), qint64(8)));
        selection.set(lines.get(), begin, end);
        selection.startUnit(widgets::SelectionUnit::Word, begin, end);
        QCOMPARE(selection.draggedTo(*lines, 19),
            std::pair(qint64(7), qint64(20)));  // to the end of "10" there
        // A line begun on the second, with its break, dragged back into the first.
        const auto [line_begin, line_end] = widgets::ListingSelection::LineWithBreak(*lines, 10);
        QCOMPARE(std::pair(line_begin, line_end), std::pair(qint64(9), qint64(18)));
        selection.set(lines.get(), line_begin, line_end);
        selection.startUnit(widgets::SelectionUnit::Line, line_begin, line_end);
        const auto [anchor, position] = selection.draggedTo(*lines, 3);
        QCOMPARE(std::pair(anchor, position), std::pair(qint64(18), qint64(0)));
        selection.set(lines.get(), anchor, position);
        QCOMPARE(selection.text(*lines), u"10^0 = 1\n10^1 = 3\n"_s);
    }

    // Scrolling to the last of ten million lines and showing it asks for the
    // lines on screen and the first screen's only: no more are laid out.
    void listingScrollsToAFarLineAndShowsIt()
    {
        widgets::ListingView view;
        view.resize(185, 145);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        std::set<qint64> asked;
        // Notes the number of each line asked for, which shows afterwards how much of the text the
        // view has touched.
        view.setLines(std::make_shared<GeneratedLines>(10'000'000, 13, [&asked](qint64 n) {
            asked.insert(n);
            return u"line %1"_s.arg(static_cast<qlonglong>(n), 8, 10, QChar(u'0'));
        }));
        view.ensureLineVisible(9'999'999);
        // Paints at once instead of at the next turn of the event loop, so the lines needed for
        // painting are in the set before it's checked.
        view.repaint();
        QVERIFY(view.firstVisibleLine() > 9'999'980);
        QVERIFY(!view.characterRect(view.lines()->offset(9'999'999)).isEmpty());
        // Rows that fit the height, rounded down, and two to spare for rows partly in view. With a
        // font 16 pixels high that is 145 / 16 + 2 = 11, so only lines below 11 or from 9,999,978
        // on may have been asked for.
        const qint64 screen = 145 / view.fontMetrics().height() + 2;
        for (const qint64 n : asked)
            QVERIFY2(n < screen || n >= 10'000'000 - 2 * screen, qPrintable(QString::number(n)));
        view.ensureLineVisible(5);
        // Coming from below, the view scrolls just far enough, so the wanted line becomes the top
        // one.
        QCOMPARE(view.firstVisibleLine(), qint64(5));
    }
};

// Makes the application object that the fonts and the ListingView need, then runs the slots. The
// moc file is included because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(PiecesTest)
#include "pieces_test.moc"
