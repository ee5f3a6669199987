#include "application.h"

#include "error_box.h"
#include "event_dispatch.h"
#include "memory_reserve.h"
#include "taskbar_entry.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <new>
#include <ranges>
#include <utility>

namespace kirilon {

TApplication Application;

namespace {

// The built-in icon MAINICON, from the program's resources, and the folder
// that holds the same picture drawn at the desktop's other sizes.
const QString applicationIconPath = QStringLiteral(":/icons/mainicon.ico");
const QString iconFolder = QStringLiteral(":/icons");
const QString scaledIconPattern = QStringLiteral("mainicon-*.png");

// Names the windows' class (WM_CLASS) and the desktop entry they belong to.
const QString desktopName = QStringLiteral("kirilon");

// MAINICON with every other size the program carries, so that a title bar,
// a task switcher or a screen of any density finds its size drawn and Qt
// never scales the picture itself.
QIcon ApplicationIcon()
{
    QIcon icon(applicationIconPath);
    const QDir icons(iconFolder);
    for (const QString &name : icons.entryList({scaledIconPattern}, QDir::Files))
        icon.addFile(icons.filePath(name));
    return icon;
}

} // namespace

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    DestroyForms();
    // Qt cannot be taken down once main has returned (its own globals are
    // gone by then): Run ends it, and if Run never did, the process ending
    // reclaims it.
    (void)qtApplication_.release();
}

void TApplication::Initialize(int &argc, char **argv)
{
    if (!QCoreApplication::instance()) {
        // Qt keeps a reference to the count, so it must live as long as Qt does.
        argc_ = argc;
        qtApplication_ = std::make_unique<QApplication>(argc_, argv);
        argc = argc_;
    }
    // No application display name: Qt would append it to every window caption.
    QCoreApplication::setApplicationName(desktopName);
    QGuiApplication::setDesktopFileName(desktopName);
    // Closing the main window ends the application through Terminate, and
    // closing any other window never does.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ApplicationIcon());
    SetFailureHandler([this](std::exception_ptr failure) { ShowFailure(failure); });
    TMemoryReserve::Take();
}

void TApplication::ShowWhenRunning(std::exception_ptr failure)
{
    startFailure_ = std::move(failure);
}

void TApplication::SetTitle(const QString &title)
{
    title_ = title;
    if (mainForm_)
        mainForm_->setWindowIconText(title_);
    if (taskbarEntry_)
        taskbarEntry_->setTitle(title_);
}

int TApplication::Run()
{
    if (!mainForm_)
        return 0;
    if (TTaskbarEntry::Needed())
        taskbarEntry_ = std::make_unique<TTaskbarEntry>(*mainForm_, title_);
    mainForm_->show();
    if (startFailure_) {
        // Shown from the loop, so that the box has the main window to stand on.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [failure = std::exchange(startFailure_, nullptr)] {
                DispatchEvent([failure] { std::rethrow_exception(failure); });
            },
            Qt::QueuedConnection);
    }
    const int exitCode = QApplication::exec();
    DestroyForms();
    taskbarEntry_.reset();
    qtApplication_.reset();
    return exitCode;
}

void TApplication::Terminate()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::ShowException(const std::exception &failure)
{
    // The library's name for a failed allocation ("std::bad_alloc") tells a
    // user nothing. The box is built with the reserve given back, so that it
    // can be made however little memory is left; the reserve is taken again
    // once the box has gone.
    if (dynamic_cast<const std::bad_alloc *>(&failure)) {
        TMemoryReserve::Release();
        ShowErrorBox(title_, QStringLiteral("Out of memory."));
        TMemoryReserve::Take();
        return;
    }
    ShowErrorBox(title_, WithFullStop(QString::fromUtf8(failure.what())));
}

void TApplication::ShowFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        ShowException(e);
    } catch (...) {
        ShowErrorBox(title_, QStringLiteral("Unknown failure."));
    }
}

void TApplication::Adopt(std::unique_ptr<TForm> window, std::function<void()> forgetReference)
{
    if (!mainForm_) {
        mainForm_ = window.get();
        mainForm_->setWindowIcon(ApplicationIcon());
        mainForm_->setWindowIconText(title_);
    }
    forms_.push_back({std::move(window), std::move(forgetReference)});
}

void TApplication::DestroyForms()
{
    // Last created first, so no window outlives one made before it.
    for (auto &owned : std::views::reverse(forms_)) {
        owned.Window.reset();
        owned.ForgetReference();
    }
    forms_.clear();
    mainForm_ = nullptr;
}

} // namespace kirilon
