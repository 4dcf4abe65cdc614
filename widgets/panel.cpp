/*
 * Draws up to two nested one-pixel bevels; None takes no room, so an inner bevel without an outer
 * one lies at the edge.
 */
#include "widgets/panel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace widgets {

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect bevel = rect();
    for (const Bevel b : {outer_, inner_}) {
        if (b == None)
            continue;
        qDrawShadePanel(&painter, bevel, palette(), b == Lowered, 1);
        bevel.adjust(1, 1, -1, -1);
    }
}

}  // namespace widgets
