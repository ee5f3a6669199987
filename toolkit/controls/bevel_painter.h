#pragma once

class QColor;
class QPainter;
class QRect;

namespace kirilon {

// Draws a one-pixel 3-D edge inside `rect`: `topLeft` along the top and left
// sides, `bottomRight` along the bottom and right ones. A lowered edge is
// shadow above highlight, a raised one the other way round.
void DrawEdge(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight);

} // namespace kirilon
