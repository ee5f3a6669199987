/*
 * Presents a QComboBox to assistive technology as a combo box with read-only text and one child,
 * the list that drops down. The text methods read the current entry at each call, so there is no
 * copy to keep in step. In the other direction, SelectorOfList leads from a drop-down list back to
 * its combo box, and MakeAccessibleSelectorList uses that combo box to decide which row of the
 * list is selected.
 */
#include "accessible_selector.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QListView>
#include <QPointer>

namespace kirilon {

AccessibleSelector::AccessibleSelector(QComboBox *selector)
    : QAccessibleWidget(selector, QAccessible::ComboBox)
{
}

void *AccessibleSelector::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the text interface is a second base class at its own address, and the
    // caller receives an untyped pointer.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleSelector::text(int startOffset, int endOffset) const
{
    const QString shown = Selector().currentText();
    if (endOffset < 0 || endOffset > shown.size())
        endOffset = int(shown.size());
    // The end is settled first, so the start cannot pass it and the length is never negative. For
    // an entry of 4 characters, (2, -1) gives the last two, and (9, 3) becomes (3, 3), an empty
    // text.
    startOffset = std::clamp(startOffset, 0, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

int AccessibleSelector::characterCount() const
{
    return int(Selector().currentText().size());
}

void AccessibleSelector::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleSelector::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

QString AccessibleSelector::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return Selector().accessibleName().isEmpty() ? Selector().currentText()
                                                      : Selector().accessibleName();
    case QAccessible::Value:
        return Selector().currentText();
    case QAccessible::Accelerator:
        return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(kind);
    }
}

int AccessibleSelector::childCount() const
{
    return 1;
}

QAccessibleInterface *AccessibleSelector::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(Selector().view()) : nullptr;
}

int AccessibleSelector::indexOfChild(const QAccessibleInterface *child) const
{
    return child && child->object() == Selector().view() ? 0 : -1;
}

QAccessibleInterface *AccessibleSelector::childAt(int, int) const
{
    return nullptr;
}

QStringList AccessibleSelector::actionNames() const
{
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void AccessibleSelector::doAction(const QString &action)
{
    if (action != showMenuAction() && action != pressAction())
        return QAccessibleWidget::doAction(action);
    QComboBox &selector = Selector();
    // Both actions toggle the list, so invoking either one again closes it.
    if (selector.view()->isVisible())
        selector.hidePopup();
    else
        selector.showPopup();
}

QComboBox &AccessibleSelector::Selector() const
{
    return *static_cast<QComboBox *>(widget());
}

// The drop-down list sits in a frame of its own that the selector owns.
QComboBox *SelectorOfList(QObject *object)
{
    auto *list = qobject_cast<QListView *>(object);
    if (!list || !list->parentWidget())
        return nullptr;
    auto *selector = qobject_cast<QComboBox *>(list->parentWidget()->parentWidget());
    // Being two levels below a combo box is not enough: the list must also be the one that combo
    // box drops down.
    return selector && selector->view() == list ? selector : nullptr;
}

QAccessibleInterface *MakeAccessibleSelectorList(QListView *list, QComboBox *selector)
{
    // The selected row is the combo box's current entry, not the row highlighted in the open list.
    // With no current entry the index is -1, which matches no row.
    return new AccessibleList(list, [selector = QPointer<QComboBox>(selector)](int row) {
        return selector && selector->currentIndex() == row;
    });
}

} // namespace kirilon
