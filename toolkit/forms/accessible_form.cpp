/*
 * Turns a window, an error box or the box's button row into the interface a screen reader sees.
 * Each maker tests the object's type and returns nullptr for others, so that the registry can ask
 * the next one.
 */
#include "accessible_form.h"

#include "form.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>

namespace kirilon {

namespace {

class AccessibleErrorBox : public QAccessibleWidget {
public:
    explicit AccessibleErrorBox(QMessageBox *box) : QAccessibleWidget(box, QAccessible::Dialog) {}

    QString text(QAccessible::Text kind) const override
    {
        // Other kinds of text, the name among them, stay with the base class.
        if (kind == QAccessible::Description)
            return static_cast<const QMessageBox *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

// The error box's row of buttons. Qt hands the row's focus on to the button
// that has it and then reports both as focused; only the button is.
class AccessibleButtonRow : public QAccessibleWidget {
public:
    explicit AccessibleButtonRow(QDialogButtonBox *row) : QAccessibleWidget(row, QAccessible::Grouping) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // With the focus on the OK button, focusWidget() is that button and not the row, so the
        // row reports false.
        state.focused = QApplication::focusWidget() == widget();
        return state;
    }
};

} // namespace

QAccessibleInterface *MakeAccessibleForm(QObject *object)
{
    auto *form = dynamic_cast<TForm *>(object);
    if (!form)
        return nullptr;
    // Read once: a border style declared later leaves an interface already made with its old role.
    const auto role = form->BorderStyle() == TBorderStyle::Dialog ? QAccessible::Dialog
                                                                  : QAccessible::Window;
    return new QAccessibleWidget(form, role);
}

QAccessibleInterface *MakeAccessibleErrorBox(QObject *object)
{
    if (auto *box = qobject_cast<QMessageBox *>(object))
        return new AccessibleErrorBox(box);
    auto *row = qobject_cast<QDialogButtonBox *>(object);
    // A button row in a window other than a message box gets nullptr.
    if (row && qobject_cast<QMessageBox *>(row->window()))
        return new AccessibleButtonRow(row);
    return nullptr;
}

} // namespace kirilon
