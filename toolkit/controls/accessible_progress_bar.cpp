/*
 * Presents a TProgressBar to Qt's accessibility layer. The factory makes an interface for progress
 * bars alone, and its numbers are read from the widget at each query, so no copy here has to
 * follow the bar.
 */
#include "accessible_progress_bar.h"

#include "progress_bar.h"

#include <QAccessibleWidget>
#include <QVariant>

namespace kirilon {

namespace {

class AccessibleProgressBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleProgressBar(TProgressBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }

    // The base class does not offer the value interface, so it is answered here. The cast to that
    // base must come before the pointer turns into void *, as the two bases lie at different
    // addresses within the object.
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
        // An empty range reads as 0% instead of dividing by zero. The product is a double, so
        // large positions do not overflow, and the cast drops the fraction: 2 of 3 gives 66%.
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
    // The static cast holds because the constructor accepts nothing but a TProgressBar.
    const TProgressBar &Bar() const { return *static_cast<const TProgressBar *>(widget()); }
};

} // namespace

QAccessibleInterface *MakeAccessibleProgressBar(QObject *object)
{
    if (auto *bar = dynamic_cast<TProgressBar *>(object))
        return new AccessibleProgressBar(bar);
    return nullptr;
}

} // namespace kirilon
