// The About window and the problem-text window: their layouts, and how they
// are shown over the main window, which takes no input while one is open.

#include "tests/gui/support.h"
#include "tests/listing_text.h"

#include "platform/window_state.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "widgets/panel.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QScreen>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using namespace Qt::StringLiterals;

namespace {

using support::Find;
using support::Main;

using support::Caption;

// Called by both layout _data functions before their first row, because Qt Test wants the columns
// declared first. A row then streams five values in this order and with these types; CheckLayout
// fetches them back by column name.
void AddLayoutColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixels");
}

// Finds the row's control by object name anywhere below the window, then compares its parent, box,
// caption and font. A failed check returns from this function only, so the test functions call it
// as their last step.
void CheckLayout(QWidget *window)
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, pixels);
    QWidget *w = window->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    if (geometry.width() > 0)
        QCOMPARE(w->geometry(), geometry);
    else  // as wide as its text draws, one line high
        QCOMPARE(w->geometry(),
            QRect(
                geometry.topLeft(), QSize(w->fontMetrics().boundingRect(Caption(w)).width(), 13)));
    QCOMPARE(Caption(w), caption);
    // QFontInfo reports the font really in use, so a substituted font of another size is noticed.
    // QFont itself would only repeat what was requested.
    QCOMPARE(QFontInfo(w->font()).pixelSize(), pixels);
    // Labels without text, such as ProgramIcon, have nothing to wrap and are passed over.
    if (auto *label = qobject_cast<QLabel *>(w); label && !caption.isEmpty()) {
        // Fixed boxes: the text wraps at blanks inside the box and fits its height.
        const QRect needed = w->fontMetrics().boundingRect(QRect(0, 0, w->width(), 1000),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
        // One pixel of excess height is tolerated: Label3 of the problem window, 25 high, may need
        // 26. The 1000 above is just a height that never limits the wrapping.
        QVERIFY2(needed.width() <= w->width() && needed.height() <= w->height() + 1,
            qPrintable(caption));
    }
}

// Measures the frame, title bar and borders included, not the client area. On Wayland the helper
// returns true without measuring.
bool IsCentred(const QWidget *window)
{
    return support::CentredOnScreen(window->frameGeometry(), window->screen());
}

// The invariant: at most one secondary window visible, and the main window
// disabled exactly while one is.
void CheckInvariant()
{
    const int visible = int(AboutBox->isVisible()) + int(Form3->isVisible());
    QVERIFY(visible <= 1);
    // IsFormEnabled is asked instead of QWidget::isEnabled, which stays true for the main window
    // while a secondary one is open; mainWindowTakesNoInputWhileAboutIsOpen checks that as well.
    QCOMPARE(platform::IsFormEnabled(*Form1), visible == 0);
}

}  // namespace

// The inherited init and cleanup run around each data row too, so a row starts with new windows
// and may end with one still open. Qt Test pairs a slot with its rows by the _data suffix, so the
// two names must change together.
class SecondaryWindowsTest : public support::WindowTest {
    Q_OBJECT

private slots:
    // Positions are relative to the parent named in the same row, so Panel1's children are placed
    // inside the panel and not in the window.
    void aboutWindowLayout_data()
    {
        AddLayoutColumns();
        QTest::newRow("Panel1") << u"Panel1"_s << u"AboutBox"_s << QRect(8, 8, 281, 161) << u""_s
                                << 11;
        QTest::newRow("ProgramIcon")
            << u"ProgramIcon"_s << u"Panel1"_s << QRect(32, 24, 41, 41) << u""_s << 11;
        QTest::newRow("ProductName")
            << u"ProductName"_s << u"Panel1"_s << QRect(144, 16, 80, 24) << u"Fattorità"_s << 19;
        QTest::newRow("Version") << u"Version"_s << u"Panel1"_s << QRect(152, 40, 59, 13)
                                 << u"Versione 1.0"_s << 11;
        // The width of 0 selects the text-sized branch of CheckLayout.
        QTest::newRow("Copyright") << u"Copyright"_s << u"Panel1"_s << QRect(64, 128, 0, 13)
                                   << u"Scritto dagli autori di Fattorità"_s << 11;
        QTest::newRow("Label1") << u"Label1"_s << u"Panel1"_s << QRect(144, 56, 75, 13)
                                << u"Anno   1996/97"_s << 11;
        QTest::newRow("OKButton") << u"OKButton"_s << u"AboutBox"_s << QRect(111, 180, 75, 25)
                                  << u"OK"_s << 11;
    }
    void aboutWindowLayout() { CheckLayout(AboutBox); }

    void problemWindowLayout_data()
    {
        AddLayoutColumns();
        // The ampersand belongs to the expected text, since Caption returns a button's text
        // unstripped. It marks O as the access key that accessKeyOOfTheProblemWindow presses.
        QTest::newRow("Button1") << u"Button1"_s << u"Form3"_s << QRect(160, 200, 105, 33)
                                 << u"&OK"_s << 11;
        QTest::newRow("GroupBox1")
            << u"GroupBox1"_s << u"Form3"_s << QRect(8, 8, 409, 185) << u""_s << 11;
        QTest::newRow("Label1") << u"Label1"_s << u"GroupBox1"_s << QRect(24, 16, 377, 41)
                                << "Si costruisca un programma che calcoli la fattorità di un "
                                   "numero (grande, dato come "
                                   "stringa) per un numero primo k. Per far questo:"
                                << 11;
        QTest::newRow("Label2") << u"Label2"_s << u"GroupBox1"_s << QRect(24, 56, 256, 13)
                                << u"- verificare che il divisore sia primo. (teorema di Wilson)"_s
                                << 11;
        // Qt Test stores a plain char literal in a QString column by reading it as UTF-8, so the
        // superscript two arrives as one character, the same as with the _s literals.
        QTest::newRow("Label3")
            << u"Label3"_s << u"GroupBox1"_s << QRect(24, 80, 377, 25)
            << "- determinare i resti delle successive potenza di 10*k; se 10==a1 mod k, "
               "10\u00b2=100 mod k==a2 mod k ..."
            << 11;
        QTest::newRow("Label4") << u"Label4"_s << u"GroupBox1"_s << QRect(24, 112, 377, 33)
                                << "- se n=bn*bn-1*..b1*b0 è la scrittura posizionale di n risulta "
                                   "n==b0+b1*a1+..+bn*an "
                                   "mod k ed n è divisbile per k se n==0 mod k."
                                << 11;
        QTest::newRow("Label5") << u"Label5"_s << u"GroupBox1"_s << QRect(120, 160, 160, 13)
                                << u"Nota: \"==\" si legga \"è congruo a\""_s << 11;
    }
    void problemWindowLayout() { CheckLayout(Form3); }

    // Looks at both windows as start-up leaves them, created but not yet opened. Their tie to the
    // main window is made by the window system's transient parent, which
    // mainWindowTakesNoInputWhileAboutIsOpen checks once About is on screen.
    void bothAreFixedDialogsOwnedByTheMainWindow()
    {
        for (QWidget *window : {static_cast<QWidget *>(AboutBox), static_cast<QWidget *>(Form3)}) {
            QCOMPARE(window->windowType(), Qt::Dialog);
            QVERIFY(!(window->windowFlags()
                & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
            // Equal minimum and maximum sizes are what keeps the user from resizing the window.
            QCOMPARE(window->minimumSize(), window->maximumSize());
            QCOMPARE(
                window->parentWidget(), nullptr);  // the application's, not the main window's child
            QVERIFY(!window->isVisible());
        }
        QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About"));
        QCOMPARE(AboutBox->size(), QSize(298, 213));
        QCOMPARE(Form3->windowTitle(), QStringLiteral("Testo del Problema"));
        QCOMPARE(Form3->size(), QSize(427, 239));
        // The two windows differ here on purpose of the check: only About's button is the default
        // one. Making Button1 default as well would fail the next line.
        QVERIFY(Find<QPushButton>(AboutBox, "OKButton")->isDefault());
        QVERIFY(!Find<QPushButton>(Form3, "Button1")->isDefault());
        QCOMPARE(Find<widgets::Panel>(AboutBox, "Panel1")->bevelOuter(), widgets::Panel::Lowered);
        QCOMPARE(Find<widgets::Panel>(AboutBox, "Panel1")->bevelInner(), widgets::Panel::Raised);
    }

    // The label is 41 x 41 and the icon 32 x 32, so the picture has to sit unscaled at the top
    // left with panel showing around it. The properties are checked first, then the pixels really
    // drawn.
    void programIconIsDrawnAtItsOwnSizeInTheCorner()
    {
        const QPixmap icon = Find<QLabel>(AboutBox, "ProgramIcon")->pixmap();
        QCOMPARE(icon.size(), QSize(32, 32));
        QVERIFY(!Find<QLabel>(AboutBox, "ProgramIcon")->hasScaledContents());
        QCOMPARE(Find<QLabel>(AboutBox, "ProgramIcon")->alignment(), Qt::AlignLeft | Qt::AlignTop);
        Form1->About1Click();
        QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
        const QImage drawn = Find<QLabel>(AboutBox, "ProgramIcon")->grab().toImage();
        // The label's last pixel, (40, 40), lies outside the icon and supplies the background
        // colour to compare with.
        const QColor panel = drawn.pixelColor(40, 40);
        QCOMPARE(drawn.pixelColor(0, 0), QColor(Qt::black));    // the icon's black background ...
        QCOMPARE(drawn.pixelColor(31, 31), QColor(Qt::black));  // ... fills 32 x 32 ...
        QCOMPARE(drawn.pixelColor(36, 36), panel);              // ... and no more
        // Without this, a black panel would let the three pixel checks above pass and prove
        // nothing about where the icon ends.
        QVERIFY(panel != QColor(Qt::black));
    }

    void openingShowsTheWindowCentredWithTheFocusOnItsButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("About") << u"About"_s;
        QTest::newRow("Testo") << u"Testo"_s;
    }
    // Runs the same steps for either window. The first opening goes through the menu action and
    // the second calls the main window's handler directly, so both ways in are covered.
    void openingShowsTheWindowCentredWithTheFocusOnItsButton()
    {
        QFETCH(QString, window);
        const bool about = window == "About";
        QWidget *secondary
            = about ? static_cast<QWidget *>(AboutBox) : static_cast<QWidget *>(Form3);
        QWidget *button = about ? static_cast<QWidget *>(Find<QPushButton>(AboutBox, "OKButton"))
                                : static_cast<QWidget *>(Find<QPushButton>(Form3, "Button1"));
        about ? Main().About2->trigger() : Main().Testo1->trigger();
        QVERIFY(support::WaitActive(secondary));
        // Must come before the move below, because centring is expected of the first opening only;
        // the second has to keep the position.
        QVERIFY(IsCentred(secondary));
        QCOMPARE(QApplication::focusWidget(), button);
        CheckInvariant();

        // Moved, closed and opened again: where it was left, same texts, same button.
        secondary->move(secondary->pos() + QPoint(-40, 30));
        // Read back instead of computed, so an adjustment of the requested position does not count
        // as a difference later.
        const QPoint moved = secondary->pos();
        // Space clicks a focused push button whether or not it is the default, so one key serves
        // both windows.
        QTest::keyClick(button, Qt::Key_Space);
        QTRY_VERIFY(!secondary->isVisible());
        CheckInvariant();
        about ? Form1->About1Click() : Form1->Testo1Click();
        QVERIFY(support::WaitActive(secondary));
        QCOMPARE(secondary->pos(), moved);
        QCOMPARE(QApplication::focusWidget(), button);
        CheckInvariant();
        secondary->close();  // the title-bar close
        QVERIFY(!secondary->isVisible());
        CheckInvariant();
        QVERIFY(AboutBox && Form3);  // hidden, never destroyed
    }

    // Aims keys, clicks, menus and the wheel at the main window while About is open, checks that
    // nothing changed, then closes About and checks that input works again. 1001 = 7 * 143, so the
    // evaluation that finally runs must answer "SI".
    void mainWindowTakesNoInputWhileAboutIsOpen()
    {
        Main().Edit1->setText(QStringLiteral("1001"));
        Main().ComboBox1->setEditText(QStringLiteral("7"));
        // Set before About opens, so that the later checks can tell whether the focus survived.
        Main().Edit1->setFocus();
        Form1->About1Click();
        QVERIFY(support::WaitActive(AboutBox));
        // Shown over the main window (no task-bar button of its own).
        QCOMPARE(AboutBox->windowHandle()->transientParent(), Form1->windowHandle());

        // Nothing should open a message box here. If one does open, it is recorded and closed, so
        // the test fails on no_box.seen below instead of hanging in a modal loop.
        support::BoxAnswers no_box([](QMessageBox &box) { box.close(); });
        // These events name their target directly, so they do not depend on which window holds the
        // keyboard. The main window itself has to turn them away.
        QTest::keyClicks(Main().Edit1, QStringLiteral("5"));
        QTest::keyClick(Main().Edit1, Qt::Key_Return);
        QTest::mouseClick(Main().BitBtn1, Qt::LeftButton);
        QTest::mouseClick(Main().Memo1->viewport(), Qt::LeftButton);
        QTest::mouseClick(Main().ComboBox1, Qt::LeftButton);
        QTest::mouseClick(Main().BitBtn2, Qt::LeftButton);
        QTest::mouseClick(Main().SpeedButton1, Qt::LeftButton);
        // Keys and clicks that reached the menus would leave a popup open, which the
        // activePopupWidget check below would find.
        QTest::keyClick(Form1, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(Form1, Qt::Key_F, Qt::AltModifier);
        QTest::mouseClick(Form1->menuBar(), Qt::LeftButton, {},
            Form1->menuBar()->actionGeometry(Main().N1->menuAction()).center());
        // Built by hand because a simulated click on a widget does not bring a context menu event
        // with it.
        QContextMenuEvent popup(
            QContextMenuEvent::Mouse, QPoint(3, 3), Main().Memo1->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(Main().Memo1->viewport(), &popup);
        // A turn of the wheel over the divisor box, as the window system delivers it.
        QWheelEvent wheel(QPointF(5, 5), Main().ComboBox1->mapToGlobal(QPointF(5, 5)), QPoint(),
            QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event is marked as coming from the window system and handed to notify directly,
        // since sendEvent would clear the mark again. The delta of -120 is one notch downwards.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(Main().ComboBox1, &wheel);
        // That something does not happen cannot be polled for, so queued events get a fixed time
        // to take effect before the checks.
        QTest::qWait(300);

        // Not even the focus moved: Enter after closing About answers the question.
        QCOMPARE(Form1->focusWidget(), Main().Edit1);
        // A wheel turn that got through could have selected another divisor.
        QCOMPARE(Main().ComboBox1->currentText(), u"7"_s);

        QCOMPARE(Main().Edit1->text(), QStringLiteral("1001"));
        // The answer still reads "X", so neither Enter nor the click on BitBtn1 started an
        // evaluation.
        QCOMPARE(Main().Label3->text(), QStringLiteral("X"));
        QCOMPARE(listing::Text(*Main().Memo1), QString());
        QVERIFY(no_box.seen.isEmpty());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(!Form3->isVisible());  // "Testo" cannot be reached
        CheckInvariant();
        // The main window keeps its looks: its controls are not greyed.
        QVERIFY(Main().Edit1->isEnabled() && Main().BitBtn1->isEnabled() && Form1->isEnabled());

        // The About window stays fully usable, and gives control back.
        QTest::keyClick(Find<QPushButton>(AboutBox, "OKButton"), Qt::Key_Return);
        QVERIFY(!AboutBox->isVisible());
        CheckInvariant();
        // Activation passes back a moment after About hides, hence the retry; the next key needs
        // the main window active.
        QTRY_COMPARE(QApplication::activeWindow(), Form1);
        // Goes to whatever holds the focus, which proves that Edit1 got it back without being
        // clicked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Main().Label3->text(), u"SI"_s);
        QTest::keyClicks(Main().Edit1, QStringLiteral("5"));
        // The four characters of 1001 plus the typed 5. A 5 that had leaked in earlier would make
        // it six.
        QCOMPARE(Main().Edit1->text().size(), 5);
    }

    // The key goes to the focused control, not to a button looked up by name, so the test also
    // fails if the focus lands elsewhere on opening.
    void enterRightAfterOpeningAboutHidesIt()
    {
        Main().About1->trigger();
        QVERIFY(support::WaitActive(AboutBox));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!AboutBox->isVisible());
        CheckInvariant();
    }

    // A plain QDialog hides on Escape; these two windows must stay.
    void escapeDoesNothingInEither()
    {
        Form1->About1Click();
        QVERIFY(support::WaitActive(AboutBox));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(AboutBox->isVisible());
        // About has to be closed before the problem window opens, as only one of the two may be
        // visible at a time.
        AboutBox->OKButtonClick();

        Form1->Testo1Click();
        QVERIFY(support::WaitActive(Form3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(Form3->isVisible());
        CheckInvariant();
    }

    void accessKeyOOfTheProblemWindow_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("O") << int(Qt::NoModifier);
        QTest::newRow("Alt+O") << int(Qt::AltModifier);
    }
    // Qt derives Alt+O from the caption "&OK" by itself. The bare O is a separate case that the
    // window must also accept while its button has the focus.
    void accessKeyOOfTheProblemWindow()
    {
        QFETCH(int, modifiers);
        Form1->Testo1Click();
        QVERIFY(support::WaitActive(Form3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::KeyboardModifiers(modifiers));
        // A button set off by its shortcut is released a moment after the key, so hiding is waited
        // for.
        QTRY_VERIFY(!Form3->isVisible());
        CheckInvariant();
    }

    void problemTextWrapsInsideItsBox()
    {
        Form1->Testo1Click();
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
        QLabel *text1 = Find<QLabel>(Form3, "Label1");
        QVERIFY(text1->wordWrap());
        QCOMPARE(text1->size(), QSize(377, 41));  // did not widen to one long line
        // Shows that the text would not fit on one line, without which the wrapping checks would
        // mean little.
        QVERIFY(text1->fontMetrics().horizontalAdvance(text1->text()) > 377);
        // Something is drawn on the second line, nothing right of the box.
        QGroupBox *group = Find<QGroupBox>(Form3, "GroupBox1");
        const QImage drawn = group->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The grabbed image counts device pixels while widget positions are logical, so
        // coordinates are multiplied by this ratio. At 2, the point (12, 60) is read at (24, 120).
        const qreal ratio = drawn.devicePixelRatio();
        // The labels begin at x = 24, so x = 12 is bare background.
        const QColor face = drawn.pixelColor(12 * ratio, 60 * ratio);
        // The label is a child of the group box, so its geometry fits the grabbed picture without
        // conversion: x from 24 to 400, y from 16 to 56.
        const QRect box = text1->geometry();
        bool second_line_inked = false;
        // Reads one row of pixels 20 below the label's top, at y = 36, which lies within the
        // second line of text.
        for (int x = box.left(); x <= box.right(); ++x)
            second_line_inked = second_line_inked
                || drawn.pixelColor(x * ratio, (box.top() + 20) * ratio) != face;
        QVERIFY(second_line_inked);
        // Covers the strip from x = 401 to 404 beside the label. The last four columns of the 409
        // wide box are left out because its border is there.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.right() + 1; x < group->width() - 4; ++x)
                QVERIFY2(drawn.pixelColor(x * ratio, y * ratio) == face,
                    qPrintable(u"ink at %1, %2"_s.arg(x).arg(y)));
    }
};

// Supplies main(). The .moc file is included after it because the Q_OBJECT class is defined in a
// .cpp file, and its generated code needs to see that definition.
FATTORITA_GUI_TEST_MAIN(SecondaryWindowsTest)
#include "secondary_test.moc"
