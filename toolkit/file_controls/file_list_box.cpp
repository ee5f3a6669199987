#include "file_list_box.h"

#include "accessible_list.h"
#include "current_folder.h"
#include "list_row_delegate.h"
#include "shown_rows.h"
#include "forms/accessible_registry.h"
#include "forms/event_dispatch.h"
#include "io/folder_entries.h"
#include "io/platform_path.h"
#include "text/name_mask.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kirilon {

namespace {

// Regular files and links to them that the mask matches, by their shown
// names; dot entries, folders, FIFOs, sockets, devices and dangling links
// are left out.
std::vector<ShownRow> MatchingFiles(const std::string &folder, const QString &mask)
{
    const NameMask patterns(mask.toStdString());
    std::vector<ShownRow> rows;
    for (FolderEntry &entry : ReadFolder(folder)) {
        if (entry.kind != EntryKind::File || entry.isHidden)
            continue;
        ShownRow row(std::move(entry.name));
        if (patterns.Matches(row.shownUtf8))
            rows.push_back(std::move(row));
    }
    SortAlphabetically(rows);
    return rows;
}

// The row a movement key selects when no row is selected: the first for the
// keys that go down, the last for those that go up; -1 for any other key.
int RowEnteredBy(const QKeyEvent &event, int rows)
{
    if (rows == 0 || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return -1;
    switch (event.key()) {
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_PageDown:
        return 0;
    case Qt::Key_Up:
    case Qt::Key_End:
    case Qt::Key_PageUp:
        return rows - 1;
    default:
        return -1;
    }
}

} // namespace

TFileListBox::TFileListBox(QWidget *parent)
    : QListWidget(parent),
      mask_(QStringLiteral("*.prn")),
      directory_(CurrentFolder()),
      rows_(new ListRowDelegate(13, 0, this))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    RegisterAccessibleInterface(MakeAccessibleListBox<TFileListBox>);
    setItemDelegate(rows_);
    setUniformItemSizes(true);
}

void TFileListBox::SetMask(const QString &mask)
{
    if (mask == mask_)
        return;
    Read(directory_, mask);
}

void TFileListBox::SetDirectory(const std::string &folder)
{
    if (SameFolderName(folder, directory_))
        return;
    ChangeCurrentFolder(folder);
    Read(CurrentFolder(), mask_);
}

// Everything that can fail comes before the list changes, so a failed read
// leaves the folder, the mask and the entries shown as they were.
void TFileListBox::Read(const std::string &folder, const QString &mask)
{
    ChangeCurrentFolder(folder);
    std::vector<ShownRow> files;
    try {
        files = MatchingFiles(folder, mask);
    } catch (...) {
        ReturnToFolder(directory_);
        throw;
    }
    const QStringList texts = ShownTexts(files);
    std::vector<std::string> names = RawNames(std::move(files));
    clear();
    addItems(texts);
    names_ = std::move(names);
    directory_ = folder;
    mask_ = mask;
    read_ = true;
}

std::string TFileListBox::FileName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return {};
    const auto row = static_cast<std::size_t>(this->row(selected.first()));
    if (row >= names_.size())
        return {};
    const char separator = PathSeparator();
    return directory_.ends_with(separator) ? directory_ + names_[row]
                                           : directory_ + separator + names_[row];
}

int TFileListBox::ItemHeight() const
{
    return rows_->RowHeight();
}

void TFileListBox::SetItemHeight(int height)
{
    rows_->SetRowHeight(height);
    doItemsLayout();
}

void TFileListBox::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    if (!read_)
        DispatchEvent([this] { Read(directory_, mask_); });
}

// Qt puts an unselected row under the keyboard's cursor when the list takes
// the focus; the keys would then move on from a row the user never chose, and
// a screen reader would announce it as if it were chosen. The cursor stays
// with the selection instead: none while nothing is selected.
void TFileListBox::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    if (selectedItems().isEmpty())
        selectionModel()->clearCurrentIndex();
}

void TFileListBox::keyPressEvent(QKeyEvent *event)
{
    if (selectedItems().isEmpty()) {
        if (const int row = RowEnteredBy(*event, count()); row >= 0) {
            SelectRow(row);
            return;
        }
    }
    QListWidget::keyPressEvent(event);
}

void TFileListBox::SelectRow(int row)
{
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row));
}

void TFileListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && onDblClick_)
        DispatchEvent(onDblClick_);
}

} // namespace kirilon
