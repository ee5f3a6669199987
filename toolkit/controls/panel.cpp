#include "panel.h"

#include "bevel.h"
#include "bevel_painter.h"
#include "forms/accessible_registry.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPalette>

#include <vector>

namespace kirilon {

namespace {

// A panel is a panel to a screen reader, holding what it hosts in the order
// of the window's layout; the bevels that only frame a picture say nothing
// and are left out, so that a reader goes from one text to the next.
class AccessiblePanel : public QAccessibleWidget {
public:
    explicit AccessiblePanel(TPanel *panel) : QAccessibleWidget(panel, QAccessible::Pane) {}

    int childCount() const override { return int(Spoken().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const std::vector<QWidget *> spoken = Spoken();
        if (index < 0 || index >= int(spoken.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(spoken[index]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const std::vector<QWidget *> spoken = Spoken();
        for (std::size_t i = 0; i < spoken.size(); ++i)
            if (child && child->object() == spoken[i])
                return int(i);
        return -1;
    }

private:
    std::vector<QWidget *> Spoken() const
    {
        std::vector<QWidget *> spoken;
        for (QWidget *hosted : widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!hosted->isWindow() && !dynamic_cast<TBevel *>(hosted))
                spoken.push_back(hosted);
        return spoken;
    }
};

QAccessibleInterface *MakeAccessiblePanel(QObject *object)
{
    if (auto *panel = dynamic_cast<TPanel *>(object))
        return new AccessiblePanel(panel);
    return nullptr;
}

} // namespace

TPanel::TPanel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    RegisterAccessibleInterface(MakeAccessiblePanel);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    const QRect outer = rect();
    DrawEdge(painter, outer, colours.color(QPalette::Dark), colours.color(QPalette::Light));
    DrawEdge(painter, outer.adjusted(1, 1, -1, -1), colours.color(QPalette::Light), colours.color(QPalette::Dark));
}

} // namespace kirilon
