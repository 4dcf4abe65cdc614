// A secondary window: dialog frame, fixed size, shown and hidden by the
// program rather than run as a modal dialog. Esc does nothing; a close
// request (title bar, system menu, Alt+F4) calls FormClose, then hides it.
// Once hidden, it hands the activation back to the window that owns it.
#pragma once

#include <QDialog>

namespace platform {

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget *parent);

protected:
    virtual void FormClose() {}

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

}  // namespace platform
