#pragma once

#include <QComboBox>
#include <QString>

namespace kirilon {

class TFileListBox;

// The drop-down list of file types, without typing. Choosing an entry gives
// its mask to the linked file list.
class TFilterComboBox : public QComboBox {
public:
    explicit TFilterComboBox(QWidget *parent = nullptr);

    // Pairs of a description and a mask, all separated by "|":
    // "Report files (*.prn)|*.prn|All files (*.*)|*.*". The first entry is
    // shown; the file list is not touched.
    QString Filter() const { return filter_; }
    void SetFilter(const QString &filter);

    // The mask of the entry shown; empty with no entries.
    QString Mask() const;

    void SetFileList(TFileListBox *fileList) { fileList_ = fileList; }
    TFileListBox *FileList() const { return fileList_; }

private:
    void Choose(int index);

    QString filter_;
    int chosen_ = -1;
    TFileListBox *fileList_ = nullptr;
};

} // namespace kirilon
