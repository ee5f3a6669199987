#pragma once

#include "forms/form.h"

namespace kirilon {

class TBevel;
class TButton;
class TImage;
class TLabel;
class TPanel;

// The About dialog: the program's name, version and pictures. Everything it
// does is declared in its layout; it is created once and only shown and hidden.
class TAboutBox : public TForm {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    TPanel *Panel1 = nullptr;
    TLabel *ProductName = nullptr;
    TLabel *Version = nullptr;
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TBevel *Bevel1 = nullptr;
    TLabel *Comments1 = nullptr;
    TLabel *Comments2 = nullptr;
    TLabel *Comments3 = nullptr;
    TLabel *Comments4 = nullptr;
    TButton *OKButton = nullptr;
};

extern TAboutBox *AboutBox;

} // namespace kirilon
