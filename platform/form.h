// A main window that behaves like a form of the classic desktop toolkits:
// shown as soon as it is created and centred the first time, when its layout
// asks for it; a default button for Enter; one pop-up menu for the window and
// all its controls; and a disabled state in which it takes no input but
// keeps its looks (window_state.h).
#pragma once

#include <QMainWindow>
#include <QPointer>

class QMenu;
class QPushButton;

namespace platform {

// Makes every action of the window captioned "-" a separator, which a menu
// draws as a line with nothing of its caption.
void MarkSeparators(QWidget &window);

class Form : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(bool visibleOnCreate READ visibleOnCreate WRITE setVisibleOnCreate)
    Q_PROPERTY(bool centredOnFirstShow READ centredOnFirstShow WRITE setCentredOnFirstShow)
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Shown by Application::CreateForm as soon as it is created.
    bool visibleOnCreate() const { return visible_on_create_; }
    void setVisibleOnCreate(bool visible) { visible_on_create_ = visible; }

    bool centredOnFirstShow() const { return centred_on_first_show_; }
    void setCentredOnFirstShow(bool centred) { centred_on_first_show_ = centred; }

    // Enter in a control that does not take Enter itself clicks this button;
    // a focused push button takes Enter for itself.
    void SetDefaultButton(QPushButton *button);

    // Keys typed while the menu bar waits for a menu's letter, after Esc,
    // that open no menu go back to the control the user left.
    void FollowMenuBarKeys();

    // Opens at the pointer on a right click anywhere in the window, and at the
    // focused control's top-left corner on the Menu key.
    void SetPopupMenu(QMenu *menu);

    // See SetFormEnabled.
    bool IsFormEnabled() const { return form_enabled_; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend void SetFormEnabled(Form &form, bool enabled);

    void MarkDefault();

    bool visible_on_create_ = false;
    bool centred_on_first_show_ = false;
    bool shown_before_ = false;
    bool form_enabled_ = true;
    QPushButton *default_button_ = nullptr;
    QMenu *popup_menu_ = nullptr;
    QPointer<QWidget> control_before_menus_;
};

}  // namespace platform
