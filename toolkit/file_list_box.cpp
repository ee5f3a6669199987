#include "file_list_box.h"

#include "current_folder.h"
#include "event_dispatch.h"
#include "list_row_delegate.h"

#include <QDir>

namespace kirilon {

namespace {

// Patterns keep their DOS meaning: a pattern ending in ".*" also matches names
// without any dot, so "*.*" lists every file and "REPORT.*" finds "REPORT".
QStringList NameFilters(const QString &mask)
{
    QStringList filters;
    for (const QString &pattern : mask.split(u';', Qt::SkipEmptyParts)) {
        filters << pattern;
        if (pattern.endsWith(u".*"))
            filters << pattern.chopped(2);
    }
    return filters;
}

// Regular files and links to regular files; without QDir::Hidden and
// QDir::System, Qt leaves out dot entries, fifos, sockets, devices and
// dangling links. Qt's name filters ignore letter case.
QStringList MatchingFiles(const QString &folder, const QString &mask)
{
    return QDir(folder).entryList(NameFilters(mask), QDir::Files,
                                  QDir::Name | QDir::IgnoreCase);
}

} // namespace

TFileListBox::TFileListBox(QWidget *parent)
    : QListWidget(parent),
      mask_(QStringLiteral("*.prn")),
      directory_(CurrentFolder()),
      rows_(new ListRowDelegate(13, 0, this))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(rows_);
    setUniformItemSizes(true);
}

void TFileListBox::SetMask(const QString &mask)
{
    if (mask == mask_)
        return;
    Read(directory_, mask);
}

void TFileListBox::SetDirectory(const QString &folder)
{
    if (SameFolderName(folder, directory_))
        return;
    ChangeCurrentFolder(folder);
    Read(CurrentFolder(), mask_);
}

// Everything that can fail comes before the list changes, so a failed read
// leaves the folder, the mask and the entries shown as they were.
void TFileListBox::Read(const QString &folder, const QString &mask)
{
    ChangeCurrentFolder(folder);
    const QStringList names = MatchingFiles(folder, mask);
    clear();
    addItems(names);
    directory_ = folder;
    mask_ = mask;
    read_ = true;
}

QString TFileListBox::FileName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return {};
    const QString separator = directory_.endsWith(u'/') ? QString() : QStringLiteral("/");
    return directory_ + separator + selected.first()->text();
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

void TFileListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (onDblClick_)
        DispatchEvent(onDblClick_);
}

} // namespace kirilon
