#pragma once

#include <QColor>
#include <QString>

#include <utility>

class QFont;
class QWidget;

namespace kirilon {

// A font as a window layout names it: the family of the original design, the
// character height in device-independent pixels (11 is 8 points at 96 dpi) and
// the style. An invalid colour keeps the system's window-text colour.
enum class TFontStyle { Regular, Bold };

struct TFontDeclaration {
    TFontDeclaration(QString name = QStringLiteral("MS Sans Serif"), int height = 11,
                     TFontStyle style = TFontStyle::Regular, QColor colour = {})
        : Name(std::move(name)), Height(height), Bold(style == TFontStyle::Bold),
          Colour(colour)
    {
    }

    QString Name;
    int Height;
    bool Bold;
    QColor Colour;
};

// The family that stands in on this system for a declared one. Windows has
// "MS Sans Serif" itself. Linux does not; Liberation Sans has its widths
// closely enough that every caption stays inside the control it was laid out
// for, and it has Cyrillic.
QString ScreenFontFamily(const QString &declaredName);

QFont ScreenFont(const TFontDeclaration &declaration);

// Gives the widget the font and, when the declaration has one, its colour.
void ApplyFont(QWidget &widget, const TFontDeclaration &declaration);

} // namespace kirilon
