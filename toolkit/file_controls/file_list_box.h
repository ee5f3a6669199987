#pragma once

#include <QListWidget>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace kirilon {

class ListRowDelegate;

// The list of the files in one folder that match a set of name patterns.
// It lists regular files (and links to them) only, never folders, hidden
// entries or the special files of the system, in alphabetical order, and
// leaves none selected each time it reads the folder. Each row shows its
// file's name as ShownName has it and keeps the name's own bytes, which
// FileName hands on.
//
// From the keyboard it is a list box: Down, Up, Home, End, Page Up and Page
// Down move the selection. With nothing selected, Down, Home and Page Down
// select the first row and Up, End and Page Up the last; taking the focus
// selects nothing.
class TFileListBox : public QListWidget {
public:
    explicit TFileListBox(QWidget *parent = nullptr);

    // Name patterns separated by ";" ("*.prn;*.txt"), matched against the
    // shown names regardless of letter case. A different value (letter case
    // counts) reads the folder again.
    QString Mask() const { return mask_; }
    void SetMask(const QString &mask);

    // The folder listed, as the file system's bytes. Setting another folder
    // makes it the process's current directory, takes that directory's full
    // path and reads it.
    std::string Directory() const { return directory_; }
    void SetDirectory(const std::string &folder);

    // The full path of the selected file, in the file system's bytes; empty
    // with none selected.
    std::string FileName() const;

    int ItemHeight() const;
    void SetItemHeight(int height);

    // Raised by a double click of the left button.
    void SetOnDblClick(std::function<void()> handler) { onDblClick_ = std::move(handler); }

protected:
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void Read(const std::string &folder, const QString &mask);
    void SelectRow(int row);

    QString mask_;
    std::string directory_;
    // The name bytes of each row, in row order.
    std::vector<std::string> names_;
    bool read_ = false;
    std::function<void()> onDblClick_;
    ListRowDelegate *rows_;
};

} // namespace kirilon
