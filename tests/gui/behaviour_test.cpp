// The main window's behaviour around the evaluation: an input change throws
// the shown result away, the clear command resets the window, the live hint
// of "Esegui", and the exit command with its question.

#include "tests/gui/support.h"
#include "tests/listing_text.h"

#include "platform/hints.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProcess>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

using support::Main;

using support::Evaluate;
using support::ShownHint;

// The result indicator and the inputs, as the user sees them.
struct Looks {
    // Texts as the controls hold them; the two hints are the stored hint texts, read without a
    // hint window being shown.
    QString number, divisor, verdict, hint, group_hint, listing;
    bool verdict_enabled = false;
    // The form's own focus child, which Qt remembers even while another window, such as a question
    // box, is the active one.
    QWidget *focus = nullptr;
};

// Fills Looks by position, so the order of the values here must follow the order of its members.
// Two of these taken around a command show what it changed.
Looks Now()
{
    return {Main().Edit1->text(), Main().ComboBox1->currentText(), Main().Label3->text(),
        platform::Hint(*Main().Label3), platform::Hint(*Main().GroupBox1),
        listing::Text(*Main().Memo1), Main().Label3->isEnabled(), Form1->focusWidget()};
}

// A failed QCOMPARE or QVERIFY returns from this helper only. The test is then marked as failed,
// but the calling function carries on with its next line.
void ExpectNotEvaluated()
{
    QCOMPARE(Main().Label3->text(), QStringLiteral("X"));
    QVERIFY(!Main().Label3->isEnabled());
    QCOMPARE(platform::Hint(*Main().Label3), kNotEvaluated);
    QCOMPARE(platform::Hint(*Main().GroupBox1), kNotEvaluated);
    QCOMPARE(listing::Text(*Main().Memo1), QString());
}

// Adds to the greyed result what only a full reset gives: an empty number, the divisor 2 and the
// focus back in the number field.
void ExpectStartUpLook()
{
    ExpectNotEvaluated();
    QCOMPARE(Main().Edit1->text(), QString());
    QCOMPARE(Main().ComboBox1->currentText(), QStringLiteral("2"));
    QCOMPARE(Form1->focusWidget(), Main().Edit1);
}

// The pointer moving over "Esegui", then resting there.
QString HintOfEsegui()
{
    // Two different positions make the second call a real movement inside the button, which is
    // what renews the live hint or switches it off. The hint is then asked for at the point where
    // the pointer came to rest.
    QTest::mouseMove(Main().BitBtn1, QPoint(10, 10));
    QTest::mouseMove(Main().BitBtn1, QPoint(12, 11));
    return ShownHint(Main().BitBtn1, QPoint(12, 11));
}

// The three sources of a command: its button, its menu-bar item, its pop-up item.
enum class Source { Button, MenuBar, PopupMenu };

// Gives one command by the chosen route. The button serves only the first route and the bar menu
// with its key only the second; the item key serves both menus, so an item needs the same access
// key in the menu bar and in the pop-up menu.
void Give(
    Source source, QAbstractButton *button, QMenu *bar_menu, Qt::Key bar_menu_key, Qt::Key item_key)
{
    switch (source) {
    case Source::Button:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case Source::MenuBar:
        QTest::keyClick(Form1, bar_menu_key, Qt::AltModifier);
        // The item key goes out only once the menu is the active pop-up, since before that it
        // would not reach the menu. If the menu does not open in time, nothing is sent and nothing
        // fails here; the caller's own checks have to notice it.
        if (QTest::qWaitFor([bar_menu] { return QApplication::activePopupWidget() == bar_menu; }))
            QTest::keyClick(bar_menu, item_key);
        break;
    case Source::PopupMenu: {
        QWidget *at = Main().Memo1->viewport();
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, QPoint(4, 4), at->mapToGlobal(QPoint(4, 4)));
        // sendEvent delivers before it returns and takes no ownership, so the event can live on
        // the stack. The handler must open the menu without blocking, because the item key is sent
        // only after this call comes back.
        QApplication::sendEvent(at, &event);
        if (QTest::qWaitFor([] { return QApplication::activePopupWidget() == Main().PopupMenu1; }))
            QTest::keyClick(Main().PopupMenu1, item_key);
        break;
    }
    }
}

// As key presses this is Alt+F, then R, in the menu bar, and R alone in the pop-up menu.
void GiveRefresh(Source source)
{
    Give(source, Main().BitBtn2, Main().File1, Qt::Key_F, Qt::Key_R);
}
void GiveExit(Source source)
{
    Give(source, Main().SpeedButton1, Main().File1, Qt::Key_F, Qt::Key_U);
}

}  // namespace

// Lets Source be a column of the test tables. The macro has to stand outside the namespace that
// holds the type.
Q_DECLARE_METATYPE(Source)

class BehaviourTest : public support::WindowTest {
    Q_OBJECT

private slots:
    void typingAfterAVerdictGreysItAtOnce()
    {
        // 1001 is 7 * 143, so the verdict to be thrown away is SI.
        Evaluate(QStringLiteral("1001"), QStringLiteral("7"));
        QCOMPARE(Main().Label3->text(), QStringLiteral("SI"));
        Main().Edit1->setFocus();
        // With the cursor at the end the digit is appended, giving 10011, and Backspace takes away
        // just that digit.
        Main().Edit1->setCursorPosition(Main().Edit1->text().size());
        QTest::keyClick(Main().Edit1, Qt::Key_1);
        ExpectNotEvaluated();
        QCOMPARE(ShownHint(Main().Label3), kNotEvaluated);

        QTest::keyClick(
            Main().Edit1, Qt::Key_Backspace);  // back to 1001: the verdict does not come back
        QCOMPARE(Main().Edit1->text(), QStringLiteral("1001"));
        ExpectNotEvaluated();
    }

    void pickingFromTheListAfterAVerdictResets()
    {
        Evaluate(QStringLiteral("1001"), QStringLiteral("7"));
        // Typing the 7 set the text but chose no list entry, so Down starts above the list and
        // picks its first entry, 2, rather than the one after 7.
        QTest::keyClick(Main().ComboBox1, Qt::Key_Down);  // closed list, arrow key
        QCOMPARE(Main().ComboBox1->currentText(), QStringLiteral("2"));
        ExpectNotEvaluated();

        Evaluate(QStringLiteral("1001"), QStringLiteral("7"));
        Main().ComboBox1->showPopup();  // open list, mouse
        QAbstractItemView *list = Main().ComboBox1->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // Rows count from 0: row 0 is 2, row 1 is 3 and row 4 is 11.
        const QModelIndex eleven = list->model()->index(4, 0);
        // The row is brought into view first, as its rectangle is used for the click and a row
        // scrolled out of the viewport could not be hit.
        list->scrollTo(eleven);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(eleven).center());
        QTRY_COMPARE(Main().ComboBox1->currentText(), QStringLiteral("11"));
        ExpectNotEvaluated();
    }

    // The rows without a run check that the command also works on a window with nothing to clear
    // but the divisor that the test picks.
    void clearCommandGivesTheStartUpLook_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<bool>("evaluated_first");
        QTest::newRow("button, from start-up") << Source::Button << false;
        QTest::newRow("button, after a verdict") << Source::Button << true;
        QTest::newRow("menu bar, after a verdict") << Source::MenuBar << true;
        QTest::newRow("pop-up menu, after a verdict") << Source::PopupMenu << true;
        QTest::newRow("pop-up menu, from start-up") << Source::PopupMenu << false;
    }
    void clearCommandGivesTheStartUpLook()
    {
        QFETCH(Source, source);
        QFETCH(bool, evaluated_first);
        if (evaluated_first) {
            // Modulo 7 the powers of ten run 1, 3, 2, 6, 4, 5 and then 1 again. That period of 6
            // is shorter than the eight digits, whereas the four digits of 1001 would not reach
            // its end.
            Evaluate(QStringLiteral("12345678"), QStringLiteral("7"));  // closes the period
            QCOMPARE(Form1->listing_state().PeriodClosed, true);
            // Takes the focus off the number field, so that finding it there afterwards shows that
            // the command moved it.
            Main().BitBtn1->setFocus();
        }
        // Read before the command, to be compared at the end. Without a run it is simply the value
        // the window started with.
        const fattorita::Integer first_residue = Form1->listing_state().FirstResidue;
        Main().ComboBox1->setCurrentIndex(1);  // 3, as Down, Down picks it
        GiveRefresh(source);
        // Waits for the reset to arrive, because the comparisons in the helper below look once and
        // do not wait.
        QTRY_COMPARE(Main().ComboBox1->currentText(), QStringLiteral("2"));
        ExpectStartUpLook();
        // The list follows: Down goes from its top, as at start-up.
        QCOMPARE(Main().ComboBox1->currentIndex(), -1);
        // From index -1 the two Down keys give index 0 and then 1, that is 2 and 3. Had the list
        // stayed at index 1, the first Down would already have gone past 3.
        QTest::keyClick(Main().ComboBox1, Qt::Key_Down);
        QCOMPARE(Main().ComboBox1->currentText(), QStringLiteral("2"));
        QTest::keyClick(Main().ComboBox1, Qt::Key_Down);
        QCOMPARE(Main().ComboBox1->currentText(), QStringLiteral("3"));
        // The clear command opens the period again and leaves the rest of the
        // listing state as the last run left it.
        QCOMPARE(Form1->listing_state().PeriodClosed, false);
        QCOMPARE(Form1->listing_state().FirstResidue, first_residue);
    }

    void clearCommandKeepsTheLiveHintUntilThePointerMoves()
    {
        FATTORITA_SKIP_POINTER_MOVES_ON_WAYLAND();
        Main().Edit1->setText(QStringLiteral("1001"));
        Main().ComboBox1->setEditText(QStringLiteral("7"));
        QCOMPARE(HintOfEsegui(), QStringLiteral("Verifica che 1001 sia divisibile per 7"));
        // Called directly, so that no pointer event reaches the window between the two checks; a
        // movement over "Esegui" would renew the hint.
        Form1->BitBtn2Click();
        QCOMPARE(platform::Hint(*Main().BitBtn1),
            QStringLiteral("Verifica che 1001 sia divisibile per 7"));
        QCOMPARE(HintOfEsegui(), QString());  // the next movement switches it off
        // Switching off stops the hint from being shown but leaves its stored text as it was,
        // which is why the shown and the stored hint are checked separately.
        QCOMPARE(platform::Hint(*Main().BitBtn1),
            QStringLiteral("Verifica che 1001 sia divisibile per 7"));
    }

    void liveHintSpellsOutTheQuestion_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<QString>("hint");
        QTest::newRow("1001 by 7")
            << u"1001"_s << u"7"_s << u"Verifica che 1001 sia divisibile per 7"_s;
        QTest::newRow("divisor not validated")
            << u"1001"_s << u"x"_s << u"Verifica che 1001 sia divisibile per x"_s;
        // The blanks of the input add to those of the sentence: "che " followed by " 12 " and "
        // sia" gives two blanks on each side of the number.
        QTest::newRow("texts kept raw")
            << u" 12 "_s << u" $B"_s << u"Verifica che  12  sia divisibile per  $B"_s;
        // One empty input is enough for no hint to be shown, whichever of the two it is.
        QTest::newRow("number empty") << u""_s << u"7"_s << u""_s;
        QTest::newRow("divisor empty") << u"1001"_s << u""_s << u""_s;
    }
    void liveHintSpellsOutTheQuestion()
    {
        FATTORITA_SKIP_POINTER_MOVES_ON_WAYLAND();
        QFETCH(QString, number);
        QFETCH(QString, divisor);
        QFETCH(QString, hint);
        // At start-up the divisor is already 2, so it is the empty number that keeps the hint away
        // here.
        QCOMPARE(HintOfEsegui(), QString());  // nothing before both inputs hold text
        Main().Edit1->setText(number);
        Main().ComboBox1->setEditText(divisor);
        QCOMPARE(HintOfEsegui(), hint);
    }

    void liveHintOfAVeryLongNumberShowsQuickly()
    {
        FATTORITA_SKIP_POINTER_MOVES_ON_WAYLAND();
        // The hint holds the whole text; the hint window shows its ends, as a
        // line of screen width would.
        const QString number = QStringLiteral("1") + QString(1000000, u'0') + QStringLiteral("9");
        Main().Edit1->setText(number);
        Main().ComboBox1->setEditText(QStringLiteral("7"));
        const QString shown = HintOfEsegui();
        // The stored hint must be complete, a little over a million characters, while the shown
        // one stays below 200 and keeps both the start and the end of the sentence.
        QCOMPARE(platform::Hint(*Main().BitBtn1),
            QStringLiteral("Verifica che ") + number + " sia divisibile per 7");
        QVERIFY(shown.startsWith(QStringLiteral("Verifica che 10000")));
        QVERIFY(shown.endsWith(QStringLiteral("00009 sia divisibile per 7")));
        QVERIFY(shown.size() < 200);
    }

    // The verdict label and the group box around it must give the same sentence at both stages, so
    // a change to one hint needs the same change to the other.
    void resultHintsBeforeAndAfterARun()
    {
        QCOMPARE(ShownHint(Main().Label3), kNotEvaluated);
        QCOMPARE(ShownHint(Main().GroupBox1, QPoint(100, 90)), kNotEvaluated);
        Evaluate(QStringLiteral("1001"), QStringLiteral("7"));
        QCOMPARE(ShownHint(Main().Label3), QStringLiteral("1001 è divisibile per 7"));
        QCOMPARE(ShownHint(Main().GroupBox1, QPoint(100, 90)),
            QStringLiteral("1001 è divisibile per 7"));
    }

    // Keys typed right after an access key act after its command, in the
    // order they were typed: the keys of each row go out in one burst.
    void accessKeysActBeforeTheKeysTypedAfterThem_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QString>("number_after");
        QTest::addColumn<QString>("verdict");
        // The command empties the field and puts the focus in it before the digits arrive, leaving
        // 42. Run after the digits, it would wipe them out and leave the field empty.
        QTest::newRow("Alt+R, then digits")
            << u"1001"_s
            << QList{QKeyCombination(Qt::AltModifier, Qt::Key_R), QKeyCombination(Qt::Key_4),
                   QKeyCombination(Qt::Key_2)}
            << u"42"_s << u"X"_s;
        // Run on 10013 (after the digit), the verdict would stay NO.
        QTest::newRow("Alt+E, then a digit")
            << u"1001"_s
            << QList{QKeyCombination(Qt::AltModifier, Qt::Key_E), QKeyCombination(Qt::Key_3)}
            << u"10013"_s << u"X"_s;
        // Shows that the access key does run the evaluation. Without this row, the X expected in
        // the row above would also pass if Alt+E did nothing at all.
        QTest::newRow("Alt+E alone")
            << u"1001"_s << QList{QKeyCombination(Qt::AltModifier, Qt::Key_E)} << u"1001"_s
            << u"SI"_s;
    }
    void accessKeysActBeforeTheKeysTypedAfterThem()
    {
        QFETCH(QString, number);
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QString, number_after);
        QFETCH(QString, verdict);
        Main().Edit1->setText(number);
        Main().ComboBox1->setEditText(u"7"_s);
        // Focus given by mouse does not make a line edit select its text, as a keyboard reason
        // would. With the cursor at the end, a typed 3 turns 1001 into 10013 instead of replacing
        // it.
        Main().Edit1->setFocus(Qt::MouseFocusReason);
        Main().Edit1->setCursorPosition(Main().Edit1->text().size());
        // The focused widget is asked for anew for each key, since the command given by one key
        // may move the focus before the next.
        for (const QKeyCombination key : keys)
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        // What the keys did is done: nothing is left to fire later.
        QCOMPARE(Main().Edit1->text(), number_after);
        QCOMPARE(Main().Label3->text(), verdict);
        // Long enough for a delayed click to fire, such as the one of Qt's animateClick, which
        // releases the button after 100 ms. A late command would change the number or the verdict
        // checked below.
        QTest::qWait(300);
        QCOMPARE(Main().Edit1->text(), number_after);
        QCOMPARE(Main().Label3->text(), verdict);
    }

    void exitCommandAnsweredOtherThanYesChangesNothing_data()
    {
        QTest::addColumn<Source>("source");
        // The table checks the type of each value against its column, so the helpers that make the
        // answers must return exactly this function type.
        QTest::addColumn<std::function<void(QMessageBox &)>>("answer");
        for (const auto &[name, source] : {std::pair{"button", Source::Button},
                 {"menu bar", Source::MenuBar}, {"pop-up menu", Source::PopupMenu}}) {
            QTest::addRow("%s, No", name) << source << support::Click("&No");
            QTest::addRow("%s, Alt+N", name)
                << source << support::Press(Qt::Key_N, Qt::AltModifier);
            QTest::addRow("%s, Cancel", name) << source << support::Click("Cancel");
            QTest::addRow("%s, Esc", name) << source << support::Press(Qt::Key_Escape);
            QTest::addRow("%s, closed", name) << source << support::CloseBox();
        }
    }
    void exitCommandAnsweredOtherThanYesChangesNothing()
    {
        QFETCH(Source, source);
        QFETCH(std::function<void(QMessageBox &)>, answer);
        Evaluate(QStringLiteral("1001"), QStringLiteral("7"));
        // The focus stands away from the number field, its start-up place, so that the last
        // comparison can tell a focus that was kept from one that was reset.
        Main().ComboBox1->setFocus();
        const Looks before = Now();
        // Has to be in place before the command is given: the question is modal and may hold up
        // GiveExit until something answers it.
        support::BoxAnswers answers(answer);
        GiveExit(source);
        QTRY_COMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.front().title, QStringLiteral("Confirm"));
        QCOMPARE(answers.seen.front().text, QStringLiteral("Vuoi veramente uscire?"));
        // The looks are compared only once the box has gone, so that nothing of the open question
        // enters the second snapshot.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        const Looks after = Now();
        QCOMPARE(after.number, before.number);
        QCOMPARE(after.divisor, before.divisor);
        QCOMPARE(after.verdict, before.verdict);
        QCOMPARE(after.verdict_enabled, before.verdict_enabled);
        QCOMPARE(after.hint, before.hint);
        QCOMPARE(after.group_hint, before.group_hint);
        QCOMPARE(after.listing, before.listing);
        QCOMPARE(after.focus, before.focus);
        QVERIFY(Form1->isVisible());
    }

    // Sources and answers are plain words here because they travel to the child process as
    // command-line arguments; ExitChild turns them back into a source and an answer.
    void exitCommandAnsweredYesEndsTheProcessAtOnce_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("answer");
        for (const char *source : {"button", "menu", "popup"})
            for (const char *answer : {"click", "enter", "alt+y"})
                QTest::addRow("%s, %s", source, answer) << source << answer;
    }
    void exitCommandAnsweredYesEndsTheProcessAtOnce()
    {
        QFETCH(QString, source);
        QFETCH(QString, answer);
        QProcess child;
        // What the child says on its standard error goes to the log, an
        // abort's reason among it.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The command ends the process it runs in, so it is given in a second run of this same
        // program. With the program's own name these make the four arguments main looks for.
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--exit-child"), source, answer});
        QVERIFY(child.waitForFinished(30000));
        const QString out = support::ChildOutput(child);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // A child that survives the command returns 3, so 0 can only come from the exit itself.
        QCOMPARE(child.exitCode(), 0);
        // The windows were destroyed newest first, no close handler ran and
        // nothing came back from the handler.
        QCOMPARE(
            out, QStringLiteral("asked\ndestroyed Form3\ndestroyed AboutBox\ndestroyed Form1\n"));
    }
};

namespace {

// Gives the exit command and answers Yes; what happens afterwards is written
// to standard output for the parent test to read.
int ExitChild(const QString &source, const QString &answer)
{
    support::CreateWindows();
    // Each line is flushed at once. Output to a pipe is otherwise held in a buffer, and lines
    // still in it would be lost if the process ended without flushing.
    const auto say = [](const char *line) {
        std::fputs(line, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    // Installed on the application, it sees the events of every object, reports close requests of
    // the three windows only and returns false, so that it stops none of them. The question box
    // closing is therefore not reported.
    struct CloseWatch : QObject {
        std::function<void(const char *)> say;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Close
                && (watched == Form1 || watched == static_cast<QObject *>(AboutBox)
                    || watched == static_cast<QObject *>(Form3)))
                say("close request");
            return false;
        }
    } watch;
    // Set before the filter is installed, since calling an empty std::function throws.
    watch.say = say;
    QApplication::instance()->installEventFilter(&watch);
    for (QWidget *window : {static_cast<QWidget *>(Form3), static_cast<QWidget *>(AboutBox),
             static_cast<QWidget *>(Form1)}) {
        // The line is built now and copied into the slot, so nothing is read from a window that is
        // being destroyed. The order of these connections does not decide the order of the output;
        // the destruction does.
        const QByteArray line = "destroyed " + window->objectName().toUtf8();
        QObject::connect(window, &QObject::destroyed, [say, line] { say(line.constData()); });
    }
    support::BoxAnswers answers([&](QMessageBox &box) {
        // Written for each box that opens, so a second question would show up as a second "asked"
        // in the parent's comparison.
        say("asked");
        if (answer == "click")
            support::Click("&Yes")(box);
        else if (answer == "enter")
            support::Press(Qt::Key_Return)(box);
        else
            support::Press(Qt::Key_Y, Qt::AltModifier)(box);
    });
    GiveExit(source == "button" ? Source::Button
            : source == "menu"  ? Source::MenuBar
                                : Source::PopupMenu);
    // Reached only if the command returned. The wait gives a late exit its chance; after it, the
    // extra line and the code 3 each make the parent test fail.
    QTest::qWait(2000);
    say("returned to the loop");
    return 3;
}

}  // namespace

int main(int argc, char **argv)
{
    return support::GuiTestMain(argc, argv, [&] {
        // Must be looked at before qExec, which would reject the unknown option. A normal test run
        // goes on to the test class below.
        if (argc == 4 && QByteArray(argv[1]) == "--exit-child")
            return ExitChild(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));
        BehaviourTest test;
        return QTest::qExec(&test, argc, argv);
    });
}

#include "behaviour_test.moc"
