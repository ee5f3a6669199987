#include "bevel.h"

#include <QPainter>
#include <QPalette>

namespace kirilon {

TBevel::TBevel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    // QPainter's rectangles with a one-pixel pen cover width + 1 pixels, hence -2.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(0, 0, width() - 2, height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(1, 1, width() - 2, height() - 2);
}

} // namespace kirilon
