#include "declared_font.h"

#include "readable_colour.h"

#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace kirilon {

namespace {

// Keeps a widget's declared text colour, or a readable shade of it, whenever
// its palette changes: the colour is drawn as declared on a light palette, and
// a dark one (a desktop theme) gets a lighter shade that can still be read.
class DeclaredColour : public QObject {
public:
    DeclaredColour(QWidget &widget, const QColor &colour) : QObject(&widget), colour_(colour)
    {
        Apply(widget);
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange)
            Apply(*static_cast<QWidget *>(watched));
        return false;
    }

private:
    // The toolkit's labels are transparent: the text stands on the colour of
    // the panel or window beneath. Only the text colours are the widget's
    // own, set afresh each time: Qt keeps a background the widget once
    // inherited when it passes a new palette down to a widget with colours of
    // its own, and setting the palette again takes the parent's anew. Setting
    // the same palette again changes nothing and sends no further event.
    void Apply(QWidget &widget) const
    {
        const QWidget *beneath = widget.parentWidget() ? widget.parentWidget() : &widget;
        const QColor shown = ReadableColour(colour_, beneath->palette().color(QPalette::Window));
        QPalette own;
        own.setResolveMask(0);
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                own.setColor(group, role, shown);
        widget.setPalette(own);
    }

    QColor colour_;
};

} // namespace

QString ScreenFontFamily(const QString &declaredName)
{
    if (declaredName.compare(u"MS Sans Serif", Qt::CaseInsensitive) == 0)
#ifdef Q_OS_WIN
        return QStringLiteral("Microsoft Sans Serif");
#else
        return QStringLiteral("Liberation Sans");
#endif
    return declaredName;
}

QFont ScreenFont(const TFontDeclaration &declaration)
{
    QFont font(ScreenFontFamily(declaration.Name));
    // Pixels rather than points: the layouts are in device-independent
    // pixels, and the text has to keep its size relative to the controls
    // whatever logical dpi the screen reports.
    font.setPixelSize(declaration.Height);
    font.setBold(declaration.Bold);
    return font;
}

void ApplyFont(QWidget &widget, const TFontDeclaration &declaration)
{
    widget.setFont(ScreenFont(declaration));
    if (declaration.Colour.isValid())
        new DeclaredColour(widget, declaration.Colour);
}

} // namespace kirilon
