#include "widgets/accessibility.h"

#include "widgets/announcement.h"
#include "widgets/controls.h"
#include "widgets/line_accessible.h"
#include "widgets/listing_view.h"
#include "widgets/number_field.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTextLayout>

#include <algorithm>

namespace widgets {

namespace {

// The caption of the label whose buddy the control is.
QString BuddyCaption(const QWidget &control)
{
    if (!control.parentWidget())
        return QString();
    for (const QLabel *label :
        control.parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == &control)
            return label->text().remove(u'&');
    return QString();
}

// Its own accessible name, else the caption of its label.
QString NameOf(const QWidget &control)
{
    return control.accessibleName().isEmpty() ? BuddyCaption(control) : control.accessibleName();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using ComboBoxBase = QAccessibleAttributesInterface;
#else
struct ComboBoxBase {};
#endif

// Asked for while the combo box is being built, before it is made editable:
// what it is is looked up each time.
class ComboBox final : public QAccessibleWidget, public ComboBoxBase {
public:
    explicit ComboBox(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QComboBox *combo() const { return static_cast<QComboBox *>(object()); }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Newer screen readers read an editable combo box's value from a field
    // they recognise as a one-line entry, which no Qt field says it is, and
    // else from the box's name (its label here); they take the value text
    // attribute first.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QList<QAccessible::Attribute> attributeKeys() const override
    {
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override
    {
        if (key != QAccessible::Attribute::Custom)
            return QVariant();
        return QVariant::fromValue(QHash<QString, QString>{
            { QStringLiteral("valuetext"),
                combo()->currentText() }});
    }
#endif

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString name = NameOf(*combo());
            return name.isEmpty() ? combo()->currentText() : name;
        }
        case QAccessible::Value:
            return combo()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = combo()->isEditable();
        state.expandable = true;
        state.expanded = combo()->view() && combo()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    // The list of offers, then the text field.
    int childCount() const override { return combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->object() == combo()->view())
            return 0;
        if (child && combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// The text field of an editable combo box, read as Qt reads a line edit, but
// for the selection made as the box takes the focus, which is kept from the
// screen reader (it reads the box and its value then).
class ComboField final : public LineAccessible<QLineEdit> {
public:
    using LineAccessible::LineAccessible;

    int selectionCount() const override
    {
        return box()->hasSelectedText() && !HoldsEntrySelection(*box()) ? 1 : 0;
    }

    // Laid out as the line edit lays out its text, and placed by its caret,
    // the one position it tells.
    QRect characterRect(int offset) const override
    {
        const QString text = box()->text();
        if (offset < 0 || offset >= text.size())
            return QRect();
        QTextLayout layout(text, box()->font());
        QTextOption option;
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // The caret's rectangle reaches as far to either side of it.
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.x() + caret.width() / 2
            + qRound(line.cursorToX(offset) - line.cursorToX(box()->cursorPosition()));
        return QRect(box()->mapToGlobal(QPoint(x, caret.y())),
            QSize(QFontMetrics(box()->font()).horizontalAdvance(text.at(offset)), caret.height()));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }

protected:
    void replace(int start, int end, const QString &text) override
    {
        box()->setSelection(start, end - start);
        box()->insert(text);
    }
};

QAccessibleInterface *Factory(const QString &class_name, QObject *object)
{
    if (class_name == u"QComboBox")
        if (auto *combo = qobject_cast<QComboBox *>(object))
            return new ComboBox(combo);
    if (class_name == u"QLineEdit")
        if (auto *field = qobject_cast<QLineEdit *>(object);
            field && qobject_cast<QComboBox *>(field->parent()))
            return new ComboField(field);
    if (class_name == u"widgets::Announcement")
        return Announcement::AccessibleFor(object);
    if (class_name == u"widgets::ListingView")
        return ListingView::AccessibleFor(object);
    if (class_name == u"widgets::NumberField")
        return NumberField::AccessibleFor(object);
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    // Once, however many times the windows are made (the tests make them for each case).
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
}

void NameFieldAfterBox(QComboBox &combo)
{
    if (QLineEdit *field = combo.lineEdit())
        field->setAccessibleName(NameOf(combo));
}

void DescribeByPanel(QWidget &window, QWidget &panel)
{
    QList<QLabel *> labels = panel.findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    labels.removeIf([](const QLabel *label) { return label->text().isEmpty(); });  // pictures
    std::stable_sort(labels.begin(), labels.end(), [](const QLabel *a, const QLabel *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QStringList texts;
    for (QLabel *label : labels) {
        texts << label->text().simplified();
        label->setBuddy(&panel);
    }
    window.setAccessibleDescription(texts.join(u", "));
}

}  // namespace widgets
