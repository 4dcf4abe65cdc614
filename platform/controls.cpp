#include "platform/controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace platform {

namespace {

// The field of a free-text combo box. An editable QComboBox listens to its
// field's editingFinished (sent on Enter and when the field loses the
// focus) and then picks the item whose text matches the field, reporting it
// as a choice from the list. Here the field finishes its editing without
// telling anyone; nothing else in the program listens to that signal.
class FreeTextField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        const bool had_selection = hasSelectedText();
        {
            const QSignalBlocker quiet(this);
            QLineEdit::focusOutEvent(event);
        }
        // Losing the focus may drop the selection: that one is still told.
        if (had_selection && !hasSelectedText())
            emit selectionChanged();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // Enter changes no text; it only finishes the editing.
        const QSignalBlocker quiet(this);
        QLineEdit::keyPressEvent(event);
    }
};

}  // namespace

void MakeFreeTextCombo(QComboBox &combo)
{
    combo.setInsertPolicy(QComboBox::NoInsert);
    combo.setLineEdit(new FreeTextField(&combo));
    // The completer (which setLineEdit gives the new field) would swallow the
    // first Enter and rewrite texts that match an item case-insensitively.
    combo.setCompleter(nullptr);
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
