#pragma once

#include <QStyledItemDelegate>

namespace kirilon {

// Draws the rows of the toolkit's list boxes: every row the same fixed height
// (a list box's ItemHeight), and shifted right by its indentation level, which
// a row keeps under IndentRole (rows without one are not indented).
class ListRowDelegate : public QStyledItemDelegate {
public:
    static constexpr int IndentRole = Qt::UserRole + 1;

    ListRowDelegate(int rowHeight, int indentStep, QObject *parent);

    int RowHeight() const { return rowHeight_; }
    void SetRowHeight(int height) { rowHeight_ = height; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int Indent(const QModelIndex &index) const;

    int rowHeight_;
    int indentStep_;
};

} // namespace kirilon
