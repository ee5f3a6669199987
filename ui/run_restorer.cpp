/*
 * Ties the button's disabled state to an object's lifetime, so leaving the scope by return or
 * exception restores the window.
 */
#include "run_restorer.h"

#include "controls/button.h"
#include "controls/progress_bar.h"

namespace kirilon {

// The focus is read in the initializer list, before the body disables the button.
TRunRestorer::TRunRestorer(TButton &button, TProgressBar &bar)
    : button_(button), bar_(bar), buttonHadFocus_(button.window()->focusWidget() == &button)
{
    button_.SetEnabled(false);
}

TRunRestorer::~TRunRestorer()
{
    button_.SetEnabled(true);
    if (buttonHadFocus_)
        button_.setFocus(Qt::OtherFocusReason);
    bar_.SetPosition(0);
}

} // namespace kirilon
