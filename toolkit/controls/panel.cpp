#include "panel.h"

#include "bevel_painter.h"

#include <QPainter>
#include <QPalette>

namespace kirilon {

TPanel::TPanel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    const QRect outer = rect();
    DrawEdge(painter, outer, colours.color(QPalette::Dark), colours.color(QPalette::Light));
    DrawEdge(painter, outer.adjusted(1, 1, -1, -1), colours.color(QPalette::Light), colours.color(QPalette::Dark));
}

} // namespace kirilon
