#include "platform/hints.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// Where a control keeps its switch; only SetShowHint writes it.
constexpr char kShowHint[] = "platform_showHint";

constexpr qsizetype kLongestWord = 60, kWordEnd = 24, kLongestHint = 1000;

// A hint window shows what fits on the screen. Laying out the whole of a hint
// that holds a number of a million digits would freeze the window for
// seconds, so very long words are shown by their two ends; the hint itself
// keeps its whole text.
QString Shortened(const QString &hint)
{
    QString shown;
    qsizetype start = 0;
    while (start < hint.size()) {
        qsizetype end = start;
        while (end < hint.size() && hint[end] != u' ')
            ++end;
        const qsizetype length = end - start;
        if (length > kLongestWord)
            shown += hint.mid(start, kWordEnd) + u'\u2026' + hint.mid(end - kWordEnd, kWordEnd);
        else
            shown += hint.mid(start, length);
        if (end < hint.size())
            shown += u' ';
        start = end + 1;
    }
    if (shown.size() > kLongestHint)
        shown = shown.left(kLongestHint / 2) + QStringLiteral(" \u2026 ") + shown.right(kLongestHint / 2);
    return shown;
}

}  // namespace

void SetHint(QWidget &control, const QString &hint)
{
    if (control.toolTip() == hint)
        return;
    control.setToolTip(hint);
    // The hint is what assistive technology reads as the control's
    // description; a very long one (a sentence with a number of millions of
    // digits) as the hint window shows it, by the two ends of its long words.
    const QString description = hint.size() > kLongestHint ? Shortened(hint) : QString();
    if (description != control.accessibleDescription()) {
        control.setAccessibleDescription(description);  // tells of the change itself
    } else {
        QAccessibleEvent changed(&control, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

QString Hint(const QWidget &control) { return control.toolTip(); }

void SetShowHint(QWidget &control, bool show) { control.setProperty(kShowHint, show); }

bool ShowsHint(const QWidget &control)
{
    for (const QWidget *w = &control; w; w = w->parentWidget()) {
        const QVariant show = w->property(kShowHint);
        if (show.isValid())
            return show.toBool();
        if (w->isWindow())
            break;
    }
    return true;
}

namespace {

// The nearest control, from the one under the pointer up to its window, that
// has a hint: inner parts of a control (a combo box's text field, a memo's
// viewport) show the control's hint.
QWidget *HintControl(QWidget *under_pointer)
{
    for (QWidget *w = under_pointer; w; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// Hints are shown as the text they hold, never read as markup, and on one
// line unless they hold a line break or are wider than the screen.
QString Displayed(const QString &hint, const QScreen *screen)
{
    const QString shown = Shortened(hint);
    const QFontMetrics metrics(QToolTip::font());
    const int room = screen ? screen->availableGeometry().width() : 1024;
    bool fits = true;
    for (const QStringView line : QStringView(shown).split(u'\n'))
        fits = fits && metrics.horizontalAdvance(line.toString()) <= room;
    const QString wrap = fits ? QStringLiteral("pre") : QStringLiteral("pre-wrap");
    return QStringLiteral("<p style='white-space:%1'>").arg(wrap) + shown.toHtmlEscaped() + QStringLiteral("</p>");
}

class HintSwitch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        QWidget *control = HintControl(static_cast<QWidget *>(watched));
        if (!control || !ShowsHint(*control)) {
            QToolTip::hideText();
            return true;
        }
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(
            help->globalPos(), Displayed(control->toolTip(), QGuiApplication::screenAt(help->globalPos())), control);
        return true;
    }
};

}  // namespace

void InstallHintSwitch(QApplication &application) { application.installEventFilter(new HintSwitch(&application)); }

}  // namespace platform
