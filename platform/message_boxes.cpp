#include "platform/message_boxes.h"

#include "platform/activation.h"
#include "platform/application.h"
#include "platform/geometry.h"
#include "platform/look.h"
#include "platform/process.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace platform {

namespace {

std::function<void(QMessageBox &)> &Responder()
{
    static std::function<void(QMessageBox &)> responder;
    return responder;
}

}  // namespace

void MessageBox::SetResponder(std::function<void(QMessageBox &)> responder)
{
    Responder() = std::move(responder);
}

void MessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    // A box with a parent window is centred on that window; ours go to the
    // middle of the screen.
    CentreOnScreen(*this);
    if (Responder()) {
        QPointer<QMessageBox> box(this);
        QTimer::singleShot(0, this, [box] {
            if (box && box->isVisible())
                Responder()(*box);
        });
    }
}

namespace {

// The box over the main window, which owns it: a Wayland compositor, which
// places every window itself, centres a box on its owner, and the box is
// never left without one while the main window is there. Before the main
// window exists, the box stands alone.
MessageBox *NewBox(QMessageBox::Icon icon, const QString &title, const QString &message)
{
    QWidget *owner = Application::Instance().main_form();
    if (!owner)
        owner = QApplication::activeWindow();
    auto *box = new MessageBox(icon, title, message, QMessageBox::NoButton, owner);
    KeepClassicLook(*box);
    return box;
}

// Roles other than ActionRole are reordered after the desktop's button
// layout; ActionRole buttons stay in the order they were added.
QPushButton *AddButton(QMessageBox &box, const QString &text)
{
    return box.addButton(text, QMessageBox::ActionRole);
}

// Runs the box modally over its owner (NewBox), then makes the owner active
// again once the box has gone (a window manager whose focus follows the
// pointer would otherwise leave it inactive, and the keys typed next would
// be lost), then gives the box to answered and deletes it. The box is on the
// heap, a child of its owner: the end of the session destroys the windows
// while the box waits, and the box with them.
void Run(MessageBox *box, std::function<void(const QMessageBox &)> answered)
{
    const QPointer<QWidget> owner = box->parentWidget();
    AskThen(*box, [box = QPointer<MessageBox>(box), owner, answered = std::move(answered)] {
        if (owner)
            ActivateWindow(*owner);
        if (!box)
            return;
        answered(*box);
        delete box;
    });
}

void ShowOkBox(QMessageBox::Icon icon, const QString &title, const QString &message,
    std::function<void()> then)
{
    MessageBox *box = NewBox(icon, title, message);
    QPushButton *ok = AddButton(*box, QStringLiteral("OK"));
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    Run(box, [then = std::move(then)](const QMessageBox &) {
        if (then)
            then();
    });
}

}  // namespace

void ErrorBox(const QString &message, std::function<void()> then)
{
    ShowOkBox(QMessageBox::Critical, QStringLiteral("Error"), message, std::move(then));
}

void FailureBox(const QString &title, const QString &message, std::function<void()> then)
{
    ShowOkBox(QMessageBox::Critical, title, message, std::move(then));
}

void ConfirmationBox(const QString &message, std::function<void(Answer)> then)
{
    MessageBox *box = NewBox(QMessageBox::Question, QStringLiteral("Confirm"), message);
    QPushButton *yes = AddButton(*box, QStringLiteral("&Yes"));
    QPushButton *no = AddButton(*box, QStringLiteral("&No"));
    QPushButton *cancel = AddButton(*box, QStringLiteral("Cancel"));
    box->setDefaultButton(yes);
    box->setEscapeButton(cancel);  // also what closing the box answers
    Run(box, [yes, no, then = std::move(then)](const QMessageBox &answered) {
        const QAbstractButton *clicked = answered.clickedButton();
        then(clicked == yes ? Answer::Yes : clicked == no ? Answer::No : Answer::Cancel);
    });
}

}  // namespace platform
