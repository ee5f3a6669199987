#pragma once

#include "mounted_drives.h"

#include <QComboBox>

#include <map>
#include <string>
#include <vector>

namespace kirilon {

class TDirectoryListBox;

// The drop-down list of the drives, without typing. It shows the drive that
// holds the current folder; choosing another drive goes to the folder last
// shown on it while the program runs (its root the first time), through the
// linked folder list.
class TDriveComboBox : public QComboBox {
public:
    explicit TDriveComboBox(QWidget *parent = nullptr);

    // Replaces the drives offered (the mounted drives of the system unless set),
    // forgetting the folders remembered for them.
    void SetDrives(std::vector<DriveEntry> drives);
    const std::vector<DriveEntry> &Drives() const { return drives_; }

    // The root of the drive shown; empty when no drive holds the current folder.
    std::string Drive() const;

    void SetDirList(TDirectoryListBox *dirList);
    TDirectoryListBox *DirList() const { return dirList_; }

private:
    void Choose(int index);
    void GoTo(const std::string &folder);
    void Follow(const std::string &folder);
    std::string CurrentFolderShown() const;
    std::vector<std::string> Roots() const;

    std::vector<DriveEntry> drives_;
    std::map<std::string, std::string> folderOnDrive_;
    int shown_ = -1;
    TDirectoryListBox *dirList_ = nullptr;
};

} // namespace kirilon
