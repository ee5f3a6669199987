#include "about_box.h"
#include "main_form.h"

#include "file_controls/current_folder.h"
#include "forms/application.h"

using namespace Qt::Literals::StringLiterals;

// The command line is not read; Qt takes its own options (-platform and the
// like) out of it in Initialize.
int main(int argc, char *argv[])
{
    using namespace kirilon;
    Application.Initialize(argc, argv);
    // The lists show the current folder: one that has gone or cannot be read
    // gives way to the nearest readable folder above it before they are made.
    Application.ShowWhenRunning(EnterReadableFolder());
    Application.SetTitle(u"Конвертация ASCII в ANSI"_s);
    Application.CreateForm(Form1);
    Application.CreateForm(AboutBox);
    return Application.Run();
}
