#include "button.h"

#include "forms/event_dispatch.h"
#include "forms/form.h"

namespace kirilon {

TButton::TButton(QWidget *parent) : QPushButton(parent)
{
    // Outside a QDialog only an auto-default button takes Enter when focused.
    setAutoDefault(true);
    connect(this, &QAbstractButton::clicked, this, &TButton::Click);
}

void TButton::Click()
{
    if (modalResult_ != mrNone) {
        if (auto *form = qobject_cast<TForm *>(window()))
            form->SetModalResult(modalResult_);
    }
    if (OnClick)
        DispatchEvent(OnClick);
}

} // namespace kirilon
