#include "support.h"

#include "ui_unit1.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "windows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <algorithm>

namespace support {

void CreateWindows()
{
    ::CreateWindows(platform::Application::Instance());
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

void Evaluate(const QString &number, const QString &divisor)
{
    Form1->ui->Edit1->setText(number);
    Form1->ui->ComboBox1->setEditText(divisor);
    QTest::mouseClick(Form1->ui->BitBtn1, Qt::LeftButton);
}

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
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    return QString();
}

QString ShownHint(QWidget *w, QPoint at)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(an earlier hint stayed on screen)");
    QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &help);
    return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText() : QString();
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
