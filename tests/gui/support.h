// Shared by the window tests: a main() that runs a Qt Test class inside the
// program's own application object, the windows created as at start-up, their
// controls found by name, and answers for the modal message boxes.
#pragma once

#include "platform/application.h"
#include "platform/message_boxes.h"
#include "widgets/listing_view.h"
#include "widgets/number_field.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <functional>

class QScreen;
class TForm1;
class TAboutBox;
class TForm3;

// The windows of the test under way, as start-up made them; set from
// support::CreateWindows to support::DestroyWindows.
extern TForm1 *Form1;
extern TAboutBox *AboutBox;
extern TForm3 *Form3;

namespace support {

// Creates the windows as start-up does, with Form1 shown and active.
void CreateWindows();
void DestroyWindows();

// A test class whose every test function starts from freshly created windows.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CreateWindows(); }
    void cleanup() { DestroyWindows(); }
};

// The child of window with this object name; the test stops if there is none.
template <class T> T *Find(const QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(window->objectName()),
            T::staticMetaObject.className(), name);
    return found;
}

// The main window's controls, menus and menu items by the names they have
// always had; valid from CreateWindows to DestroyWindows.
struct MainWindowControls {
    QWidget *centralwidget;
    QLabel *Label1, *Label2, *Label3, *Label4;
    widgets::NumberField *Edit1;
    QComboBox *ComboBox1;
    QToolButton *SpeedButton1;
    QGroupBox *GroupBox1;
    QPushButton *BitBtn1, *BitBtn2;
    widgets::ListingView *Memo1;
    QMenu *PopupMenu1, *File1, *N1;
    QAction *Esegui1, *Esegui2, *Refresh1, *Refresh2, *Esci1, *Uscita1, *Testo1, *About1, *About2,
        *N2;
};
const MainWindowControls &Main();

// On Wayland the compositor alone places windows and moves the pointer: a
// client can ask for neither. Tests of either skip there, with this reason.
bool OnWayland();
#define FATTORITA_SKIP_POINTER_MOVES_ON_WAYLAND()                                                  \
    do {                                                                                           \
        if (support::OnWayland())                                                                  \
            QSKIP(                                                                                 \
                "moves the pointer, which on Wayland only the compositor does (QCursor::setPos)"); \
    } while (false)

// Menus opened by the test's own keys have no input of the compositor's seat
// behind them: on Wayland the compositor may close them, or take the
// keyboard from the window as they close, at any moment.
#define FATTORITA_SKIP_MENUS_BY_OWN_KEYS_ON_WAYLAND()                                              \
    do {                                                                                           \
        if (support::OnWayland())                                                                  \
            QSKIP("opens menus by the test's own keys, which on Wayland, with no input of the "    \
                  "compositor's seat behind them, may close or take the keyboard away at any "     \
                  "moment");                                                                       \
    } while (false)

// Whether the frame stands centred on the screen, within a pixel or two. On
// Wayland it is not checked (the compositor places every window) and the
// test says so.
bool CentredOnScreen(const QRect &frame, const QScreen *screen);

// Waits until the window is the application's active window. (The offscreen
// platform hands the activation over a moment after it says it has.)
bool WaitActive(QWidget *window);

// Types the number into Edit1 and the divisor into ComboBox1 as the program
// would set them, then clicks "Esegui".
void Evaluate(const QString &number, const QString &divisor);

// What a child test process wrote on its standard output, its lines ending
// in "\n" (on Windows, its C library ends them in "\r\n").
QString ChildOutput(QProcess &child);

// The text a label, button or group box shows as its caption, an edit box or
// combo box its text.
QString Caption(const QWidget *w);

// The captions of the window's own labels, buttons and group boxes (not
// those of the windows it owns) that their boxes cut, and the wrapped texts
// that run out of theirs; none, if every text shows whole.
QStringList CutCaptions(const QWidget &window);

// The hint that shows when the pointer rests on the control at that point,
// as plain text; empty if none shows.
QString ShownHint(QWidget *w, QPoint at = QPoint(3, 3));

// What a message box showed.
struct Box {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;  // left to right
    QString default_button, escape_button;
    QRect frame;
    bool modal = false;
};

// While it lives, every box that opens is recorded and then answered.
class BoxAnswers {
public:
    explicit BoxAnswers(std::function<void(QMessageBox &)> answer);
    ~BoxAnswers();
    BoxAnswers(const BoxAnswers &) = delete;
    BoxAnswers &operator=(const BoxAnswers &) = delete;

    QList<Box> seen;
};

// Answers: a click on the button with this text, a key, the title-bar close.
std::function<void(QMessageBox &)> Click(const QString &button_text);
std::function<void(QMessageBox &)> Press(
    Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
std::function<void(QMessageBox &)> CloseBox();

}  // namespace support

namespace support {

// Runs tests inside the program's application object, on the offscreen
// platform unless another is chosen. The application takes no command line;
// run reads argc and argv for Qt Test.
int GuiTestMain(int argc, char **argv, const std::function<int()> &run);

}  // namespace support

#define FATTORITA_GUI_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return support::GuiTestMain(argc, argv, [&] {                                              \
            TestClass test;                                                                        \
            return QTest::qExec(&test, argc, argv);                                                \
        });                                                                                        \
    }
