#pragma once

#include "form.h"

namespace kirilon {

class TButton;

// The About dialog: the program's name, version and pictures. Everything it
// does is declared in its layout.
class TAboutBox : public TForm {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    TButton *OKButton = nullptr;
};

extern TAboutBox *AboutBox;

} // namespace kirilon
