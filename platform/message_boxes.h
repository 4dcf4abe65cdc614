// The program's modal message boxes: the Error box, the Confirmation box and
// the boxes that report unexpected failures. All of them are centred on the
// screen and keep their buttons in the order given, whatever the desktop's
// usual order.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace platform {

enum class Answer { Yes, No, Cancel };

// Modal; title "Error", stop icon, the one button "OK".
void ErrorBox(const QString &message);

// Modal; title "Confirm", question icon, "&Yes", "&No", "Cancel" from left to
// right. Enter answers Yes, Esc and the title-bar close answer Cancel.
Answer ConfirmationBox(const QString &message);

// Modal; the given title, stop icon, one "OK" button.
void FailureBox(const QString &title, const QString &message);

// A box centred on the screen rather than on its parent window.
class MessageBox : public QMessageBox {
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

    // Tests answer boxes through this: it is called with each box once the box
    // is on screen and its modal loop runs. Empty: the user answers.
    static void SetResponder(std::function<void(QMessageBox &)> responder);

protected:
    void showEvent(QShowEvent *event) override;
};

}  // namespace platform
