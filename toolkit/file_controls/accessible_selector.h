#pragma once

#include "accessible_list.h"

#include <QAccessibleWidget>
#include <QComboBox>

namespace kirilon {

// A drop-down selector without typing that a reader names by what it selects
// ("Диск") and whose value and text are the entry shown; in the list that
// drops down, that entry is the selected item. Qt's own interface names a
// selector on Linux by its entry alone, which leaves the reader to guess what
// is being chosen, and gives it no text.
class AccessibleSelector : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleSelector(QComboBox *selector);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    // The entry shown, as read-only text without a cursor or selection.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // The one child is the list that drops down.
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QStringList actionNames() const override;
    void doAction(const QString &action) override;

private:
    QComboBox &Selector() const;
};

// The selector whose drop-down list `object` is; nullptr for anything else.
QComboBox *SelectorOfList(QObject *object);

// The list that drops down from a selector: its items are the entries, the
// one shown selected.
QAccessibleInterface *MakeAccessibleSelectorList(QListView *list, QComboBox *selector);

// The maker for one kind of selector and its drop-down list, for
// RegisterAccessibleInterface.
template <class Selector>
QAccessibleInterface *MakeAccessibleSelector(QObject *object)
{
    if (auto *selector = dynamic_cast<Selector *>(object))
        return new AccessibleSelector(selector);
    if (auto *selector = dynamic_cast<Selector *>(SelectorOfList(object)))
        return MakeAccessibleSelectorList(static_cast<QListView *>(selector->view()), selector);
    return nullptr;
}

} // namespace kirilon
