#include "taskbar_entry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace kirilon {

bool TTaskbarEntry::Needed()
{
    return QGuiApplication::platformName() == u"windows";
}

TTaskbarEntry::TTaskbarEntry(QWidget &mainWindow, const QString &title) : mainWindow_(&mainWindow)
{
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setTitle(title);
    // Out of sight: one pixel beyond the top left corner of the screens.
    const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
    setGeometry(screens.left() - 100, screens.top() - 100, 1, 1);
    show();

    // The main window's native window is made now, owned by this one.
    mainWindow.winId();
    mainWindow.windowHandle()->setTransientParent(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TTaskbarEntry::PassActivationOn);
    connect(mainWindow.windowHandle(), &QWindow::windowStateChanged, this, &TTaskbarEntry::MinimiseInsteadOf);
    connect(this, &QWindow::windowStateChanged, this, &TTaskbarEntry::ShowAgainWhenRestored);
}

void TTaskbarEntry::PassActivationOn(QWindow *active)
{
    if (active != this || !mainWindow_)
        return;
    QWidget *target = QApplication::activeModalWidget();
    if (target == nullptr)
        target = mainWindow_;
    target->activateWindow();
}

void TTaskbarEntry::MinimiseInsteadOf(Qt::WindowState state)
{
    if (state != Qt::WindowMinimized || !mainWindow_)
        return;
    // Once the platform has finished minimising the main window, it goes
    // out of sight in its normal state and this window is minimised; the
    // main window comes back when this one is restored.
    QTimer::singleShot(0, this, [this] {
        if (!mainWindow_)
            return;
        focus_ = mainWindow_->focusWidget();
        mainWindow_->setWindowState(mainWindow_->windowState() & ~Qt::WindowMinimized);
        mainWindow_->hide();
        showMinimized();
    });
}

void TTaskbarEntry::ShowAgainWhenRestored(Qt::WindowState state)
{
    if (state == Qt::WindowMinimized || !mainWindow_ || mainWindow_->isVisible())
        return;
    mainWindow_->show();
    PassActivationOn(this);
    // The control that had the focus has it again, as after any minimising.
    if (focus_)
        focus_->setFocus();
}

} // namespace kirilon
