/*
 * Notes the active window on construction and reactivates it on destruction if it is still
 * visible.
 */
#include "active_window_keeper.h"

#include <QApplication>

namespace kirilon {

TActiveWindowKeeper::TActiveWindowKeeper() : window_(QApplication::activeWindow()) {}

TActiveWindowKeeper::~TActiveWindowKeeper()
{
    if (window_ && window_->isVisible())
        window_->activateWindow();
}

} // namespace kirilon
