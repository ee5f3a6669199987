#include "filter_combo_box.h"

#include "accessible_selector.h"
#include "file_list_box.h"

#include "forms/accessible_registry.h"
#include "forms/event_dispatch.h"

#include <QStringList>

namespace kirilon {

namespace {

constexpr int MaskRole = Qt::UserRole;

} // namespace

TFilterComboBox::TFilterComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    RegisterAccessibleInterface(MakeAccessibleSelector<TFilterComboBox>);
    connect(this, &QComboBox::activated, this,
            [this](int index) { DispatchEvent([this, index] { Choose(index); }); });
}

void TFilterComboBox::SetFilter(const QString &filter)
{
    filter_ = filter;
    clear();
    const QStringList parts = filter.split(u'|');
    // A trailing "|" adds no entry; a description without a mask of its own
    // lists every file.
    for (qsizetype i = 0; i < parts.size() && !parts[i].isEmpty(); i += 2)
        addItem(parts[i], i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*.*"));
    chosen_ = count() > 0 ? 0 : -1;
    setCurrentIndex(chosen_);
}

QString TFilterComboBox::Mask() const
{
    return currentData(MaskRole).toString();
}

// A file list that cannot read the folder keeps its mask; the entry shown then
// goes back to the one whose mask the list still has.
void TFilterComboBox::Choose(int index)
{
    try {
        if (fileList_)
            fileList_->SetMask(itemData(index, MaskRole).toString());
        chosen_ = index;
    } catch (...) {
        setCurrentIndex(chosen_);
        throw;
    }
}

} // namespace kirilon
