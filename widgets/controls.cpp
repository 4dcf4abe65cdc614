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

// Marks the field's whole text, selected as the box takes the focus (by Tab,
// by its access key, or by the program), as chosen for the user. A screen
// reader hears of the box itself as it enters; Qt tells that selection first,
// from the field, and a screen reader would read the value twice (and say
// "unselected" on leaving).
constexpr char kEntrySelection[] = "fattoritaEntrySelection";

bool WholeTextSelected(const QLineEdit &field)
{
    return field.hasSelectedText() && field.selectedText().size() == field.text().size();
}

void MarkEntrySelection(QLineEdit &field, bool marked)
{
    field.setProperty(kEntrySelection, marked);
}

class EntrySelection final : public QObject {
public:
    explicit EntrySelection(QComboBox &combo) : QObject(&combo), combo_(combo)
    {
        // Any other selection is the user's own.
        QLineEdit *field = combo.lineEdit();
        connect(field, &QLineEdit::selectionChanged, this,
            [field] { MarkEntrySelection(*field, false); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (again_ || event->type() != QEvent::FocusIn || !combo_.lineEdit())
            return false;
        QLineEdit &field = *combo_.lineEdit();
        const bool had_it = WholeTextSelected(field);
        again_ = true;
        QCoreApplication::sendEvent(watched, event);
        again_ = false;
        if (!had_it && WholeTextSelected(field))
            MarkEntrySelection(field, true);
        return true;
    }

private:
    QComboBox &combo_;
    bool again_ = false;
};

}  // namespace

bool HoldsEntrySelection(const QLineEdit &field)
{
    return field.property(kEntrySelection).toBool() && WholeTextSelected(field);
}

void MakeFreeTextCombo(QComboBox &combo)
{
    combo.setInsertPolicy(QComboBox::NoInsert);
    // The completer would swallow the first Enter and rewrite texts that
    // match an item case-insensitively.
    combo.setCompleter(nullptr);
    // Typed as it stands, without corrections or capitals from an on-screen
    // keyboard (its text field takes the box's hints).
    combo.setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    auto *quiet = new QuietFinish(combo);
    combo.installEventFilter(quiet);
    combo.lineEdit()->installEventFilter(quiet);
    combo.installEventFilter(new EntrySelection(combo));
}

void FocusByProgram(QWidget &control)
{
    control.setFocus(Qt::OtherFocusReason);
    QLineEdit *edit = qobject_cast<QLineEdit *>(&control);
    if (auto *combo = qobject_cast<QComboBox *>(&control))
        edit = combo->lineEdit();
    if (edit) {
        const bool had_it = WholeTextSelected(*edit);
        edit->selectAll();
        if (!had_it && qobject_cast<QComboBox *>(&control))
            MarkEntrySelection(*edit, true);
    }
    if (auto *field = qobject_cast<NumberField *>(&control))
        field->selectAll();
}

}  // namespace widgets
