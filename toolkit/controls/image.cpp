#include "image.h"

#include "forms/accessible_controls.h"

#include <QPainter>

namespace kirilon {

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    InstallAccessibleControls();
}

void TImage::SetPicture(const QPixmap &picture)
{
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

} // namespace kirilon
