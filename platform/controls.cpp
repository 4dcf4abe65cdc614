#include "platform/controls.h"

#include <QFocusEvent>

#include <stdexcept>

namespace platform {

void MakeFreeTextCombo(QComboBox &combo)
{
    combo.setInsertPolicy(QComboBox::NoInsert);
    // The completer would swallow the first Enter and rewrite texts that
    // match an item case-insensitively.
    combo.setCompleter(nullptr);
    // When its field loses the focus, the box would pick the item matching the
    // typed text and report that as a choice from the list. The connection is
    // Qt's own, made with a private slot's name: should a Qt version name it
    // otherwise, the window must not open quietly wrong.
    if (!QObject::disconnect(combo.lineEdit(), SIGNAL(editingFinished()), &combo, SLOT(_q_editingFinished())))
        throw std::logic_error("the combo box's own choice on leaving its field could not be switched off");
}

namespace {

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
            case Qt::OtherFocusReason:
                // The edit box's own focus handling keeps a selection for these reasons.
                static_cast<QLineEdit *>(watched)->selectAll();
                break;
            default:  // mouse, window activation, closing menus
                break;
            }
        }
        return false;
    }
};

}  // namespace

void SelectAllOnFocus(QLineEdit &edit) { edit.installEventFilter(new SelectAllFilter(&edit)); }

void FocusByProgram(QWidget &control)
{
    control.setFocus(Qt::OtherFocusReason);
    QLineEdit *edit = qobject_cast<QLineEdit *>(&control);
    if (auto *combo = qobject_cast<QComboBox *>(&control))
        edit = combo->lineEdit();
    if (edit)
        edit->selectAll();
}

}  // namespace platform
