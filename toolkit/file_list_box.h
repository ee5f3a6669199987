#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

#include <functional>

namespace kirilon {

class ListRowDelegate;

// The list of the files in one folder that match a set of name patterns.
// It lists regular files (and links to them) only, never folders, hidden
// entries or the special files of the system, in alphabetical order, and
// leaves none selected each time it reads the folder.
class TFileListBox : public QListWidget {
public:
    explicit TFileListBox(QWidget *parent = nullptr);

    // Name patterns separated by ";" ("*.prn;*.txt"), matched regardless of
    // letter case. A different value (letter case counts) reads the folder again.
    QString Mask() const { return mask_; }
    void SetMask(const QString &mask);

    // The folder listed. Setting another folder makes it the process's current
    // directory, takes that directory's full path and reads it.
    QString Directory() const { return directory_; }
    void SetDirectory(const QString &folder);

    // The full path of the selected file; empty with none selected.
    QString FileName() const;

    int ItemHeight() const;
    void SetItemHeight(int height);

    void SetOnDblClick(std::function<void()> handler) { onDblClick_ = std::move(handler); }

protected:
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void Read(const QString &folder, const QString &mask);

    QString mask_;
    QString directory_;
    bool read_ = false;
    std::function<void()> onDblClick_;
    ListRowDelegate *rows_;
};

} // namespace kirilon
