/*
 * Builds the main window and answers its three buttons. The constructor describes the whole window
 * as one layout, and BuildForm turns it into controls, links and event handlers. The links form a
 * chain: the drive box drives the folder list, which drives the file list, and the filter box acts
 * on that file list too. A conversion takes its source from the file list and its option from the
 * check box, and reports to the progress bar.
 */
#include "main_form.h"

#include "about_box.h"
#include "progress_bar_receiver.h"
#include "run_restorer.h"
#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/label.h"
#include "controls/progress_bar.h"
#include "run/convert_file.h"
#include "file_controls/directory_list_box.h"
#include "file_controls/drive_combo_box.h"
#include "file_controls/file_list_box.h"
#include "file_controls/filter_combo_box.h"
#include "forms/application.h"
#include "forms/form_layout.h"
#include "forms/input_discard_scope.h"

namespace kirilon {

using namespace Qt::Literals::StringLiterals;

// Null until the window is created; main hands this pointer to Application.CreateForm before it
// does so with AboutBox.
TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    // Links may point forward, as from DriveComboBox1 to DirectoryListBox1, because settings run
    // after every control exists. Label1 alone has no tab place, so InTabOrder starts with it and
    // inserts the controls placed 0 to 8 at those indexes, which pushes it to index 9, the end.
    BuildForm(*this, TFormLayout<TForm1>{
        .Form = {u"Конвертация текстовых файлов в ANSI "_s,
                  {328, 262}, TBorderStyle::Sizeable, {u"MS Sans Serif"_s, 11}},
        .Controls = {
            Control(&TForm1::ProgressBar1, u"ProgressBar1"_s, {8, 240, 209, 16})
                .Set(&TProgressBar::SetMax, std::int64_t{100})
                .AccessibleName(u"Ход выполнения"_s)
                .TabOrder(0)
                .TabStop(false),
            Control(&TForm1::Label1, u"Label1"_s, {8, 224, 206, 13})
                .Caption(u"Ход выполнения процесса конвертации:"_s)
                .Link(&TLabel::SetFocusControl, &TForm1::ProgressBar1),
            Control(&TForm1::Button1, u"Button1"_s, {232, 232, 89, 25})
                .Caption(u"&Выход"_s)
                .TabOrder(1)
                .On(&TButton::OnClick, &TForm1::Button1Click),
            Control(&TForm1::DriveComboBox1, u"DriveComboBox1"_s, {8, 168, 145, 19})
                .TabOrder(2)
                .AccessibleName(u"Диск"_s)
                .Link(&TDriveComboBox::SetDirList, &TForm1::DirectoryListBox1),
            Control(&TForm1::FilterComboBox1, u"FilterComboBox1"_s, {168, 168, 153, 21})
                .TabOrder(3)
                .AccessibleName(u"Тип файлов"_s)
                .Set(&TFilterComboBox::SetFilter,
                     u"Файлы отчетов (*.prn)|*.prn|Текстовые файлы (*.*)|*.*|All files (*.*)|*.*"_s)
                .Link(&TFilterComboBox::SetFileList, &TForm1::FileListBox1),
            Control(&TForm1::DirectoryListBox1, u"DirectoryListBox1"_s, {8, 8, 145, 153})
                .TabOrder(4)
                .AccessibleName(u"Папки"_s)
                .Set(&TDirectoryListBox::SetItemHeight, 16)
                .Link(&TDirectoryListBox::SetFileList, &TForm1::FileListBox1),
            Control(&TForm1::FileListBox1, u"FileListBox1"_s, {168, 40, 153, 121})
                .TabOrder(5)
                .AccessibleName(u"Файлы"_s)
                .Set(&TFileListBox::SetMask, u"*.prn"_s)
                .Set(&TFileListBox::SetItemHeight, 13)
                .On(&TFileListBox::SetOnDblClick, &TForm1::btGoClick),
            Control(&TForm1::btGo, u"btGo"_s, {168, 8, 153, 25})
                .Caption(u"&Конвертировать в ANSI"_s)
                .TabOrder(6)
                .On(&TButton::OnClick, &TForm1::btGoClick),
            Control(&TForm1::CheckBox1, u"CheckBox1"_s, {8, 200, 193, 17})
                .Caption(u"Не выводить более 1 \"пробела\""_s)
                .TabOrder(7)
                .Set(&TCheckBox::SetChecked, true),
            Control(&TForm1::btAbout, u"btAbout"_s, {232, 200, 89, 25})
                .Caption(u"О программе"_s)
                .TabOrder(8)
                .On(&TButton::OnClick, &TForm1::btAboutClick),
        },
    });
}

void TForm1::Button1Click()
{
    Application.Terminate();
}

// Reached both from btGo and from a double click in the file list, so it can't assume the button
// was used.
void TForm1::btGoClick()
{
    const std::string source = FileListBox1->FileName();
    // Leaving here, before the guards exist, keeps the button, the focus and the bar untouched.
    if (source.empty())
        return;
    // Declared first so that it ends last: the window is restored before the
    // input queued during the run is dropped, and both happen before a
    // failure leaves for the error box.
    const InputDiscardScope dropInputOfTheRun;
    const TRunRestorer restoreAfterRun(*btGo, *ProgressBar1);
    // Its Start replaces the bar's maximum of 100 from the layout with the total of the run.
    TProgressBarReceiver progress(*ProgressBar1);
    // The check box is read once, as the run begins. An exception passes through here, and the
    // guards above still undo their work.
    ConvertFile(source, ConversionOptions {.collapseSpaces = CheckBox1->Checked()}, progress);
}

void TForm1::btAboutClick()
{
    // There is no null check: this relies on main creating AboutBox before Application.Run.
    AboutBox->ShowModal();
}

} // namespace kirilon
