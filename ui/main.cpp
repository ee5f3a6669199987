#include "about_box.h"
#include "forms/application.h"
#include "main_form.h"

using namespace Qt::Literals::StringLiterals;

// The command line is not read; Qt takes its own options (-platform and the
// like) out of it in Initialize.
int main(int argc, char *argv[])
{
    using namespace kirilon;
    Application.Initialize(argc, argv);
    Application.SetTitle(u"Конвертация ASCII в ANSI"_s);
    Application.CreateForm(Form1);
    Application.CreateForm(AboutBox);
    return Application.Run();
}
