#include "widgets/controls.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace widgets {

namespace {

// An editable QComboBox listens to its field's editingFinished (sent on Enter
// and when the box loses the focus) and then picks the item whose text
// matches the field, reporting it as a choice from the list. Both events
// reach the field through the box (which hands them on) or straight; here
// each is delivered again with the field silent, so the editing finishes
// without telling anyone. Nothing else in the program listens to the
// field's signals of those moments.
class QuietFinish final : public QObject {
public:
    QuietFinish(QComboBox &combo) : QObject(&combo), combo_(combo) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (again_ || !Finishes(*event) || !combo_.lineEdit())
            return false;
        QLineEdit &field = *combo_.lineEdit();
        const bool had_selection = field.hasSelectedText();
        again_ = true;
        {
            const QSignalBlocker quiet(field);
            QCoreApplication::sendEvent(watched, event);
        }
        again_ = false;
        // Losing the focus may drop the selection: that one is still told.
        if (had_selection && !field.hasSelectedText())
            emit field.selectionChanged();
        return true;
    }

private:
    static bool Finishes(const QEvent &event)
    {
        if (event.type() == QEvent::FocusOut)
            return true;
        if (event.type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<const QKeyEvent &>(event).key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

    QComboBox &combo_;
    bool again_ = false;
};

}  // namespace

void MakeFreeTextCombo(QComboBox &combo)
{
    combo.setInsertPolicy(QComboBox::NoInsert);
    // The completer would swallow the first Enter and rewrite texts that
    // match an item case-insensitively.
    combo.setCompleter(nullptr);
    auto *quiet = new QuietFinish(combo);
    combo.installEventFilter(quiet);
    combo.lineEdit()->installEventFilter(quiet);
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

}  // namespace widgets
