/*
 * Tells a result to a screen reader in one of two ways, chosen when built: an event sent for the
 * parent, or this widget named, described and shown, which AccessibleFor presents as a
 * notification.
 */
#include "widgets/announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QtGlobal>

namespace widgets {

Announcement::Announcement(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    hide();
}

void Announcement::announce(const QString &title, const QString &text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(
        parentWidget(), text.isEmpty() ? title : title + QStringLiteral(", ") + text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    // Shown again, it is presented again.
    hide();
    // Set while hidden, so that the widget already carries the new texts when it shows.
    setAccessibleName(title);
    setAccessibleDescription(text);
    show();
#endif
}

void Announcement::withdraw()
{
    hide();
    setAccessibleName(QString());
    setAccessibleDescription(QString());
}

QAccessibleInterface *Announcement::AccessibleFor(QObject *object)
{
    // Null for an object of another class.
    auto *announcement = qobject_cast<Announcement *>(object);
    return announcement ? new QAccessibleWidget(announcement, QAccessible::Notification) : nullptr;
}

}  // namespace widgets
