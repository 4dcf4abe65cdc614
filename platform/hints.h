// Hints are tooltips with a switch per control. A control whose switch has
// not been set follows its parent, and a window whose switch has not been set
// shows its hints. Switching a hint off keeps its text. Disabled controls
// show their hints too.
#pragma once

#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

namespace platform {

void SetHint(QWidget &control, const QString &hint);
// A hint held as the parts it is joined from, each sharing the text it came
// from: a sentence around a number of millions of digits holds no copy of it.
void SetHint(QWidget &control, const QStringList &parts);
// The hint's text: the one set, else the form's tooltip.
QString Hint(const QWidget &control);
// The hint as assistive technology reads it (its description): a very long
// one by the two ends of its long words, as the hint window shows it.
QString HintAsRead(const QWidget &control);
void SetShowHint(QWidget &control, bool show);

// Whether the control's hint would show, following its parents' switches.
bool ShowsHint(const QWidget &control);

// Makes the application honour the switches.
void InstallHintSwitch(QApplication &application);

}  // namespace platform
