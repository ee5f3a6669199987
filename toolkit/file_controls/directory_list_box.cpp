#include "directory_list_box.h"

#include "accessible_list.h"
#include "current_folder.h"
#include "file_list_box.h"
#include "folder_path.h"
#include "list_row_delegate.h"
#include "mounted_drives.h"
#include "shown_rows.h"
#include "forms/accessible_registry.h"
#include "forms/event_dispatch.h"
#include "io/folder_entries.h"
#include "io/platform_path.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace kirilon {

namespace {

constexpr int IndentStep = 8;

// The names of the folders between a drive root and a folder below it, from
// the top down: "/media/usb" and "/media/usb/a/b" give "a", "b".
std::vector<std::string> FoldersBelow(const std::string &root, const std::string &folder)
{
    const char separator = PathSeparator();
    std::vector<std::string> names;
    std::size_t start = std::min(root.size(), folder.size());
    while (start < folder.size()) {
        std::size_t end = folder.find(separator, start);
        if (end == std::string::npos)
            end = folder.size();
        if (end > start)
            names.push_back(folder.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string Below(const std::string &folder, const std::string &name)
{
    const char separator = PathSeparator();
    return folder.ends_with(separator) ? folder + name : folder + separator + name;
}

// The subfolders of `folder` (and links to folders), without hidden ones, in
// alphabetical order.
std::vector<ShownRow> Subfolders(const std::string &folder)
{
    std::vector<ShownRow> rows;
    for (FolderEntry &entry : ReadFolder(folder))
        if (entry.kind == EntryKind::Folder && !entry.isHidden)
            rows.emplace_back(std::move(entry.name));
    SortAlphabetically(rows);
    return rows;
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget *parent)
    : QListWidget(parent),
      directory_(CurrentFolder()),
      rows_(new ListRowDelegate(16, IndentStep, this))
{
    for (const DriveEntry &drive : MountedDrives())
        driveRoots_.push_back(drive.root);
    setSelectionMode(QAbstractItemView::SingleSelection);
    RegisterAccessibleInterface(MakeAccessibleListBox<TDirectoryListBox>);
    setItemDelegate(rows_);
    setUniformItemSizes(true);
    setIconSize({14, 14});
    BuildRows();
}

void TDirectoryListBox::SetDirectory(const std::string &folder)
{
    const std::string shown = directory_;
    ChangeCurrentFolder(folder);
    directory_ = CurrentFolder();
    try {
        BuildRows();
    } catch (...) {
        // A folder that cannot be read: the rows still show the old one, and
        // so does the current directory.
        directory_ = shown;
        ReturnToFolder(shown);
        throw;
    }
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

void TDirectoryListBox::SetDriveRoots(const std::vector<std::string> &roots)
{
    // The drive selector hands over the drives this list already found for
    // itself: rebuilding the rows would read the folder again for nothing.
    if (roots == driveRoots_)
        return;
    driveRoots_ = roots;
    BuildRows();
}

std::string TDirectoryListBox::DriveRoot() const
{
    const int drive = DriveIndexHolding(driveRoots_, directory_);
    return drive < 0 ? RootOf(directory_) : driveRoots_[drive];
}

std::string TDirectoryListBox::RowFolder(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < folders_.size() ? folders_[row] : std::string();
}

// The folder is read before anything changes, so a failure leaves the rows
// as they were. The icons are looked up once, not per row.
void TDirectoryListBox::BuildRows()
{
    const std::vector<ShownRow> subfolders = Subfolders(directory_);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    std::vector<std::string> folders;
    folders.reserve(subfolders.size() + 8);
    std::vector<QListWidgetItem *> rows;
    rows.reserve(subfolders.size() + 8);
    const auto add = [&](const QString &text, std::string folder, int level, const QIcon &icon) {
        auto *row = new QListWidgetItem(icon, text);
        row->setData(ListRowDelegate::IndentRole, level);
        rows.push_back(row);
        folders.push_back(std::move(folder));
    };

    const std::string root = DriveRoot();
    add(ShownRow(root).text, root, 0, open);
    std::string folder = root;
    int level = 0;
    for (std::string &name : FoldersBelow(root, directory_)) {
        folder = Below(folder, name);
        add(ShownRow(std::move(name)).text, folder, ++level, open);
    }
    const int current = static_cast<int>(rows.size()) - 1;
    for (const ShownRow &subfolder : subfolders)
        add(subfolder.text, Below(directory_, subfolder.raw), level + 1, closed);

    clear();
    for (QListWidgetItem *row : rows)
        addItem(row);
    folders_ = std::move(folders);
    setCurrentRow(current);
}

void TDirectoryListBox::OpenRow(int row)
{
    if (const std::string folder = RowFolder(row); !folder.empty())
        SetDirectory(folder);
}

int TDirectoryListBox::ItemHeight() const
{
    return rows_->RowHeight();
}

void TDirectoryListBox::SetItemHeight(int height)
{
    rows_->SetRowHeight(height);
    doItemsLayout();
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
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
