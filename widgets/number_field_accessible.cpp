#include "widgets/line_accessible.h"
#include "widgets/number_field.h"

namespace widgets {

namespace {

class NumberFieldAccessible final : public LineAccessible<NumberField> {
public:
    using LineAccessible::LineAccessible;

    QRect characterRect(int offset) const override
    {
        const QRect rect = box()->characterRect(offset);
        return rect.isEmpty() ? rect : QRect(box()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return static_cast<int>(box()->positionAt(box()->mapFromGlobal(point)));
    }

protected:
    void replace(int start, int end, const QString &text) override { box()->replace(start, end - start, text); }
};

}  // namespace

QAccessibleInterface *NumberField::AccessibleFor(QObject *object)
{
    auto *field = qobject_cast<NumberField *>(object);
    return field ? new NumberFieldAccessible(field) : nullptr;
}

}  // namespace widgets
