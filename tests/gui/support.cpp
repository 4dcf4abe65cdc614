#include "support.h"

#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "windows.h"

#include <QCloseEvent>
#include <QPushButton>

#include <algorithm>

namespace support {

void CreateWindows()
{
    platform::Application &application = platform::Application::Instance();
    application.CreateForm(Form1);
    application.CreateForm(AboutBox);
    application.CreateForm(Form3);
    Form1->activateWindow();
    QVERIFY(WaitActive(Form1));
}

bool WaitActive(QWidget *window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

void DestroyWindows()
{
    platform::Application::Instance().DestroyForms();
    Form1 = nullptr;
    AboutBox = nullptr;
    Form3 = nullptr;
}

namespace {

Box Record(QMessageBox &box)
{
    Box seen;
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    QList<QAbstractButton *> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(), [](const QAbstractButton *a, const QAbstractButton *b) {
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
    platform::MessageBox::SetResponder([this, answer](QMessageBox &box) {
        // Keys and access keys reach only the active window.
        box.activateWindow();
        if (!WaitActive(&box))
            qWarning("the message box did not become active");
        seen << Record(box);
        answer(box);
    });
}

BoxAnswers::~BoxAnswers() { platform::MessageBox::SetResponder(nullptr); }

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
    return [](QMessageBox &box) { box.close(); };
}

}  // namespace support
