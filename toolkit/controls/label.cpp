/*
 * Changes of caption, font or AutoSize all end in FitToCaption, which resizes the label only while
 * AutoSize is on.
 */
#include "label.h"

#include <QEvent>

namespace kirilon {

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    // Keeps a caption that holds tags from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const QString &caption)
{
    setText(caption);
    FitToCaption();
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    FitToCaption();
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitToCaption();
}

void TLabel::FitToCaption()
{
    if (autoSize_)
        resize(sizeHint());
}

} // namespace kirilon
