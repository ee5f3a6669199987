#pragma once

#include "form.h"

namespace kirilon {

class TButton;

// The main window: browsing to a file, converting it, watching the progress.
class TForm1 : public TForm {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    TButton *Button1 = nullptr;

    void Button1Click();
};

extern TForm1 *Form1;

} // namespace kirilon
