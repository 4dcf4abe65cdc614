// The main window as the user meets it: its layout and menus read back from
// the real window, the keyboard and mouse conventions, and the evaluation as
// it shows up in the controls.

#include "tests/gui/support.h"
#include "tests/listing_text.h"

#include "platform/hints.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

using support::Main;

// Looks the control up by its object name anywhere below Form1, so data rows can name controls as
// plain strings. The result is null when nothing bears the name; the layout test checks for that
// before it uses the pointer.
QWidget *Control(const QString &name) { return Form1->findChild<QWidget *>(name); }

// Dropping empty parts turns an empty listing into an empty list. Without it, splitting "" would
// give a list of one empty string, and the comparisons with QStringList{} would fail.
QStringList Lines() { return listing::Text(*Main().Memo1).split(u'\n', Qt::SkipEmptyParts); }

using support::Caption;
using support::Evaluate;
using support::ShownHint;

}  // namespace

// Several tests build on the state the window starts with: the focus in Edit1, an empty number,
// "X" as the verdict. A slot that leaves a popup or a message box open would disturb the next one,
// so the popup tests close theirs.
class MainWindowTest : public support::WindowTest {
    Q_OBJECT

private slots:
    // The geometry is relative to each control's parent, as QWidget::geometry() gives it: Label3
    // at (32, 32) is measured inside GroupBox1, not in the window. The captions keep their "&",
    // the mark of the access key.
    void controlsAreLaidOutAsDescribed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("shows_hint");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("takes_focus");

        const QString sans = u"Liberation Sans"_s, mono = u"Liberation Mono"_s;
        // Streams the values in the order of the addColumn calls above. Qt Test matches them by
        // position and type, so a new column needs its place in both lists.
        const auto row = [](const char *name, const char *kind, QRect geometry,
                             const QString &caption, const QString &hint, bool shows_hint,
                             const QString &family, int pixels, bool takes_focus) {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(kind) << geometry
                                << caption << hint << shows_hint << family << pixels << takes_focus;
        };
        row("Label1", "QLabel", {16, 16, 112, 16}, "Inserire un numero:", "", false, sans, 13,
            false);
        row("Label2", "QLabel", {16, 56, 78, 16}, "Divisibie per:", "", false, sans, 13, false);
        row("SpeedButton1", "QToolButton", {352, 248, 97, 25}, "&Uscita", "Esce dal programma",
            true, sans, 11, false);
        row("Label4", "QLabel", {264, 56, 60, 13}, "Congruenze:", "", false, sans, 11, false);
        row("Edit1", "widgets::NumberField", {136, 16, 313, 21}, "", "il numero da controllare",
            true, sans, 11, true);
        row("ComboBox1", "QComboBox", {136, 56, 73, 21}, "2", "il divisore", true, sans, 11, true);
        // The frame and the verdict label inside it share one hint, here the one they have before
        // any evaluation. After a run both carry the sentence with the result.
        row("GroupBox1", "QGroupBox", {112, 104, 113, 97}, " E' Divisibile? ", kNotEvaluated, true,
            sans, 11, false);
        row("Label3", "QLabel", {32, 32, 21, 37}, "X", kNotEvaluated, true, sans, 32, false);
        row("BitBtn1", "QPushButton", {144, 248, 91, 25}, "&Esegui", "", false, sans, 11, true);
        row("BitBtn2", "QPushButton", {248, 248, 89, 25}, "&Refresh", "Cancella i dati inseriti",
            true, sans, 11, true);
        row("Memo1", "widgets::ListingView", {264, 72, 185, 145}, "", "", false, mono, 11, true);
    }
    void controlsAreLaidOutAsDescribed()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(bool, shows_hint);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, takes_focus);

        QWidget *w = Control(name);
        QVERIFY(w);
        // Compares the exact class name, namespace included, so replacing a control by another
        // class with its own meta-object fails here even if it derives from the expected one.
        QCOMPARE(w->metaObject()->className(), kind.toLatin1());
        if (name == "Label3") {  // sizes itself to its caption from a fixed corner
            QCOMPARE(w->pos(), geometry.topLeft());
            // The label's size follows the text's metrics, so two pixels either way are accepted:
            // 19 to 23 for the expected width of 21. Its corner has to match exactly.
            QVERIFY(qAbs(w->width() - geometry.width()) <= 2);
            QVERIFY(qAbs(w->height() - geometry.height()) <= 2);
        } else {
            QCOMPARE(w->geometry(), geometry);
        }
        QCOMPARE(Caption(w), caption);
        QCOMPARE(platform::Hint(*w), hint);
        QCOMPARE(platform::ShowsHint(*w), shows_hint);
        // QFontInfo tells which font is really used, while QFont only repeats the one asked for. A
        // machine that lacks the Liberation fonts therefore fails here instead of passing with a
        // substitute.
        const QFontInfo font(w->font());
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(w->focusPolicy() != Qt::NoFocus, takes_focus);

        // The caption fits its box in the window's font.
        if (!caption.isEmpty() && !qobject_cast<QComboBox *>(w)) {
            QString shown = caption;
            // The "&" is not drawn, so it must not count in the width: "&Uscita" is measured as
            // "Uscita".
            shown.remove(u'&');
            int room = w->width();
            // A button shares its width with its icon and the space around it. With a 16-pixel
            // icon, a button 97 pixels wide would leave 97 - 16 - 12 = 69 for the text.
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                room -= button->iconSize().width() + 12;
            QVERIFY2(w->fontMetrics().horizontalAdvance(shown) <= room, qPrintable(shown));
        }
    }

    void windowHasItsFixedSizeCaptionAndIcon()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Fattorità"));
        QCOMPARE(Main().centralwidget->size(), QSize(469, 284));
        // The menu bar takes its height from the form and not from the client area, so it is added
        // to the 284 pixels of the central widget rather than assumed.
        QCOMPARE(Form1->height(), 284 + Form1->menuBar()->height());
        // Equal smallest and largest sizes are what keep the user from resizing the window.
        QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
        QVERIFY(!Form1->windowIcon().isNull());
        QCOMPARE(Main().Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(Main().Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void listingIsReadOnlyAndWrapsItsLongLines()
    {
        // The number has ten digits, so the listing runs from 10^0 to 10^9, and with this divisor
        // the residues are the powers themselves. The last line is thus the longest, too long for
        // one row of the box.
        Evaluate(u"4294967294"_s, u"2147483647"_s);
        const QString before = listing::Text(*Main().Memo1);
        Main().Memo1->setFocus();
        QTest::keyClicks(Main().Memo1, u"123"_s);
        QTest::keyClick(Main().Memo1, Qt::Key_Backspace);
        QCOMPARE(listing::Text(*Main().Memo1), before);
        // "10^9 = 1000000000 (mod 2147483647)" is wider than the box: its end
        // stands on a row below its start, and inside the box.
        const qint64 start = before.indexOf(u"10^9 "_s), end = before.size() - 1;
        // Scrolls to the listing's last character, the ")" that closes the 10^9 line, so that both
        // ends of that line have a rectangle to compare.
        Main().Memo1->ensureOffsetVisible(end);
        const QRect first = Main().Memo1->characterRect(start),
                    last = Main().Memo1->characterRect(end);
        QVERIFY(!first.isEmpty() && !last.isEmpty());
        QVERIFY(last.top() > first.top());
        QVERIFY(last.right() < Main().Memo1->viewport()->width());
    }

    // Run once more with QT_SCALE_FACTOR=1.5: the window keeps its client
    // area in logical pixels, and no caption or button text is cut.
    void wholeWindowKeepsItsSizesAndShowsEveryText()
    {
        QCOMPARE(Main().centralwidget->size(), QSize(469, 284));
        // Comparing with an empty list, rather than checking a flag, makes a failure print the
        // captions that were cut.
        QCOMPARE(support::CutCaptions(*Form1), QStringList());
    }

    // A platform theme (qt6ct's, KDE's) sets the application's font as the
    // program starts and again once it runs, often a wider face or a larger
    // size, with every attribute given as it reads it from its settings. The
    // windows, made under that font, keep the one they were laid out in, and
    // no caption is cut.
    void captionsFitWhateverFontTheDesktopSets_data()
    {
        QTest::addColumn<QFont>("font");
        // A font made from a family and a size counts only those two as set. Reading it back from
        // its string form gives it all the attributes explicitly, so it overrides more of what
        // widgets would otherwise inherit.
        const auto themes = [](const QString &family, int points) {
            QFont font;
            font.fromString(QFont(family, points).toString());
            return font;
        };
        QTest::newRow("a wider sans at 10 pt") << themes(u"DejaVu Sans"_s, 10);
        QTest::newRow("qt6ct's default, Sans Serif 9 pt") << themes(u"Sans Serif"_s, 9);
        QTest::newRow("the windows' face, at KDE's 10 pt") << themes(u"Liberation Sans"_s, 10);
        QTest::newRow("large print, 14 pt") << themes(u"DejaVu Sans"_s, 14);
    }
    void captionsFitWhateverFontTheDesktopSets()
    {
        QFETCH(QFont, font);
        const QFont classic = QApplication::font();
        // QCOMPARE and QVERIFY return from the function when they fail. The guard puts the
        // application's font back on those paths too, or the tests that follow would run under the
        // theme's font.
        const auto restore = qScopeGuard([&classic] { QApplication::setFont(classic); });
        // Has to be read before the windows are destroyed, while they still have the font of a
        // normal start. It is the measure for the labels and the hints below.
        const QString face = QFontInfo(Main().Label1->font()).family();
        // The order matters: the font is set first, so that the new windows are created under it,
        // and set again once they exist. The first covers a theme that is there at the start, the
        // second one that arrives later.
        QApplication::setFont(font);
        support::DestroyWindows();
        support::CreateWindows();
        QApplication::setFont(font);  // and again once the program runs
        // A hint is shown before the tooltip font is read, so what is checked is the font in force
        // once hints appear. SpeedButton1 has a hint of its own, so an empty answer would mean
        // that none was shown.
        QVERIFY(!support::ShownHint(Main().SpeedButton1).isEmpty());
        const QFont hints = QToolTip::font();
        QCOMPARE(QFontInfo(hints).family(),
            face);  // the hints too, though setting the font dropped theirs
        // Matching the family alone would miss a face drawn wider or narrower than the windows'
        // own, hence the stretch as well.
        QCOMPARE(hints.stretch(), Main().Label4->font().stretch());
        for (QWidget *window : std::initializer_list<QWidget *>{Form1, AboutBox, Form3}) {
            QCOMPARE(support::CutCaptions(*window).join(u" / "), QString());
            for (const QLabel *label : window->findChildren<QLabel *>())
                QCOMPARE(QFontInfo(label->font()).family(), face);
        }
    }

    void startsCentredActiveWithTheFocusInTheNumberBox()
    {
        QVERIFY(support::CentredOnScreen(Form1->frameGeometry(), Form1->screen()));
        QCOMPARE(QApplication::activeWindow(), Form1);
        QCOMPARE(QApplication::focusWidget(), Main().Edit1);
        QVERIFY(!AboutBox->isVisible());
        QVERIFY(!Form3->isVisible());
        QCOMPARE(platform::Application::Instance().main_form(), Form1);
    }

    // The expected list is computed by trial division instead of being typed in. For 49, d runs up
    // to 7 and finds 49 % 7 == 0, so it is left out; for 2 and 3 the inner loop does not run at
    // all, and they count as primes.
    void divisorListOffersThe46PrimesBelow200()
    {
        QStringList expected;
        for (int n = 2; n < 200; ++n) {
            bool prime = true;
            for (int d = 2; d * d <= n; ++d)
                prime = prime && n % d != 0;
            if (prime)
                expected << QString::number(n);
        }
        QStringList items;
        for (int i = 0; i < Main().ComboBox1->count(); ++i)
            items << Main().ComboBox1->itemText(i);
        QCOMPARE(items, expected);
        QCOMPARE(items.size(), 46);
        // No list item is selected at the start, although the field already shows "2": that text
        // belongs to the edit field and not to a choice from the list.
        QCOMPARE(Main().ComboBox1->currentIndex(), -1);
        QCOMPARE(Main().ComboBox1->maxVisibleItems(), 8);
    }

    // The name is noted before each Tab, so six rounds give the five controls and then the first
    // again, which proves that the order closes. It relies on the focus starting in Edit1.
    void tabCyclesTheFiveControls()
    {
        QStringList order;
        for (int i = 0; i < 6; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The combo box's text field stands for the combo box.
        order.replaceInStrings(QStringLiteral("qt_spinbox_lineedit"), QStringLiteral("ComboBox1"));
        // The combo box's inner field may also have no name at all. An unnamed widget is read as
        // the combo box, and its place in the order is still checked below.
        for (QString &name : order)
            if (name.isEmpty())
                name = QStringLiteral("ComboBox1");
        QCOMPARE(
            order, (QStringList{"Edit1", "ComboBox1", "BitBtn1", "BitBtn2", "Memo1", "Edit1"}));
    }

    void menusHoldTheirItems()
    {
        // A separator is listed as "-", so its position in the menu is compared along with the
        // items.
        const auto texts = [](const QMenu *menu) {
            QStringList list;
            for (const QAction *action : menu->actions())
                list << (action->isSeparator() ? QStringLiteral("-") : action->text());
            return list;
        };
        QStringList bar;
        for (const QAction *action : Form1->menuBar()->actions())
            bar << action->text();
        QCOMPARE(bar, (QStringList{"&File", "&?"}));
        QCOMPARE(texts(Main().File1), (QStringList{"&Esegui", "&Refresh", "&Uscita"}));
        QCOMPARE(texts(Main().N1), (QStringList{"&Testo", "&About"}));
        QCOMPARE(texts(Main().PopupMenu1),
            (QStringList{"&Esegui", "&Refresh", "&About", "-", "&Uscita"}));
        QCOMPARE(Main().PopupMenu1->defaultAction(), Main().Esegui2);
        // Goes through every action below the form, not only those in the menus read above. The
        // "&" letters work through the open menu or the menu bar and are no shortcuts, so they do
        // not trip this check.
        for (const QAction *action : Form1->findChildren<QAction *>())
            QVERIFY2(action->shortcut().isEmpty() && !action->isCheckable(),
                qPrintable(action->objectName()));
    }

    void rightClickAnywhereOpensTheSamePopupMenu_data()
    {
        QTest::addColumn<QString>("control");
        for (const char *name :
            {"Memo1", "ComboBox1", "Label3", "centralwidget", "Edit1", "GroupBox1"})
            QTest::newRow(name) << name;
    }
    void rightClickAnywhereOpensTheSamePopupMenu()
    {
        QFETCH(QString, control);
        QWidget *w = Control(control);
        // Over the combo box the pointer is on its inner edit field, so that is the widget that
        // has to receive the event.
        if (auto *combo = qobject_cast<QComboBox *>(w))
            w = combo->lineEdit();
        const QPoint at(3, 3);
        // The event carries the point twice, in the widget's coordinates and in the screen's. The
        // popup's position is compared with the screen's point below.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
        QTRY_COMPARE(QApplication::activePopupWidget(), Main().PopupMenu1);
        QCOMPARE(Main().PopupMenu1->pos(), w->mapToGlobal(at));
        // Closed before the next row, which would otherwise find the popup already active and pass
        // without having opened it.
        Main().PopupMenu1->close();
    }

    // A context menu asked for from the keyboard ignores the position in the event: (5, 5) is
    // sent, yet the menu must open at the focused control's top left corner, (0, 0). With the
    // mouse it opens at the very point clicked.
    void menuKeyOpensThePopupMenuAtTheFocusedControl()
    {
        Main().ComboBox1->setFocus();
        QWidget *focus = QApplication::focusWidget();
        QContextMenuEvent event(
            QContextMenuEvent::Keyboard, QPoint(5, 5), focus->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(focus, &event);
        QTRY_COMPARE(QApplication::activePopupWidget(), Main().PopupMenu1);
        QCOMPARE(Main().PopupMenu1->pos(), focus->mapToGlobal(QPoint(0, 0)));
        Main().PopupMenu1->close();
    }

    void popupMenuItemsGiveTheirCommands()
    {
        Main().Edit1->setText(QStringLiteral("1001"));
        Main().ComboBox1->setEditText(QStringLiteral("7"));
        // trigger() runs the command without opening the menu, so this checks what the items are
        // wired to and not how the popup behaves.
        Main().Esegui2->trigger();
        QCOMPARE(Main().Label3->text(), QStringLiteral("SI"));
        Main().Refresh1->trigger();
        QCOMPARE(Main().Label3->text(), QStringLiteral("X"));
        QCOMPARE(Main().Edit1->text(), QString());
    }

    // Each row starts from 1001 and 7 with no verdict yet, so the three outcomes can be told
    // apart: "SI" with the number kept means a run, "X" with no number a clearing, and "X" with
    // the number kept that nothing happened.
    void enterRunsTheDefaultButtonUnlessAButtonOrTheMemoHasTheFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("number");
        QTest::newRow("Enter in Edit1")
            << u"Edit1"_s << int(Qt::Key_Return) << u"SI"_s << u"1001"_s;
        QTest::newRow("keypad Enter in Edit1")
            << u"Edit1"_s << int(Qt::Key_Enter) << u"SI"_s << u"1001"_s;
        QTest::newRow("Enter in ComboBox1")
            << u"ComboBox1"_s << int(Qt::Key_Return) << u"SI"_s << u"1001"_s;
        QTest::newRow("Enter on BitBtn1")
            << u"BitBtn1"_s << int(Qt::Key_Return) << u"SI"_s << u"1001"_s;
        QTest::newRow("Enter on BitBtn2 clears")
            << u"BitBtn2"_s << int(Qt::Key_Return) << u"X"_s << u""_s;
        QTest::newRow("Enter in Memo1 does nothing")
            << u"Memo1"_s << int(Qt::Key_Return) << u"X"_s << u"1001"_s;
        QTest::newRow("Esc gives no command")
            << u"Edit1"_s << int(Qt::Key_Escape) << u"X"_s << u"1001"_s;
    }
    void enterRunsTheDefaultButtonUnlessAButtonOrTheMemoHasTheFocus()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, label);
        QFETCH(QString, number);
        Main().Edit1->setText(QStringLiteral("1001"));
        Main().ComboBox1->setEditText(QStringLiteral("7"));
        QWidget *w = Control(focus);
        w->setFocus();
        // A control may hand the focus on to an inner widget, as an editable combo box can. The
        // key goes to whichever widget holds the focus, as it would from a real keyboard.
        QWidget *target = QApplication::focusWidget();
        // The keypad's Enter comes with the keypad modifier, unlike Return, so it is sent that way
        // to take the same path as the real key.
        QTest::keyClick(
            target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(Main().Label3->text(), label);
        QCOMPARE(Main().Edit1->text(), number);
        QCOMPARE(Main().ComboBox1->count(), 46);  // Enter never adds the text to the list
    }

    // "&Esegui" and "&Refresh" are captions of buttons and of items in the File menu. With the
    // menu closed, Alt and the letter must reach the buttons.
    void accessKeysPressTheButtons()
    {
        Main().Edit1->setText(QStringLiteral("1001"));
        Main().ComboBox1->setEditText(QStringLiteral("7"));
        QTest::keyClick(Form1, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(Main().Label3->text(), QStringLiteral("SI"));
        QTest::keyClick(Form1, Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(Main().Edit1->text(), QString());
    }

    void menuBarOpensWithItsAccessKeys()
    {
        Main().Edit1->setText(QStringLiteral("1001"));
        Main().ComboBox1->setEditText(QStringLiteral("7"));
        QTest::keyClick(Form1, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), Main().File1);
        // Inside an open menu the letter alone picks the item, without Alt. The last check makes
        // sure that the menu has closed after giving its command.
        QTest::keyClick(Main().File1, Qt::Key_E);
        QTRY_COMPARE(Main().Label3->text(), QStringLiteral("SI"));
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    // Keys sent to the window as the window system sends them, so that they
    // reach whatever takes the keys then: the focus, the menu bar, a menu.
    void keyboardFocusShowsApartFromTheDefaultMark()
    {
        // The Tab reason matters, since a style may draw the focus frame only when the focus came
        // from the keyboard. The zero wait handles pending events, so a picture taken next shows
        // the new state.
        const auto focus = [](QWidget *control) {
            control->setFocus(Qt::TabFocusReason);
            QTest::qWait(0);
        };
        focus(Main().Edit1);
        QVERIFY(Main().BitBtn1->isDefault() && !Main().BitBtn2->isDefault());
        // Both reference pictures are taken while the focus is in Edit1: the default button with
        // its mark but without the focus, and the listing without it.
        const QImage marked = Main().BitBtn1->grab().toImage();
        const QImage listing_unfocused = Main().Memo1->viewport()->grab().toImage();
        focus(Main().BitBtn1);
        QVERIFY(Main().BitBtn1->isDefault());
        QVERIFY(
            Main().BitBtn1->grab().toImage() != marked);  // the focus frame beside the default mark
        focus(Main().BitBtn2);  // Enter presses Refresh now: the mark goes with it
        QVERIFY(Main().BitBtn2->isDefault() && !Main().BitBtn1->isDefault());
        focus(Main().Memo1);  // and comes back once the focus leaves the buttons
        QVERIFY(Main().BitBtn1->isDefault() && !Main().BitBtn2->isDefault());
        // The picture must match the first one pixel for pixel, so that no trace of the focus
        // frame or of the moved default mark stays behind.
        QCOMPARE(Main().BitBtn1->grab().toImage(), marked);
        QVERIFY(Main().Memo1->viewport()->grab().toImage() != listing_unfocused);
    }

    void menuBarShowsItsKeyboardModeAndGivesBackTheKeysItDoesNotTake()
    {
        FATTORITA_SKIP_MENUS_BY_OWN_KEYS_ON_WAYLAND();
        QWindow *window = Form1->windowHandle();
        Main().Edit1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window, '1');
        QTest::keyClick(window, '2');
        // Taken before any menu opens, as the look of the menu bar at rest. It is used twice
        // below: the bar must differ from it in keyboard mode and equal it again afterwards.
        const QImage resting = Form1->menuBar()->grab().toImage();
        QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), Main().File1);
        // The first Escape closes only the menu. The menu bar keeps the focus and goes on taking
        // keys, and this in-between state is what the next checks look at.
        QTest::keyClick(Main().File1->windowHandle(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(QApplication::focusWidget(), Form1->menuBar());
        QVERIFY(Form1->menuBar()->grab().toImage()
            != resting);  // "File" lit: the menu bar takes the keys
        // No menu has "3" as its access key, so the menu bar has to give up the focus and pass the
        // digit on. The result "1234" shows that no key is lost, and also that the returning focus
        // does not select the "12": a selection would be replaced, leaving "34".
        QTest::keyClick(window, '3');
        QTest::keyClick(window, '4');
        QCOMPARE(Main().Edit1->text(), u"1234"_s);
        QCOMPARE(QApplication::focusWidget(), Main().Edit1);
        QCOMPARE(Form1->menuBar()->grab().toImage(), resting);
    }

    void f10OpensTheMenuBarFromEveryControl()
    {
        FATTORITA_SKIP_MENUS_BY_OWN_KEYS_ON_WAYLAND();
        QWindow *window = Form1->windowHandle();
        // The type of the list is spelled out because the three controls are of different classes,
        // from which no common element type could be deduced.
        for (QWidget *control :
            std::initializer_list<QWidget *>{Main().Edit1, Main().ComboBox1, Main().Memo1}) {
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(window, Qt::Key_F10);
            QTRY_COMPARE(QApplication::activePopupWidget(), Main().File1);
            QTest::keyClick(Main().File1->windowHandle(), Qt::Key_Escape);
            QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
            // The menu has gone with the first Escape; this second one leaves the menu bar and
            // must bring the focus back to where it was before F10.
            QTest::keyClick(window, Qt::Key_Escape);
            QTRY_COMPARE(QApplication::focusWidget(),
                control->focusProxy() ? control->focusProxy() : control);
        }
    }

    void changeEventsFollowTheUserNotTheProgram_data()
    {
        // Each row carries the change as a function that looks up the controls when it is called.
        // Pointers taken while the rows are built could be out of date by the time a row runs.
        QTest::addColumn<std::function<void()>>("change");
        QTest::addColumn<bool>("resets");
        QTest::newRow("typing in Edit1")
            << std::function<void()>([] { QTest::keyClick(Main().Edit1, Qt::Key_1); }) << true;
        QTest::newRow("program sets Edit1")
            << std::function<void()>([] { Main().Edit1->setText("99"); }) << true;
        // Setting the text that is already there changes nothing, so it must not wipe a valid
        // result.
        QTest::newRow("program sets Edit1 to its own text")
            << std::function<void()>([] { Main().Edit1->setText(Main().Edit1->text()); }) << false;
        QTest::newRow("typing in ComboBox1") << std::function<void()>([] {
            QTest::keyClick(Main().ComboBox1->lineEdit(), Qt::Key_1);
        }) << true;
        QTest::newRow("deleting in ComboBox1") << std::function<void()>([] {
            QTest::keyClick(Main().ComboBox1->lineEdit(), Qt::Key_Backspace);
        }) << true;
        QTest::newRow("arrow key picks from the list")
            << std::function<void()>([] { QTest::keyClick(Main().ComboBox1, Qt::Key_Down); })
            << true;
        // The two inputs differ here: a text set by the program resets the result when it goes to
        // Edit1, but not when it goes to ComboBox1. Other tests depend on this to change the
        // divisor while a verdict stays on show.
        QTest::newRow("program sets ComboBox1")
            << std::function<void()>([] { Main().ComboBox1->setEditText("13"); }) << false;
        // The field holds "7", which is also an item of the list. Leaving it may make the combo
        // box match text and item, and that must not count as a change by the user.
        QTest::newRow("leaving the field that holds a list item's text") << std::function<void()>(
            [] {
                Main().ComboBox1->setFocus();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }) << false;
    }
    void changeEventsFollowTheUserNotTheProgram()
    {
        QFETCH(std::function<void()>, change);
        QFETCH(bool, resets);
        Evaluate(QStringLiteral("1001"), QStringLiteral("7"));
        QCOMPARE(Main().Label3->text(), QStringLiteral("SI"));
        // Puts the caret behind the "7" with nothing selected, so that the rows know what their
        // keys do: typing 1 gives "71", and Backspace removes the "7".
        Main().ComboBox1->lineEdit()->end(false);
        change();
        QCOMPARE(Main().Label3->text(), resets ? QStringLiteral("X") : QStringLiteral("SI"));
        QCOMPARE(listing::Text(*Main().Memo1).isEmpty(), resets);
    }

    void hintsShowWhereTheirSwitchIsOn()
    {
        QCOMPARE(ShownHint(Main().Edit1), QStringLiteral("il numero da controllare"));
        // The pointer is over the inner edit field, not the combo box itself, so the hint has to
        // show there as well. For the listing, whose hint stays off, the viewport is asked for the
        // same reason.
        QCOMPARE(ShownHint(Main().ComboBox1->lineEdit()), QStringLiteral("il divisore"));
        QCOMPARE(ShownHint(Main().Label3),
            QStringLiteral("Dato non ancora valutato"));  // disabled, still hints
        QCOMPARE(ShownHint(Main().GroupBox1), QStringLiteral("Dato non ancora valutato"));
        QCOMPARE(ShownHint(Main().BitBtn1), QString());
        QCOMPARE(ShownHint(Main().Label1), QString());
        QCOMPARE(ShownHint(Main().Memo1->viewport()), QString());
    }

    void hintsShowTheirTextNotMarkup()
    {
        // Qt shows a tooltip that looks like HTML as rich text. The text must appear with its tags
        // and its entity as they were written.
        platform::SetHint(*Main().Label3, QStringLiteral("<b>grassetto</b> &amp;"));
        QCOMPARE(ShownHint(Main().Label3), QStringLiteral("<b>grassetto</b> &amp;"));
    }

    void hintsShowOnOneLineUnlessBrokenOrWiderThanTheScreen_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("lines");
        QTest::newRow("short hint") << u"il numero da controllare"_s << 1;
        QTest::newRow("live hint")
            << u"Verifica che 123456789012345678901234567890 sia divisibile per 7"_s << 1;
        QTest::newRow("line break") << u"riga uno\nriga due"_s << 2;
        // 200 words of seven characters each, less the last blank, make 1399 characters. The
        // blanks between them give the text places to wrap.
        QTest::newRow("wider than the screen")
            << u"parola "_s.repeated(200).trimmed() << 0;  // 0: several
    }
    void hintsShowOnOneLineUnlessBrokenOrWiderThanTheScreen()
    {
        QFETCH(QString, hint);
        QFETCH(int, lines);
        platform::SetHint(*Main().Edit1, hint);
        QVERIFY(!ShownHint(Main().Edit1).isEmpty());
        QWidget *tip = nullptr;
        // The class of Qt's tooltip window is private, so it is found by its name among the
        // top-level windows. A tooltip already hidden may still be in that list, hence the
        // visibility check.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->inherits("QTipLabel") && window->isVisible())
                tip = window;
        QVERIFY(tip);
        // The integer division drops the margins: two lines of 13 pixels with 6 pixels of margin
        // are 32 high, and 32 / 13 gives 2.
        const int shown_lines
            = tip->height() / tip->fontMetrics().lineSpacing();  // margins are less than a line
        if (lines > 0)
            QCOMPARE(shown_lines, lines);
        else
            QVERIFY(shown_lines > 1);
        QVERIFY(tip->width() <= tip->screen()->availableGeometry().width());
    }

    void popupMenuSeparatorDrawsOnlyALine()
    {
        QWidget *at = Main().Memo1->viewport();
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, QPoint(3, 3), at->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(at, &event);
        QTRY_COMPARE(QApplication::activePopupWidget(), Main().PopupMenu1);
        QVERIFY(Main().N2->isSeparator());
        // Across the separator's row nothing is drawn as dark as text: a
        // caption would be, the line is light.
        const QRect row = Main().PopupMenu1->actionGeometry(Main().N2);
        const QImage drawn = Main().PopupMenu1->grab(row).toImage();
        int inked = 0;
        // Counts the pixels darker than the middle of the grey scale, where 0 is black and 255 is
        // white. A single dark pixel is enough to fail.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                inked += qGray(drawn.pixel(x, y)) < 128;
        QCOMPARE(inked, 0);
        Main().PopupMenu1->close();
    }

    void numberBoxSelectsAllWhenFocusedByKeyboardOrProgram()
    {
        Main().Edit1->setText(QStringLiteral("123456"));
        Main().ComboBox1->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_COMPARE(Main().Edit1->selectedText(), QStringLiteral("123456"));

        // The focus is moved away first, so that the click really brings it back to the box. A
        // click places the caret and must select nothing, unlike Tab or a call from the program.
        Main().ComboBox1->setFocus();
        QTest::mouseClick(Main().Edit1, Qt::LeftButton, {}, QPoint(5, 5));
        // Lets anything queued by the focus change run first; a selection made late would
        // otherwise go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(Main().Edit1->selectedText(), QString());

        Main().ComboBox1->setFocus();
        Main().Edit1->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(Main().Edit1->selectedText(), QStringLiteral("123456"));
    }

    void evaluationShowsListingVerdictAndHints_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("1001 by 7") << u"1001"_s << u"7"_s
                                   << QStringList{"10^0 = 1 (mod 7)", "10^1 = 3 (mod 7)",
                                          "10^2 = 2 (mod 7)", "10^3 = 6 (mod 7)"}
                                   << u"SI"_s << u"1001 è divisibile per 7"_s;
        // The period of 10 modulo 7 is six, since 10^6 leaves 1 again. The number has eight
        // digits, yet the listing ends with 10^5; for 1001 it ends earlier, with the number's
        // fourth digit.
        QTest::newRow("period closes")
            << u"12345678"_s << u"7"_s
            << QStringList{"10^0 = 1 (mod 7)", "10^1 = 3 (mod 7)", "10^2 = 2 (mod 7)",
                   "10^3 = 6 (mod 7)", "10^4 = 4 (mod 7)", "10^5 = 5 (mod 7)"}
            << u"NO"_s << u"12345678 non è divisibile per 7"_s;
        // The listing shows the divisor's value, 11, while the sentence repeats it as typed, "$B".
        // The next row does the same with a leading blank, which leaves two blanks in its
        // sentence.
        QTest::newRow("hexadecimal divisor")
            << u"121"_s << u"$B"_s << QStringList{"10^0 = 1 (mod 11)", "10^1 = 10 (mod 11)"}
            << u"SI"_s << u"121 è divisibile per $B"_s;
        QTest::newRow("blank before divisor")
            << u"121"_s << u" 11"_s << QStringList{"10^0 = 1 (mod 11)", "10^1 = 10 (mod 11)"}
            << u"SI"_s << u"121 è divisibile per  11"_s;
        QStringList powers;
        // Up to 10^9 the powers are below the divisor, so each residue is the power itself. The
        // 64-bit type is needed because the last step takes the power to 10^10, which does not fit
        // in 32 bits.
        for (qint64 n = 0, power = 1; n < 10; ++n, power *= 10)
            powers << QStringLiteral("10^%1 = %2 (mod 2147483647)").arg(n).arg(power);
        QTest::newRow("largest divisor") << u"4294967294"_s << u"2147483647"_s << powers << u"SI"_s
                                         << u"4294967294 è divisibile per 2147483647"_s;
        // 211 is prime but above the last item of the list, 199: a typed divisor is not tied to
        // what the list offers.
        QTest::newRow("divisor beyond the list")
            << u"422"_s << u"211"_s
            << QStringList{"10^0 = 1 (mod 211)", "10^1 = 10 (mod 211)", "10^2 = 100 (mod 211)"}
            << u"SI"_s << u"422 è divisibile per 211"_s;
    }
    void evaluationShowsListingVerdictAndHints()
    {
        QFETCH(QString, number);
        QFETCH(QString, divisor);
        QFETCH(QStringList, lines);
        QFETCH(QString, verdict);
        QFETCH(QString, sentence);
        // Closes a message box should one appear, so that an unexpected error cannot hold up the
        // test, and records it for the check further down.
        support::BoxAnswers no_box([](QMessageBox &box) { box.close(); });
        Evaluate(number, divisor);
        QCOMPARE(Lines(), lines);
        QCOMPARE(Main().Label3->text(), verdict);
        QVERIFY(Main().Label3->isEnabled());
        QCOMPARE(platform::Hint(*Main().Label3), sentence);
        QCOMPARE(platform::Hint(*Main().GroupBox1), sentence);
        QCOMPARE(ShownHint(Main().Label3), sentence);
        QCOMPARE(ShownHint(Main().GroupBox1, QPoint(100, 90)), sentence);  // free area of the frame
        QVERIFY(no_box.seen.isEmpty());
        // The divisor stays in the field as typed.
        QCOMPARE(Main().ComboBox1->currentText(), divisor);
        QCOMPARE(Main().ComboBox1->count(), 46);
    }

    void verdictLabelGrowsToTheRightInsideItsFrame()
    {
        Evaluate(QStringLiteral("12"), QStringLiteral("7"));
        QCOMPARE(Main().Label3->text(), QStringLiteral("NO"));
        QCOMPARE(Main().Label3->pos(), QPoint(32, 32));
        // "NO" is wider than the "X" the label was laid out for, 21 pixels, while its corner stays
        // at (32, 32), so all the growth is to the right.
        QVERIFY(Main().Label3->width() > 21);
        // The label is a child of the frame, so its geometry is already in the frame's coordinates
        // and can be compared directly.
        QVERIFY(Main().GroupBox1->rect().contains(Main().Label3->geometry()));
    }

    void inputErrorsShowTheBoxThenMoveTheFocus_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("divisor 4") << u"1001"_s << u"4"_s << u"Inserire un numero primo positivo!"_s
                                   << u"ComboBox1"_s << QStringList{};
        // With both inputs missing the divisor's message comes, so the divisor is checked before
        // the number. Errors in the divisor, and a missing number, leave the listing empty.
        QTest::newRow("divisor empty, number empty")
            << u""_s << u""_s << u"Inserire un numero primo positivo!"_s << u"ComboBox1"_s
            << QStringList{};
        QTest::newRow("divisor 2147483648")
            << u"1"_s << u"2147483648"_s << u"Inserire un numero primo positivo!"_s
            << u"ComboBox1"_s << QStringList{};
        QTest::newRow("number empty")
            << u""_s << u"7"_s << u"Manca il numero da valutare!"_s << u"Edit1"_s << QStringList{};
        // The digits are taken from the units upwards: the 4 gives the line for 10^0, then the "a"
        // stops the run. Starting from the left, "12a4" would have listed two lines before the
        // letter.
        QTest::newRow("letter in number") << u"12a4"_s << u"7"_s << u"Inserire un numero!"_s
                                          << u"Edit1"_s << QStringList{"10^0 = 1 (mod 7)"};
        QTest::newRow("accented letter") << u"1è5"_s << u"7"_s << u"Inserire un numero!"_s
                                         << u"Edit1"_s << QStringList{"10^0 = 1 (mod 7)"};
    }
    void inputErrorsShowTheBoxThenMoveTheFocus()
    {
        QFETCH(QString, number);
        QFETCH(QString, divisor);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QStringList, lines);

        Evaluate(
            QStringLiteral("14"), QStringLiteral("7"));  // a verdict that the error leaves alone
        // Puts the focus on a control that no row expects, so that finding it in an input
        // afterwards shows that it was moved there.
        Main().BitBtn2->setFocus();
        QStringList lines_when_shown;
        // The handler runs while the box is open and notes the listing at that moment, then
        // answers with Enter. The list it writes to is declared before it and so outlives it.
        support::BoxAnswers answers([&lines_when_shown](QMessageBox &box) {
            lines_when_shown = Lines();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        Main().Edit1->setText(number);
        Main().ComboBox1->setEditText(divisor);
        Evaluate(number, divisor);

        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.front().title, QStringLiteral("Error"));
        QCOMPARE(answers.seen.front().text, message);
        QCOMPARE(lines_when_shown, lines);  // listed before the box
        QCOMPARE(Lines(), lines);
        // Asks the form for its own focus widget, which it remembers even while another window is
        // active. QApplication::focusWidget() could still be null just after the box has closed.
        QWidget *focused = Form1->focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused == Main().ComboBox1->lineEdit() ? QStringLiteral("ComboBox1")
                                                         : focused->objectName(),
            focus);
        QCOMPARE(Main().Edit1->text(), number);  // no input is changed
        QCOMPARE(Main().ComboBox1->currentText(), divisor);

        // The input comes back with its whole text selected: what is typed next replaces it.
        const auto field = [&focus] {
            return focus == u"Edit1"_s
                ? std::pair{Main().Edit1->selectedText(), Main().Edit1->text()}
                : std::pair{
                    Main().ComboBox1->lineEdit()->selectedText(), Main().ComboBox1->currentText()};
        };
        // The form has to be active again before keys are typed, since they go to the
        // application's focus widget.
        QTRY_COMPARE(QApplication::activeWindow(), Form1);
        QCOMPARE(field().first, field().second);
        // With the whole text selected, the 5 replaces it. Had the caret merely been placed at the
        // end, "12a4" would have become "12a45".
        QTest::keyClicks(QApplication::focusWidget(), u"5"_s);
        QCOMPARE(field().second, u"5"_s);
    }

    void errorLeavesTheShownResultAlone()
    {
        Evaluate(QStringLiteral("14"), QStringLiteral("7"));
        support::BoxAnswers answers(support::Click("OK"));
        // Straight to the run, as no input change comes between.
        Main().ComboBox1->setEditText(QStringLiteral("4"));
        // The run starts with the verdict for 14 still on show, because setting the divisor from
        // the program did not reset it. The 4 is refused as not prime, and verdict and hint must
        // stay those of the earlier run.
        QTest::mouseClick(Main().BitBtn1, Qt::LeftButton);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(Main().Label3->text(), QStringLiteral("SI"));
        QVERIFY(Main().Label3->isEnabled());
        QCOMPARE(platform::Hint(*Main().Label3), QStringLiteral("14 è divisibile per 7"));
    }

    void longNumberIsKeptWhole()
    {
        const QString number(100000, u'7');
        QTest::keyClicks(Main().Edit1, QStringLiteral("1"));
        // Inserted at the caret, behind the typed 1, which makes 100001 digits. The last one is a
        // 7, so the number is odd and the verdict for 2 is "NO".
        Main().Edit1->insert(number);
        QCOMPARE(Main().Edit1->text().size(), 100001);
        Main().ComboBox1->setEditText(QStringLiteral("2"));
        QTest::mouseClick(Main().BitBtn1, Qt::LeftButton);
        QCOMPARE(Main().Label3->text(), QStringLiteral("NO"));
        // Modulo 2 the powers are 1 and then 0 for good, so the period never closes and the
        // listing has one line for each digit.
        QCOMPARE(listing::BlockCount(*Main().Memo1), 100001);
    }

    void runningTwiceRebuildsTheListing()
    {
        Evaluate(QStringLiteral("1001"), QStringLiteral("7"));
        QTest::mouseClick(Main().BitBtn1, Qt::LeftButton);
        // Four lines and not eight: a second run with the same input replaces the listing instead
        // of adding to it.
        QCOMPARE(Lines().size(), 4);
    }
};

// The test class is declared in this source and not in a header, so the code that moc generates
// for its Q_OBJECT has to be included after it, or the program would not link.
FATTORITA_GUI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
