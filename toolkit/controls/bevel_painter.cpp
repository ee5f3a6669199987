/*
 * Draws the edge as two lines per colour. `bottomRight` comes second, so it covers the top-right
 * and bottom-left corner pixels that both colours touch.
 */
#include "bevel_painter.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace kirilon {

void DrawEdge(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace kirilon
