#include "declared_font.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace kirilon {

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
    if (!declaration.Colour.isValid())
        return;
    QPalette palette = widget.palette();
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, declaration.Colour);
    widget.setPalette(palette);
}

} // namespace kirilon
