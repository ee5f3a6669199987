#pragma once

#include <QPointer>
#include <QWidget>

namespace kirilon {

// Remembers the window that is active when it is made and makes that window
// active again when it goes, if the window is still shown: a modal box or
// dialog hands the input back to where the user was.
class TActiveWindowKeeper {
public:
    TActiveWindowKeeper();
    ~TActiveWindowKeeper();

    TActiveWindowKeeper(const TActiveWindowKeeper &) = delete;
    TActiveWindowKeeper &operator=(const TActiveWindowKeeper &) = delete;

private:
    QPointer<QWidget> window_;
};

} // namespace kirilon
