#include "input_discard_scope.h"

#include <QCoreApplication>
#include <QEvent>

namespace kirilon {

namespace {

bool IsUserRequest(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::Close:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return true;
    default:
        return event.isInputEvent();
    }
}

} // namespace

InputDiscardScope::InputDiscardScope()
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputDiscardScope::~InputDiscardScope()
{
    // Input may still sit in the window system's queue or among the posted
    // events: deliver it all now, while the filter still drops it.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputDiscardScope::eventFilter(QObject *, QEvent *event)
{
    return IsUserRequest(*event);
}

} // namespace kirilon
