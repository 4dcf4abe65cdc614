// A secondary window: dialog frame, fixed size, shown and hidden by the
// program rather than run as a modal dialog, while the form that owns it is
// disabled. Esc does nothing; a close request (title bar, system menu,
// Alt+F4) calls FormClose, which enables the owner again, then hides it.
// Once hidden, it hands the activation back to the window that owns it.
#pragma once

#include <QDialog>

namespace platform {

class Form;

class SecondaryWindow : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool centredOnFirstShow READ centredOnFirstShow WRITE setCentredOnFirstShow)
public:
    // A window of owner's: shown on top of it (its transient parent), with no
    // task-bar button of its own; not its child, so that the one that made
    // both (the application) owns it alone.
    explicit SecondaryWindow(Form &owner);

    bool centredOnFirstShow() const { return centred_on_first_show_; }
    void setCentredOnFirstShow(bool centred) { centred_on_first_show_ = centred; }

    // Shows the window in its normal state as the active window, then
    // disables the owner.
    void ShowOverOwner();
    // Hides the window, then enables the owner again.
    void HideReturningToOwner();

protected:
    // The close request's handler: gives the owner its input back.
    virtual void FormClose();

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Form &owner_;
    bool centred_on_first_show_ = false;
    bool shown_before_ = false;
};

}  // namespace platform
