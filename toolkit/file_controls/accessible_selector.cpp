#include "accessible_selector.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>

namespace kirilon {

AccessibleSelector::AccessibleSelector(QComboBox *selector)
    : QAccessibleWidget(selector, QAccessible::ComboBox)
{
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
    if (selector.view()->isVisible())
        selector.hidePopup();
    else
        selector.showPopup();
}

QComboBox &AccessibleSelector::Selector() const
{
    return *static_cast<QComboBox *>(widget());
}

} // namespace kirilon
