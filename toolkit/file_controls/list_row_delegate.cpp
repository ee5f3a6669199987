/*
 * Gives list rows a fixed height and an indentation that paint and sizeHint both take from Indent,
 * so the width asked for matches the shift drawn.
 */
#include "list_row_delegate.h"

#include <QStyleOptionViewItem>

namespace kirilon {

ListRowDelegate::ListRowDelegate(int rowHeight, int indentStep, QObject *parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight), indentStep_(indentStep)
{
}

int ListRowDelegate::Indent(const QModelIndex &index) const
{
    // A row without the role yields an invalid QVariant, which toInt turns into 0.
    return index.data(IndentRole).toInt() * indentStep_;
}

void ListRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    QStyleOptionViewItem shifted(option);
    // Only the left edge moves, so the row narrows and its right edge stays in place.
    shifted.rect.setLeft(shifted.rect.left() + Indent(index));
    QStyledItemDelegate::paint(painter, shifted, index);
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return {natural.width() + Indent(index), rowHeight_};
}

} // namespace kirilon
