#include "accessible_controls.h"

#include "file_controls/drive_combo_box.h"
#include "file_controls/filter_combo_box.h"
#include "controls/image.h"
#include "controls/progress_bar.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QVariant>

namespace kirilon {

namespace {

class AccessibleProgressBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleProgressBar(TProgressBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The value as a reader says it: the filled share of the bar.
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Value)
            return QAccessibleWidget::text(kind);
        const auto max = Bar().Max();
        const auto percent = max == 0 ? 0 : static_cast<int>(Bar().Position() * 100.0 / max);
        return QStringLiteral("%1%").arg(percent);
    }

    QVariant currentValue() const override { return QVariant::fromValue<qint64>(Bar().Position()); }
    QVariant maximumValue() const override { return QVariant::fromValue<qint64>(Bar().Max()); }
    QVariant minimumValue() const override { return QVariant::fromValue<qint64>(Bar().Min()); }
    // A bar has no steps of its own to offer.
    QVariant minimumStepSize() const override { return QVariant::fromValue<qint64>(0); }
    // Only the program moves the bar.
    void setCurrentValue(const QVariant &) override {}

private:
    const TProgressBar &Bar() const { return *static_cast<const TProgressBar *>(widget()); }
};

// A drop-down selector without typing that a reader names by what it selects
// ("Диск") and whose value is the entry shown. Qt's own interface names a
// selector on Linux by its entry alone, which leaves the reader to guess what
// is being chosen.
class AccessibleSelector : public QAccessibleWidget {
public:
    explicit AccessibleSelector(QComboBox *selector)
        : QAccessibleWidget(selector, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text kind) const override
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

    // The one child is the list that drops down.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Selector().view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == Selector().view() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return QAccessibleWidget::doAction(action);
        QComboBox &selector = Selector();
        if (selector.view()->isVisible())
            selector.hidePopup();
        else
            selector.showPopup();
    }

private:
    QComboBox &Selector() const { return *static_cast<QComboBox *>(widget()); }
};

class AccessibleImage : public QAccessibleWidget {
public:
    explicit AccessibleImage(TImage *image) : QAccessibleWidget(image, QAccessible::Graphic) {}
};

// Our controls declare no meta-object of their own, so Qt asks for them by
// the class name "QWidget"; the object itself tells which control it is.
QAccessibleInterface *CreateAccessibleControl(const QString &, QObject *object)
{
    if (auto *bar = dynamic_cast<TProgressBar *>(object))
        return new AccessibleProgressBar(bar);
    if (auto *image = dynamic_cast<TImage *>(object))
        return new AccessibleImage(image);
    if (auto *drives = dynamic_cast<TDriveComboBox *>(object))
        return new AccessibleSelector(drives);
    if (auto *filters = dynamic_cast<TFilterComboBox *>(object))
        return new AccessibleSelector(filters);
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(CreateAccessibleControl);
        return true;
    }();
    (void)installed;
}

} // namespace kirilon
