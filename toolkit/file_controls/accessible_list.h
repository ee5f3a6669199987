#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QMetaObject>

#include <functional>
#include <map>

class QListView;

namespace kirilon {

// How screen readers see a list of rows: a list box, or the list that drops
// down from a selector. Each row is a list item named by its text. A row is
// selected when `isSelected` says so, and focused only while the list itself
// has the focus and the row is under its keyboard cursor, so that the control
// with the focus is the one object a reader hears as focused. (Qt's own
// interface calls the cursor's row focused whether the list has the focus or
// not.)
class AccessibleList : public QAccessibleWidget {
public:
    using RowSelected = std::function<bool(int row)>;

    AccessibleList(QListView *view, RowSelected isSelected);
    ~AccessibleList() override;

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QListView &View() const;
    bool IsRowSelected(int row) const { return isSelected_(row); }

private:
    void ForgetRows();

    RowSelected isSelected_;
    // The row interfaces handed out, made once per row until the rows change.
    mutable std::map<int, QAccessible::Id> rows_;
    QList<QMetaObject::Connection> connections_;
};

// Whether a row is selected in the view's own selection.
AccessibleList::RowSelected SelectedInView(QListView *view);

// The maker for one kind of list box, for RegisterAccessibleInterface.
template <class ListBox>
QAccessibleInterface *MakeAccessibleListBox(QObject *object)
{
    if (auto *list = dynamic_cast<ListBox *>(object))
        return new AccessibleList(list, SelectedInView(list));
    return nullptr;
}

} // namespace kirilon
