#pragma once

#include <QListWidget>
#include <QString>

#include <string>
#include <vector>

namespace kirilon {

class ListRowDelegate;
class TFileListBox;

// The folder tree around the current folder: the root of its drive, the
// folders down to it, each one step further in, then its own subfolders.
// A double click of the left button on a row, or Enter on the highlighted
// one, opens that folder and hands it to the linked file list. Rows show
// folder names as ShownName has them; paths keep the file system's bytes.
class TDirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TDirectoryListBox(QWidget *parent = nullptr);

    // The folder shown. Setting it makes it the process's current directory
    // and rebuilds the rows around it; a failure leaves everything as it was.
    std::string Directory() const { return directory_; }
    void SetDirectory(const std::string &folder);

    void SetFileList(TFileListBox *fileList);
    TFileListBox *FileList() const { return fileList_; }

    // The roots of the drives; a folder's rows start at the longest root that
    // holds it. The linked drive selector sets them; until then they are the
    // mounted drives of the system.
    void SetDriveRoots(const std::vector<std::string> &roots);

    // The folder a row opens; empty for a row that is not there.
    std::string RowFolder(int row) const;

    int ItemHeight() const;
    void SetItemHeight(int height);

signals:
    // The folder shown has changed (opened by the user or set).
    void DirectoryChanged(const std::string &folder);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void OpenRow(int row);
    void BuildRows();
    std::string DriveRoot() const;

    std::string directory_;
    std::vector<std::string> driveRoots_;
    // The folder each row opens, in row order.
    std::vector<std::string> folders_;
    TFileListBox *fileList_ = nullptr;
    ListRowDelegate *rows_;
};

} // namespace kirilon
