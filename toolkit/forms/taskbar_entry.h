#pragma once

#include <QPointer>
#include <QString>
#include <QWindow>

class QWidget;

namespace kirilon {

// Windows' taskbar shows a button for each visible window that no other
// window owns, and names it with that window's caption. The application's
// title is not the main window's caption, so a window of the application's
// own stands for it there, as the platform's own application object has
// one: captioned with the title, one pixel out of sight, and owning the
// main window, which then has no button of its own. Activating it (from the
// taskbar or with Alt+Tab) activates the window that takes input;
// minimising the main window hides it and minimises this one instead, and
// restoring this one shows the main window again.
class TTaskbarEntry : public QWindow {
public:
    TTaskbarEntry(QWidget &mainWindow, const QString &title);

    // Whether the platform names taskbar buttons by the caption of the
    // window they stand for (Windows), so that the application needs one.
    static bool Needed();

private:
    void PassActivationOn(QWindow *active);
    void MinimiseInsteadOf(Qt::WindowState state);
    void ShowAgainWhenRestored(Qt::WindowState state);

    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> focus_;   // the main window's focused control while it is minimised
};

} // namespace kirilon
