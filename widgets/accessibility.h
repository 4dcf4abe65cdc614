// What assistive technology reads of the windows, where Qt's own reading
// needs help.
#pragma once

class QComboBox;
class QWidget;

namespace widgets {

// A combo box is named after its label, as the other inputs are, with its
// text as its value; Qt on Linux would name it after its text. Its field is
// read as Qt reads a line edit, without the selection made as the box takes
// the focus; its list and opening the list are as Qt gives them. The
// program's own boxes (ListingView, NumberField) are read as texts, an
// Announcement as a notification.
void InstallAccessibility();  // once is enough; more calls do nothing

// The text field of an editable combo box, where the focus is, takes the
// box's name: a screen reader asked where it is hears the label.
void NameFieldAfterBox(QComboBox &combo);

// A window that says what it has to say in short labels on a panel (the
// About box): the labels, in reading order, become the window's description,
// which a screen reader reads with the title as the window opens. Each label
// is tied to the panel, so that none is read a second time as loose text
// (and none is left out for being short, as Orca leaves out loose texts of
// fewer than three words in a dialog).
void DescribeByPanel(QWidget &window, QWidget &panel);

}  // namespace widgets
