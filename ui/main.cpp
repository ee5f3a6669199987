#include "about_box.h"
#include "display_check.h"
#include "main_form.h"

#include "file_controls/current_folder.h"
#include "forms/application.h"
#include "forms/event_dispatch.h"
#include "io/handle_headroom.h"
#include "io/in_out_error.h"
#include "text/full_stop.h"

#include <cstdio>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

// The files Qt, its platform plugin and the first folder listings hold open
// at start-up, with room to spare; fewer would end the process inside Qt or
// GLib, which abort rather than report.
constexpr int StartUpHandles = 24;

// The exit code of a start that failed.
constexpr int StartFailed = 1;

// A failure before Qt is up goes to standard error.
int ReportBeforeStart(const std::string &message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return StartFailed;
}

} // namespace

// The command line is not read; Qt takes its own options (-platform and the
// like) out of it in Initialize.
int main(int argc, char *argv[])
{
    using namespace kirilon;
    if (const auto message = NoDisplayMessage(argc, argv))
        return ReportBeforeStart(*message);
    try {
        CheckHandlesLeft(StartUpHandles);
    } catch (const EInOutError &failure) {
        return ReportBeforeStart("kirilon: " + WithFullStop(failure.what()));
    }
    Application.Initialize(argc, argv);
    try {
        // The lists show the current folder: one that has gone or cannot be read
        // gives way to the nearest readable folder above it before they are made.
        Application.ShowWhenRunning(EnterReadableFolder());
        Application.SetTitle(u"Конвертация ASCII в ANSI"_s);
        Application.CreateForm(Form1);
        Application.CreateForm(AboutBox);
    } catch (...) {
        // The windows could not be made (no file handle left for a folder
        // listing, no memory): the error box says why, and the program ends.
        DispatchEvent([failure = std::current_exception()] { std::rethrow_exception(failure); });
        return StartFailed;
    }
    return Application.Run();
}
