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

// Each box is modal, and what follows its answer is given as then: it runs
// once the box has gone, before the call returns where the system lets a
// handler wait for an answer (Linux, Windows), and after the handler has
// returned where it does not (the browser).

// Title "Error", stop icon, the one button "OK".
void ErrorBox(const QString &message, std::function<void()> then = {});

// Title "Confirm", question icon, "&Yes", "&No", "Cancel" from left to
// right. Enter answers Yes, Esc and the title-bar close answer Cancel.
void ConfirmationBox(const QString &message, std::function<void(Answer)> then);

// The given title, stop icon, one "OK" button.
void FailureBox(const QString &title, const QString &message, std::function<void()> then = {});

// A box centred on the screen rather than on its parent window.
class MessageBox : public QMessageBox {
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

    // Tests answer boxes through this: it is called with each box once the box
    // is on screen and its modal loop runs. Empty: the user answers, and the
    // program never sets it. It is the tests' seam, and process-wide on
    // purpose: a box is made inside the handler that shows it, and there is no
    // other way to reach it once its loop runs without waiting for a time.
    static void SetResponder(std::function<void(QMessageBox &)> responder);

protected:
    void showEvent(QShowEvent *event) override;
};

}  // namespace platform
