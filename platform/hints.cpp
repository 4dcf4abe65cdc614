#include "platform/hints.h"

#include "platform/look.h"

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

// Where a control keeps its switch and its hint; only SetShowHint and
// SetHint write them.
constexpr char kShowHint[] = "platform_showHint";
constexpr char kHint[] = "platform_hint";

constexpr qsizetype kLongestWord = 60, kWordEnd = 24, kLongestHint = 1000;

QStringList Parts(const QWidget &control)
{
    const QVariant parts = control.property(kHint);
    return parts.isValid() ? parts.toStringList() : QStringList{control.toolTip()};
}

qsizetype Length(const QStringList &parts)
{
    qsizetype length = 0;
    for (const QString &part : parts)
        length += part.size();
    return length;
}

// The same texts, found first by where they lie.
bool SameParts(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!(a[i].constData() == b[i].constData() && a[i].size() == b[i].size()) && a[i] != b[i])
            return false;
    return true;
}

// A word read piece by piece: whole while it is short, else by its two ends.
class Word {
public:
    void Add(QStringView piece)
    {
        length_ += piece.size();
        if (head_.size() <= kLongestWord)
            head_ += piece.left(kLongestWord + 1 - head_.size());
        tail_ = (tail_ + piece.right(kWordEnd).toString()).right(kWordEnd);
    }
    void MoveTo(QString &shown)
    {
        shown += length_ > kLongestWord ? head_.left(kWordEnd) + u'\u2026' + tail_ : head_;
        *this = Word();
    }

private:
    qsizetype length_ = 0;
    QString head_, tail_;
};

// A hint window shows what fits on the screen. Laying out the whole of a hint
// that holds a number of a million digits would freeze the window for
// seconds, so very long words are shown by their two ends; the hint itself
// keeps its whole text.
QString Shortened(const QStringList &parts)
{
    QString shown;
    Word word;
    for (const QString &part : parts) {
        for (QStringView rest(part);;) {
            const qsizetype blank = rest.indexOf(u' ');
            if (blank < 0) {
                word.Add(rest);
                break;
            }
            word.Add(rest.left(blank));
            word.MoveTo(shown);
            shown += u' ';
            rest = rest.mid(blank + 1);
        }
    }
    word.MoveTo(shown);
    if (shown.size() > kLongestHint)
        shown = shown.left(kLongestHint / 2) + QStringLiteral(" \u2026 ")
            + shown.right(kLongestHint / 2);
    return shown;
}

// A sentence with a number of millions of digits is read as the hint
// window shows it.
QString AsRead(const QStringList &parts)
{
    return Length(parts) > kLongestHint ? Shortened(parts) : parts.join(QString());
}

}  // namespace

void SetHint(QWidget &control, const QString &hint) { SetHint(control, QStringList{hint}); }

void SetHint(QWidget &control, const QStringList &parts)
{
    if (SameParts(Parts(control), parts))
        return;
    control.setToolTip(QString());
    control.setProperty(kHint, parts);
    // The hint is what assistive technology reads as the control's
    // description.
    const QString description = AsRead(parts);
    if (description != control.accessibleDescription()) {
        control.setAccessibleDescription(description);  // tells of the change itself
    } else {
        QAccessibleEvent changed(&control, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

QString Hint(const QWidget &control) { return Parts(control).join(QString()); }

QString HintAsRead(const QWidget &control)
{
    // What SetHint wrote; before it wrote any, the form's tooltip.
    const QString written = control.accessibleDescription();
    return written.isEmpty() ? AsRead(Parts(control)) : written;
}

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
        if (Length(Parts(*w)) != 0)
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// Hints are shown as the text they hold, never read as markup, and on one
// line unless they hold a line break or are wider than the screen.
QString Displayed(const QStringList &hint, const QScreen *screen)
{
    const QString shown = Shortened(hint);
    const QFontMetrics metrics(QToolTip::font());
    const int room = screen ? screen->availableGeometry().width() : 1024;
    bool fits = true;
    for (const QStringView line : QStringView(shown).split(u'\n'))
        fits = fits && metrics.horizontalAdvance(line.toString()) <= room;
    const QString wrap = fits ? QStringLiteral("pre") : QStringLiteral("pre-wrap");
    return QStringLiteral("<p style='white-space:%1'>").arg(wrap) + shown.toHtmlEscaped()
        + QStringLiteral("</p>");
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
        KeepClassicHints();
        QToolTip::showText(help->globalPos(),
            Displayed(Parts(*control), QGuiApplication::screenAt(help->globalPos())), control);
        return true;
    }
};

}  // namespace

void InstallHintSwitch(QApplication &application)
{
    application.installEventFilter(new HintSwitch(&application));
}

}  // namespace platform
