#pragma once

#include "form.h"

#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QApplication;

namespace kirilon {

class TTaskbarEntry;

// The application object: its one instance is the global Application.
// Start-up is Initialize, the Title, one CreateForm per window (the first
// becomes the main window) and Run.
class TApplication {
public:
    TApplication();
    ~TApplication();

    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Creates the Qt application (which takes Qt's own options such as
    // -platform out of argv; nothing else of the command line is read), or
    // uses the one that exists already (a test's); ties the windows to the
    // desktop entry "kirilon", sets the application icon and installs the
    // error box as the handler of failures that escape an event handler.
    void Initialize(int &argc, char **argv);

    // A failure met while starting up (nullptr for none), shown in the error
    // box once Run has the main window up, so that the box stands on it.
    void ShowWhenRunning(std::exception_ptr failure);

    // The application's name on the desktop and the caption of the error box;
    // never part of a window's own caption. It is the main window's icon
    // name (_NET_WM_ICON_NAME on X11), the name that taskbars and pagers
    // there may show for it.
    const QString &Title() const { return title_; }
    void SetTitle(const QString &title);

    // Builds one window, hidden, from its declared layout and stores it in
    // the reference. The application owns it; Run destroys it at the end and
    // sets the reference back to null.
    template <std::derived_from<TForm> TWindow>
    void CreateForm(TWindow *&reference)
    {
        auto window = std::make_unique<TWindow>();
        reference = window.get();
        Adopt(std::move(window), [&reference] { reference = nullptr; });
    }

    TForm *MainForm() const { return mainForm_; }

    // Shows the main window and runs the message loop until an exit is asked
    // for, then destroys the windows, and the Qt application if Initialize
    // made it. Returns the exit code, 0 after Terminate.
    int Run();

    // Asks the message loop to end and returns at once: the loop ends when it
    // takes the request from its queue.
    void Terminate();

    // The error box for a failure: its message with the full stop added, the
    // Title as caption; a failed allocation says "Out of memory.".
    void ShowException(const std::exception &failure);

private:
    void Adopt(std::unique_ptr<TForm> window, std::function<void()> forgetReference);
    void ShowFailure(std::exception_ptr failure);
    void DestroyForms();

    struct TOwnedForm {
        std::unique_ptr<TForm> Window;
        std::function<void()> ForgetReference;
    };

    int argc_ = 0;
    std::unique_ptr<QApplication> qtApplication_;
    std::unique_ptr<TTaskbarEntry> taskbarEntry_;
    QString title_;
    std::vector<TOwnedForm> forms_;
    TForm *mainForm_ = nullptr;
    std::exception_ptr startFailure_;
};

extern TApplication Application;

} // namespace kirilon
