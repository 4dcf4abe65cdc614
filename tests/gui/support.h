// Shared by the window tests: a main() that runs a Qt Test class inside the
// program's own application object, the windows created as at start-up, and
// answers for the modal message boxes.
#pragma once

#include "application.h"
#include "dialogs.h"

#include <QAbstractButton>
#include <QList>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

namespace support {

// Creates the windows as start-up does, with Form1 shown and active.
void CreateWindows();
void DestroyWindows();

// Waits until the window is the application's active window. (The offscreen
// platform hands the activation over a moment after it says it has.)
bool WaitActive(QWidget *window);

// Types the number into Edit1 and the divisor into ComboBox1 as the program
// would set them, then clicks "Esegui".
void Evaluate(const QString &number, const QString &divisor);

// The text a label, button or group box shows as its caption, an edit box or
// combo box its text.
QString Caption(const QWidget *w);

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
std::function<void(QMessageBox &)> Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
std::function<void(QMessageBox &)> CloseBox();

}  // namespace support

#define FATTORITA_GUI_TEST_MAIN(TestClass)                                                                             \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                                                             \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        platform::Application application(argc, argv);                                                                 \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
