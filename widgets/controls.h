// Behaviour of single controls that the windows rely on.
#pragma once

#include "widgets/number_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>

namespace widgets {

// The change event of an edit box: every change of its text, also one made
// by the program; setting the text it already has raises nothing.
template <class Handler> void OnChange(QLineEdit &edit, QObject &context, Handler handler)
{
    QObject::connect(
        &edit, &QLineEdit::textChanged, &context, [handler](const QString &) { handler(); });
}

template <class Handler> void OnChange(NumberField &field, QObject &context, Handler handler)
{
    QObject::connect(
        &field, &NumberField::textChanged, &context, [handler](const QString &) { handler(); });
}

// The change event of an editable combo box: the user's typing, deleting,
// cutting and pasting in its field, and every choice from its list (mouse,
// arrow keys); never a change made by the program.
template <class Handler> void OnChange(QComboBox &combo, QObject &context, Handler handler)
{
    QObject::connect(combo.lineEdit(), &QLineEdit::textEdited, &context,
        [handler](const QString &) { handler(); });
    QObject::connect(&combo, &QComboBox::activated, &context, [handler](int) { handler(); });
}

// Sets up an editable combo box as a free text field with a list of offers:
// Enter neither adds the text to the list nor completes it, and an
// on-screen keyboard neither corrects it nor capitalises it.
void MakeFreeTextCombo(QComboBox &combo);

// Whether the field of such a combo box holds the selection made as the box
// took the focus, untouched since: a screen reader is not told of it.
bool HoldsEntrySelection(const QLineEdit &field);

// Moves the keyboard focus to the control as the program does. An edit box,
// or the field of an editable combo box, selects its whole text at once:
// when the window is not active yet (a message box has just closed) the
// focus itself arrives only with the window's activation.
void FocusByProgram(QWidget &control);

}  // namespace widgets
