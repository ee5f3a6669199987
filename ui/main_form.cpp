#include "main_form.h"

#include "application.h"
#include "button.h"
#include "form_layout.h"

namespace kirilon {

using namespace Qt::Literals::StringLiterals;

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    BuildForm(*this, TFormLayout<TForm1>{
        .Form = {u"Конвертация текстовых файлов в ANSI "_s,
                  {328, 262}, TBorderStyle::Sizeable, {u"MS Sans Serif"_s, 11}},
        .Controls = {
            Control(&TForm1::Button1, u"Button1"_s, {232, 232, 89, 25})
                .Caption(u"&Выход"_s)
                .On(&TButton::OnClick, &TForm1::Button1Click),
        },
    });
}

void TForm1::Button1Click()
{
    Application.Terminate();
}

} // namespace kirilon
