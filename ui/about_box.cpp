/*
 * Builds the About dialog entirely from a declared layout, with no event handlers of its own. The
 * constructor hands the layout to BuildForm, which creates the controls in the order listed and
 * then applies their captions, pictures and fonts. The OK button needs no code here either: its
 * modal result ends the modal showing.
 */
#include "about_box.h"

#include "controls/bevel.h"
#include "controls/button.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "forms/form_layout.h"

#include <QPixmap>

namespace kirilon {

using namespace Qt::Literals::StringLiterals;

// Stays null until it is assigned elsewhere; the constructor does not set it.
TAboutBox *AboutBox = nullptr;

namespace {

// What the program does, in the free part of the panel left of the picture.
TControlDeclaration<TAboutBox, TLabel> CommentLine(TLabel *TAboutBox::*member, const QString &name,
                                                   int top, const QString &text)
{
    return Control(member, name, {16, top, 150, 13}).Parent(&TAboutBox::Panel1).Caption(text);
}

// The release's number, from the project's version, and its date.
QString VersionLine()
{
    // KIRILON_VERSION must expand to a string literal, as QStringLiteral needs one. The date is
    // fixed text and does not follow the version.
    return u"Версия "_s + QStringLiteral(KIRILON_VERSION) + u"  от 17 февраля 1999 г."_s;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : TForm(parent)
{
    // Panel1 has to stay ahead of the controls that name it as Parent: the pointer is read as each
    // one is created, and BuildForm throws if it is still null. Bevel1 comes after Image2 and so
    // is stacked above it, framing it with a margin of 6 or 7 pixels.
    BuildForm(*this, TFormLayout<TAboutBox>{
        .Form = {u"О программе"_s,
                  {344, 366}, TBorderStyle::Dialog, {u"MS Sans Serif"_s, 11}},
        .Controls = {
            Control(&TAboutBox::Panel1, u"Panel1"_s, {8, 8, 329, 313}).TabStop(false),
            Control(&TAboutBox::ProductName, u"ProductName"_s, {69, 10, 0, 16})
                .Parent(&TAboutBox::Panel1)
                .Caption(u"Кирилон"_s)
                .Font({u"MS Sans Serif"_s, 13, TFontStyle::Bold, QColor(128, 0, 0)}),
            Control(&TAboutBox::Version, u"Version"_s, {104, 32, 0, 13})
                .Parent(&TAboutBox::Panel1)
                .Caption(VersionLine()),
            // The free lines follow the version line, so that a screen reader
            // reads the texts in order: name, version, what the program does.
            CommentLine(&TAboutBox::Comments1, u"Comments1"_s, 72, u"Перекодирует текстовые"_s),
            CommentLine(&TAboutBox::Comments2, u"Comments2"_s, 88, u"файлы и отчёты DOS"_s),
            CommentLine(&TAboutBox::Comments3, u"Comments3"_s, 104, u"(кодовая страница 866)"_s),
            CommentLine(&TAboutBox::Comments4, u"Comments4"_s, 120, u"в кодировку Windows 1251."_s),
            Control(&TAboutBox::Image1, u"Image1"_s, {16, 16, 33, 33})
                .Parent(&TAboutBox::Panel1)
                .Set(&TImage::SetPicture, QPixmap(u":/icons/mainicon.ico"_s))
                .AccessibleName(u"Значок программы"_s),
            Control(&TAboutBox::Image2, u"Image2"_s, {184, 64, 129, 209})
                .Parent(&TAboutBox::Panel1)
                .Set(&TImage::SetPicture, QPixmap(u":/pictures/about.png"_s))
                .AccessibleName(u"Отчёт DOS (866), перекодированный в Windows (1251)"_s),
            Control(&TAboutBox::Bevel1, u"Bevel1"_s, {177, 58, 143, 222})
                .Parent(&TAboutBox::Panel1),
            Control(&TAboutBox::OKButton, u"OKButton"_s, {15, 332, 314, 25})
                .Caption(u"OK"_s)
                .Set(&TButton::SetDefault, true)
                .Set(&TButton::SetModalResult, int{mrOk}),
        },
    });
}

} // namespace kirilon
