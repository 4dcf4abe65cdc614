#include "platform/controls.h"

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

void FocusByProgram(QWidget &control)
{
    control.setFocus(Qt::OtherFocusReason);
    QLineEdit *edit = qobject_cast<QLineEdit *>(&control);
    if (auto *combo = qobject_cast<QComboBox *>(&control))
        edit = combo->lineEdit();
    if (edit)
        edit->selectAll();
    if (auto *field = qobject_cast<NumberField *>(&control))
        field->selectAll();
}

}  // namespace platform
