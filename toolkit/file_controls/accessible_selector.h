#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace kirilon {

// A drop-down selector without typing that a reader names by what it selects
// ("Диск") and whose value is the entry shown. Qt's own interface names a
// selector on Linux by its entry alone, which leaves the reader to guess what
// is being chosen.
class AccessibleSelector : public QAccessibleWidget {
public:
    explicit AccessibleSelector(QComboBox *selector);

    QString text(QAccessible::Text kind) const override;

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

// The maker for one kind of selector, for RegisterAccessibleInterface.
template <class Selector>
QAccessibleInterface *MakeAccessibleSelector(QObject *object)
{
    if (auto *selector = dynamic_cast<Selector *>(object))
        return new AccessibleSelector(selector);
    return nullptr;
}

} // namespace kirilon
