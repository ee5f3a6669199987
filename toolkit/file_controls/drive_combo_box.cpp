#include "drive_combo_box.h"

#include "accessible_selector.h"
#include "current_folder.h"
#include "directory_list_box.h"
#include "shown_rows.h"

#include "forms/accessible_registry.h"
#include "forms/event_dispatch.h"

namespace kirilon {

namespace {

// A drive letter is shown as "C:", a mount path as it is.
QString Caption(const DriveEntry &drive)
{
    QString root = ShownRow(drive.root).text;
#ifdef Q_OS_WIN
    if (root.endsWith(u'\\'))
        root.chop(1);
#endif
    return drive.label.isEmpty() ? root : root + QStringLiteral("  [") + drive.label + u']';
}

} // namespace

TDriveComboBox::TDriveComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    RegisterAccessibleInterface(MakeAccessibleSelector<TDriveComboBox>);
    connect(this, &QComboBox::activated, this,
            [this](int index) { DispatchEvent([this, index] { Choose(index); }); });
    SetDrives(MountedDrives());
}

void TDriveComboBox::SetDrives(std::vector<DriveEntry> drives)
{
    drives_ = std::move(drives);
    folderOnDrive_.clear();
    clear();
    for (const DriveEntry &drive : drives_)
        addItem(Caption(drive));
    if (dirList_)
        dirList_->SetDriveRoots(Roots());
    Follow(CurrentFolderShown());
}

std::string TDriveComboBox::Drive() const
{
    return shown_ < 0 ? std::string() : drives_[shown_].root;
}

void TDriveComboBox::SetDirList(TDirectoryListBox *dirList)
{
    if (dirList_)
        disconnect(dirList_, nullptr, this, nullptr);
    dirList_ = dirList;
    if (dirList_) {
        connect(dirList_, &TDirectoryListBox::DirectoryChanged, this, &TDriveComboBox::Follow);
        dirList_->SetDriveRoots(Roots());
    }
    Follow(CurrentFolderShown());
}

std::string TDriveComboBox::CurrentFolderShown() const
{
    return dirList_ ? dirList_->Directory() : CurrentFolder();
}

std::vector<std::string> TDriveComboBox::Roots() const
{
    std::vector<std::string> roots;
    for (const DriveEntry &drive : drives_)
        roots.push_back(drive.root);
    return roots;
}

// Shows the drive of the folder now shown and remembers the folder for it.
void TDriveComboBox::Follow(const std::string &folder)
{
    shown_ = DriveIndexHolding(Roots(), folder);
    if (shown_ >= 0)
        folderOnDrive_[drives_[shown_].root] = folder;
    setCurrentIndex(shown_);
}

void TDriveComboBox::Choose(int index)
{
    if (index == shown_ || index < 0 || index >= static_cast<int>(drives_.size()))
        return;
    const std::string root = drives_[index].root;
    const auto remembered = folderOnDrive_.find(root);
    const std::string folder = remembered == folderOnDrive_.end() ? root : remembered->second;
    try {
        GoTo(folder);
    } catch (...) {
        // The folder list stays where it was, and so does the drive shown. A
        // remembered folder that has gone is forgotten, so that choosing the
        // drive again tries its root rather than failing the same way for ever.
        folderOnDrive_.erase(root);
        setCurrentIndex(shown_);
        throw;
    }
}

void TDriveComboBox::GoTo(const std::string &folder)
{
    if (dirList_) {
        dirList_->SetDirectory(folder);
        return;
    }
    ChangeCurrentFolder(folder);
    Follow(CurrentFolder());
}

} // namespace kirilon
