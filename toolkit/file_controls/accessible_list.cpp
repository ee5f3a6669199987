/*
 * Presents a QListView to assistive technology as a list whose children are its rows, made on
 * demand. A client reaches a row by number through child, or by screen position through childAt,
 * which ends in child as well. A row keeps only its number and asks the list's view and model
 * afresh for its text, place and state. The list remembers the rows by their registered ids in
 * rows_. Once the model's rows change, ForgetRows deletes them, so a row pointer obtained earlier
 * must not be used after that.
 */
#include "accessible_list.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace kirilon {

namespace {

// One row of a list. It holds the list's interface, which outlives it: the
// list deletes its rows when the rows change and when it goes itself.
class AccessibleRow : public QAccessibleInterface {
public:
    AccessibleRow(const AccessibleList &list, int row) : list_(list), row_(row) {}

    bool isValid() const override
    {
        // The list is checked first because View() dereferences the widget, which an invalid list
        // no longer has. Row numbers start at 0, so with three rows left, row 3 is no longer
        // valid.
        return list_.isValid() && row_ < list_.View().model()->rowCount(list_.View().rootIndex());
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return list_.window(); }

    QAccessibleInterface *parent() const override
    {
        return const_cast<AccessibleList *>(&list_);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return Index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QListView &view = list_.View();
        const QRect inViewport = view.visualRect(Index());
        // visualRect counts from the viewport's corner, while readers expect screen coordinates.
        // With the viewport at (100, 200) on the screen, a row at (0, 32) is reported at (100,
        // 232), its size unchanged.
        return QRect(view.viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const QListView &view = list_.View();
        state.selectable = true;
        state.focusable = true;
        state.selected = list_.IsRowSelected(row_);
        state.focused = view.hasFocus() && view.currentIndex() == Index();
        const QRect shown = view.viewport()->rect();
        // A row scrolled out of sight counts as invisible too: in a viewport 100 pixels high, a
        // row starting at 120 does not meet the visible area.
        state.invisible = !view.isVisible() || !shown.intersects(view.visualRect(Index()));
        state.offscreen = state.invisible;
        return state;
    }

private:
    QModelIndex Index() const
    {
        const QListView &view = list_.View();
        return view.model()->index(row_, view.modelColumn(), view.rootIndex());
    }

    const AccessibleList &list_;
    int row_;
};

} // namespace

AccessibleList::AccessibleList(QListView *view, RowSelected isSelected)
    : QAccessibleWidget(view, QAccessible::List), isSelected_(std::move(isSelected))
{
    // Row interfaces name rows by number: whatever moves the rows makes them
    // stale, and they are made afresh when next asked for.
    QAbstractItemModel *model = view->model();
    const auto forget = [this] { ForgetRows(); };
    // With the view as context, Qt drops these connections when the view goes. The slots also
    // capture this object, which may go before the view, so the connections are kept for the
    // destructor to cut.
    connections_ = {
        QObject::connect(model, &QAbstractItemModel::modelReset, view, forget),
        QObject::connect(model, &QAbstractItemModel::rowsInserted, view, forget),
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, view, forget),
        QObject::connect(model, &QAbstractItemModel::rowsMoved, view, forget),
        QObject::connect(model, &QAbstractItemModel::layoutChanged, view, forget),
    };
}

AccessibleList::~AccessibleList()
{
    for (const QMetaObject::Connection &connection : connections_)
        QObject::disconnect(connection);
    ForgetRows();
}

QListView &AccessibleList::View() const
{
    return *static_cast<QListView *>(widget());
}

QAccessible::State AccessibleList::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    // The row under the keyboard's cursor has the focus, not the list as well.
    if (View().hasFocus() && View().currentIndex().isValid())
        state.focused = false;
    return state;
}

int AccessibleList::childCount() const
{
    if (!isValid() || !View().model())
        return 0;
    return View().model()->rowCount(View().rootIndex());
}

QAccessibleInterface *AccessibleList::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // A row asked for again gets the same interface, so its id stays the same and indexOfChild can
    // find it.
    if (const auto known = rows_.find(index); known != rows_.end())
        return QAccessible::accessibleInterface(known->second);
    auto *row = new AccessibleRow(*this, index);
    // Registering hands the row over to Qt's cache, which then owns it. It must be freed through
    // deleteAccessibleInterface, as ForgetRows does, and not with a plain delete.
    rows_.emplace(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int AccessibleList::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // Rows have no QObject to compare, so they are matched by id. An interface that is not among
    // the remembered rows gives -1.
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    for (const auto &[row, known] : rows_)
        if (known == id)
            return row;
    return -1;
}

QAccessibleInterface *AccessibleList::childAt(int x, int y) const
{
    if (!isValid())
        return nullptr;
    const QListView &view = View();
    const QModelIndex index = view.indexAt(view.viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

void AccessibleList::ForgetRows()
{
    for (const auto &[row, id] : rows_)
        QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
}

AccessibleList::RowSelected SelectedInView(QListView *view)
{
    // The returned function may be called after the view has gone, so it holds a guarded pointer
    // and then answers that the row is not selected.
    return [list = QPointer<QListView>(view)](int row) {
        if (!list || !list->selectionModel())
            return false;
        return list->selectionModel()->isSelected(
            list->model()->index(row, list->modelColumn(), list->rootIndex()));
    };
}

} // namespace kirilon
