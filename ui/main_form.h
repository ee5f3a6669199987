#pragma once

#include "forms/form.h"

namespace kirilon {

class TButton;
class TCheckBox;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TFilterComboBox;
class TLabel;
class TProgressBar;

// The main window: browsing to a file, converting it, watching the progress.
// Everything but its three handlers is its declared layout.
class TForm1 : public TForm {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    TProgressBar *ProgressBar1 = nullptr;
    TLabel *Label1 = nullptr;
    TButton *Button1 = nullptr;
    TDriveComboBox *DriveComboBox1 = nullptr;
    TFilterComboBox *FilterComboBox1 = nullptr;
    TDirectoryListBox *DirectoryListBox1 = nullptr;
    TFileListBox *FileListBox1 = nullptr;
    TButton *btGo = nullptr;
    TCheckBox *CheckBox1 = nullptr;
    TButton *btAbout = nullptr;

    void Button1Click();
    // Converts the selected file; with none selected it does nothing. A run
    // holds the thread until it ends, and input that arrives meanwhile is
    // dropped. A failure leaves the window as it was and reaches the error box.
    void btGoClick();
    void btAboutClick();
};

extern TForm1 *Form1;

} // namespace kirilon
