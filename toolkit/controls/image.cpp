/*
 * Pairs a pixmap widget with an accessibility factory, which the widget's constructor registers
 * and which answers only for TImage objects.
 */
#include "image.h"

#include "forms/accessible_registry.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace kirilon {

namespace {

// A picture is a graphic to a screen reader.
class AccessibleImage : public QAccessibleWidget {
public:
    explicit AccessibleImage(TImage *image) : QAccessibleWidget(image, QAccessible::Graphic) {}
};

QAccessibleInterface *MakeAccessibleImage(QObject *object)
{
    if (auto *image = dynamic_cast<TImage *>(object))
        return new AccessibleImage(image);
    return nullptr;
}

} // namespace

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    RegisterAccessibleInterface(MakeAccessibleImage);
}

void TImage::SetPicture(const QPixmap &picture)
{
    picture_ = picture;
    // Queues a repaint through the event loop, so several changes in a row may share one.
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A null pixmap, as before the first SetPicture, draws nothing.
    painter.drawPixmap(0, 0, picture_);
}

} // namespace kirilon
