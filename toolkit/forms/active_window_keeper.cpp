#include "active_window_keeper.h"

#include "application.h"

#include <QApplication>

namespace kirilon {

namespace {

// The window system hands activation over asynchronously: right after another
// modal window closed, no window may be active yet although the main window
// is about to be. The main window is then the one to return to.
QWidget *WindowToReturnTo()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return Application.MainForm();
}

} // namespace

TActiveWindowKeeper::TActiveWindowKeeper() : window_(WindowToReturnTo()) {}

TActiveWindowKeeper::~TActiveWindowKeeper()
{
    if (window_ && window_->isVisible())
        window_->activateWindow();
}

} // namespace kirilon
