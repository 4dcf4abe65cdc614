// Hints are tooltips with a switch per control. A control's switch is its
// "showHint" property; a control without one follows its parent, and a
// window without one shows its hints. Switching a hint off keeps its text.
// Disabled controls show their hints too.
#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace platform {

inline constexpr char kShowHint[] = "showHint";

void SetHint(QWidget &control, const QString &hint);
QString Hint(const QWidget &control);
void SetShowHint(QWidget &control, bool show);

// Whether the control's hint would show, following its parents' switches.
bool ShowsHint(const QWidget &control);

// Makes the application honour the switches.
void InstallHintSwitch(QApplication &application);

}  // namespace platform
