// A main window that behaves like a form of the classic desktop toolkits:
// a default button for Enter, one pop-up menu for the window and all its
// controls.
#pragma once

#include <QMainWindow>

class QMenu;
class QPushButton;

namespace platform {

class Form : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    // Enter in a control that does not take Enter itself clicks this button;
    // a focused push button takes Enter for itself, a memo swallows it.
    void SetDefaultButton(QPushButton *button);

    // Opens at the pointer on a right click anywhere in the window, and at the
    // focused control's top-left corner on the Menu key.
    void SetPopupMenu(QMenu *menu);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPushButton *default_button_ = nullptr;
    QMenu *popup_menu_ = nullptr;
};

}  // namespace platform
