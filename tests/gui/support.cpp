/*
 * Runs a test class inside the application object and gives each test function new windows, whose
 * addresses and controls are kept in shared pointers and a lookup table. The application must
 * exist before CreateWindows, and that table and those pointers are usable only until
 * DestroyWindows. The other helpers work on live widgets: they wait for activation, read or
 * measure captions and fetch tooltips. Message boxes are handled by a responder that BoxAnswers
 * installs, which records each box and then passes it to an answer such as Click or Press.
 */
#include "tests/gui/support.h"

#include "ui/start_up.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"

#include <QHelpEvent>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <algorithm>

// Borrowed addresses: the windows are destroyed through Application::DestroyForms, so never delete
// through these pointers.
TForm1 *Form1 = nullptr;
TAboutBox *AboutBox = nullptr;
TForm3 *Form3 = nullptr;

namespace support {

namespace {

MainWindowControls main_controls;

// The initialisers are positional and must follow the member order of MainWindowControls. Swapping
// two of the same type, such as Label1 and Label2, would still compile. Find ends the process on a
// missing name, so no entry is null.
MainWindowControls FindMainWindowControls()
{
    const TForm1 *w = Form1;
    return {Find<QWidget>(w, "centralwidget"), Find<QLabel>(w, "Label1"), Find<QLabel>(w, "Label2"),
        Find<QLabel>(w, "Label3"), Find<QLabel>(w, "Label4"),
        Find<widgets::NumberField>(w, "Edit1"), Find<QComboBox>(w, "ComboBox1"),
        Find<QToolButton>(w, "SpeedButton1"), Find<QGroupBox>(w, "GroupBox1"),
        Find<QPushButton>(w, "BitBtn1"), Find<QPushButton>(w, "BitBtn2"),
        Find<widgets::ListingView>(w, "Memo1"), Find<QMenu>(w, "PopupMenu1"),
        Find<QMenu>(w, "File1"), Find<QMenu>(w, "N1"), Find<QAction>(w, "Esegui1"),
        Find<QAction>(w, "Esegui2"), Find<QAction>(w, "Refresh1"), Find<QAction>(w, "Refresh2"),
        Find<QAction>(w, "Esci1"), Find<QAction>(w, "Uscita1"), Find<QAction>(w, "Testo1"),
        Find<QAction>(w, "About1"), Find<QAction>(w, "About2"), Find<QAction>(w, "N2")};
}

}  // namespace

int GuiTestMain(int, char **argv, const std::function<int()> &run)
{
    // Has to precede the application object, because Qt picks its platform plugin while
    // constructing it. A value already set in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application application(argv);
    return application.ExitCode(run());
}

const MainWindowControls &Main() { return main_controls; }

void CreateWindows()
{
    // The leading :: selects the start-up function instead of this one. The result's members are
    // references, so the addresses taken below outlive this local.
    const Windows windows = ::CreateWindows(platform::Application::Instance());
    Form1 = &windows.main;
    AboutBox = &windows.about;
    Form3 = &windows.problem;
    // The lookup searches from Form1, so that pointer must be set first.
    main_controls = FindMainWindowControls();
    Form1->activateWindow();
    // On failure this records the error and returns, and Qt Test then skips the test function
    // because init failed.
    QVERIFY(WaitActive(Form1));
}

bool OnWayland() { return QGuiApplication::platformName().startsWith(u"wayland"); }

bool CentredOnScreen(const QRect &frame, const QScreen *screen)
{
    if (OnWayland()) {
        qInfo("SKIP: centring not checked: on Wayland the compositor places every window");
        return true;
    }
    // Adds the horizontal and vertical offsets: (1, 1) gives 2 and passes, (2, 1) gives 3 and
    // fails. The whole screen is the measure, not the area left free by a task bar.
    return (frame.center() - screen->geometry().center()).manhattanLength() <= 2;
}

bool WaitActive(QWidget *window)
{
    // Processes events while waiting and gives up with false after Qt's default timeout.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

void DestroyWindows()
{
    // Emptied so that a stray use of Main() between tests finds null pointers and not destroyed
    // widgets.
    main_controls = {};
    platform::Application::Instance().DestroyForms();
    Form1 = nullptr;
    AboutBox = nullptr;
    Form3 = nullptr;
}

void Evaluate(const QString &number, const QString &divisor)
{
    Main().Edit1->setText(number);
    Main().ComboBox1->setEditText(divisor);
    QTest::mouseClick(Main().BitBtn1, Qt::LeftButton);
}

QString ChildOutput(QProcess &child)
{
    // Takes only what has arrived so far and removes it from the process's buffer, so let the
    // child finish before calling.
    return QString::fromUtf8(child.readAllStandardOutput())
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Access-key ampersands are kept, as in "&OK". Controls of other kinds, such as a panel, give an
// empty string.
QString Caption(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->title();
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *field = qobject_cast<const widgets::NumberField *>(w))
        return field->text();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    return QString();
}

QStringList CutCaptions(const QWidget &window)
{
    QStringList cut;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        // isVisibleTo asks whether the control would show if the window did, so a window not yet
        // opened can be checked too.
        if (label->window() != &window || !label->isVisibleTo(&window) || label->text().isEmpty())
            continue;
        const QFontMetrics metrics = label->fontMetrics();
        const QRect box = label->contentsRect();
        // Wrapped text is judged by the height it needs at the box's width, single-line text by
        // its full width and line height. Small allowances absorb rounding of font metrics.
        const bool fits = label->wordWrap()
            ? metrics.boundingRect(QRect(0, 0, box.width(), 1000), Qt::TextWordWrap, label->text())
                    .height()
                <= box.height() + 1
            : label->sizeHint().width() <= label->width()
                && metrics.height() <= label->height() + 2;
        if (!fits)
            cut << label->text();
    }
    // The size hint includes margins around the text, so up to 8 pixels may be missing: a button
    // 75 wide is reported once its hint exceeds 83.
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (button->window() == &window && button->isVisibleTo(&window) && !button->text().isEmpty()
            && button->sizeHint().width() > button->width() + 8)
            cut << button->text();
    for (const QGroupBox *group : window.findChildren<QGroupBox *>()) {
        QString title = group->title();
        // The ampersand is not drawn, so it must not count towards the width; the reported title
        // keeps it.
        title.remove(u'&');
        if (group->window() == &window && group->isVisibleTo(&window)
            && group->fontMetrics().horizontalAdvance(title) + 8 > group->width())
            cut << group->title();
    }
    return cut;
}

QString ShownHint(QWidget *w, QPoint at)
{
    // A hint left from an earlier call would otherwise be taken for this control's.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(an earlier hint stayed on screen)");
    QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &help);
    return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText()
                                 : QString();
}

namespace {

Box Record(QMessageBox &box)
{
    Box seen;
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    QList<QAbstractButton *> buttons = box.buttons();
    // buttons() does not promise the order on screen, which varies with the platform's style, so
    // the positions decide. The box must already be laid out.
    std::sort(
        buttons.begin(), buttons.end(), [](const QAbstractButton *a, const QAbstractButton *b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
    for (const QAbstractButton *button : buttons)
        seen.buttons << button->text();
    if (box.defaultButton())
        seen.default_button = box.defaultButton()->text();
    if (box.escapeButton())
        seen.escape_button = box.escapeButton()->text();
    seen.frame = box.frameGeometry();
    seen.modal = box.isModal();
    return seen;
}

}  // namespace

BoxAnswers::BoxAnswers(std::function<void(QMessageBox &)> answer)
{
    // The responder holds this object's address, hence the deleted copying and the destructor that
    // removes it. That destructor does not put an earlier responder back, so keep one BoxAnswers
    // alive at a time.
    platform::MessageBox::SetResponder([this, answer](QMessageBox &box) {
        // Keys and access keys reach only the active window.
        box.activateWindow();
        // Only warns, so that the box is still answered and its modal loop can end.
        if (!WaitActive(&box))
            qWarning("the message box did not become active");
        // Recorded before answering, since the answer usually closes the box.
        seen << Record(box);
        answer(box);
    });
}

BoxAnswers::~BoxAnswers() { platform::MessageBox::SetResponder(nullptr); }

// The text must match exactly, ampersand included; without a match nothing is clicked and the box
// stays open.
std::function<void(QMessageBox &)> Click(const QString &button_text)
{
    return [button_text](QMessageBox &box) {
        for (QAbstractButton *button : box.buttons())
            if (button->text() == button_text)
                QTest::mouseClick(button, Qt::LeftButton);
    };
}

std::function<void(QMessageBox &)> Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return [key, modifiers](QMessageBox &box) {
        QWidget *target = box.focusWidget() ? box.focusWidget() : &box;
        QTest::keyClick(target, key, modifiers);
    };
}

std::function<void(QMessageBox &)> CloseBox()
{
    // QMessageBox ignores a close request when it has no escape button.
    return [](QMessageBox &box) { box.close(); };
}

}  // namespace support
