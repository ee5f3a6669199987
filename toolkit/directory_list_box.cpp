/*
 * Shows the current folder as an indented list: the root of its drive, the folders down to it,
 * then its subfolders. A double click or Enter goes through DispatchEvent to OpenRow, which takes
 * the path kept on the row and calls SetDirectory. SetDirectory moves the process there and
 * rebuilds the rows before the linked file list and the signal's receivers hear of it. BuildRows
 * works from directory_ and driveRoots_, so both must be up to date before it runs.
 */
#include "directory_list_box.h"

#include "current_folder.h"
#include "event_dispatch.h"
#include "file_list_box.h"
#include "list_row_delegate.h"
#include "mounted_drives.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace kirilon {

namespace {

constexpr int FolderRole = Qt::UserRole;
constexpr int IndentStep = 8;

// The folders between a drive root and a folder below it, from the top down:
// "/media/usb" and "/media/usb/a/b" give "a", "b".
QStringList FoldersBelow(const QString &root, const QString &folder)
{
    // The remainder "/a/b" starts with a separator, which would give an empty first name without
    // SkipEmptyParts. A folder equal to the root gives no names.
    return folder.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget *parent)
    : QListWidget(parent),
      directory_(CurrentFolder()),
      rows_(new ListRowDelegate(16, IndentStep, this))
{
    for (const DriveEntry &drive : MountedDrives())
        driveRoots_ << drive.root;
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(rows_);
    setUniformItemSizes(true);
    setIconSize({14, 14});
    BuildRows();
}

void TDirectoryListBox::SetDirectory(const QString &folder)
{
    ChangeCurrentFolder(folder);
    directory_ = CurrentFolder();
    BuildRows();
    if (fileList_)
        fileList_->SetDirectory(directory_);
    emit DirectoryChanged(directory_);
}

void TDirectoryListBox::SetFileList(TFileListBox *fileList)
{
    fileList_ = fileList;
    if (fileList_)
        fileList_->SetDirectory(directory_);
}

void TDirectoryListBox::SetDriveRoots(const QStringList &roots)
{
    // The drive selector hands over the drives this list already found for
    // itself: rebuilding the rows would read the folder again for nothing.
    if (roots == driveRoots_)
        return;
    driveRoots_ = roots;
    BuildRows();
}

QString TDirectoryListBox::DriveRoot() const
{
    const int drive = DriveIndexHolding(driveRoots_, directory_);
    return drive < 0 ? QStringLiteral("/") : driveRoots_[drive];
}

void TDirectoryListBox::BuildRows()
{
    clear();
    const QString root = DriveRoot();
    AddRow(root, root, 0, true);
    QString folder = root;
    int level = 0;
    for (const QString &name : FoldersBelow(root, directory_)) {
        folder = QDir(folder).filePath(name);
        AddRow(name, folder, ++level, true);
    }
    // The last row so far is the open folder, so its number must be taken before the subfolders
    // are added. With root "/media/usb" and folder "/media/usb/a/b", rows 0 to 2 are open, current
    // is 2 and the subfolders get level 3.
    const int current = count() - 1;
    const QDir shown(directory_);
    for (const QString &name : shown.entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                               QDir::Name | QDir::IgnoreCase))
        AddRow(name, shown.filePath(name), level + 1, false);
    setCurrentRow(current);
}

void TDirectoryListBox::AddRow(const QString &text, const QString &folder, int level, bool open)
{
    const auto picture = open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon;
    auto *row = new QListWidgetItem(style()->standardIcon(picture), text, this);
    row->setData(FolderRole, folder);
    row->setData(ListRowDelegate::IndentRole, level);
}

void TDirectoryListBox::OpenRow(int row)
{
    // A row that is not there, such as -1 when nothing is current, opens nothing. The path is
    // taken out as a string first, because SetDirectory deletes the row items, this one included.
    if (const QListWidgetItem *chosen = item(row))
        SetDirectory(chosen->data(FolderRole).toString());
}

int TDirectoryListBox::ItemHeight() const
{
    return rows_->RowHeight();
}

void TDirectoryListBox::SetItemHeight(int height)
{
    rows_->SetRowHeight(height);
    // Rows already laid out keep their old height until the view lays them out again.
    doItemsLayout();
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0)
        DispatchEvent([this, row] { OpenRow(row); });
}

void TDirectoryListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const int row = currentRow();
        DispatchEvent([this, row] { OpenRow(row); });
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace kirilon
