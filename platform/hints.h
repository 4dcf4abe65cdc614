// Hints are tooltips with a switch per control. A control whose switch has
// not been set follows its parent, and a window whose switch has not been set
// shows its hints. Switching a hint off keeps its text. Disabled controls
// show their hints too.
#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace platform {

void SetHint(QWidget &control, const QString &hint);
QString Hint(const QWidget &control);
void SetShowHint(QWidget &control, bool show);

// Whether the control's hint would show, following its parents' switches.
bool ShowsHint(const QWidget &control);

// Makes the application honour the switches.
void InstallHintSwitch(QApplication &application);

}  // namespace platform
