#include "about_box.h"

#include "button.h"
#include "form_layout.h"

namespace kirilon {

using namespace Qt::Literals::StringLiterals;

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *parent) : TForm(parent)
{
    BuildForm(*this, TFormLayout<TAboutBox>{
        .Form = {u"О программе"_s,
                  {344, 366}, TBorderStyle::Dialog, {u"MS Sans Serif"_s, 11}},
        .Controls = {
            Control(&TAboutBox::OKButton, u"OKButton"_s, {15, 332, 314, 25})
                .Caption(u"OK"_s)
                .Set(&TButton::SetDefault, true)
                .Set(&TButton::SetModalResult, int{mrOk}),
        },
    });
}

} // namespace kirilon
