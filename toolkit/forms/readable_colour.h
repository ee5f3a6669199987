#pragma once

class QColor;

namespace kirilon {

// The contrast ratio of two colours as the Web Content Accessibility
// Guidelines define it, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b);

// The ratio that text needs against its background to be readable.
inline constexpr double ReadableContrast = 4.5;

// The colour to draw text declared in `declared` on `background`: the declared
// colour itself where it is readable there, otherwise the nearest shade of the
// same hue that is, lighter on a dark background and darker on a light one.
// There always is one: the lightest shade is white and the darkest black, and
// one of them has at least 4.58:1 against any colour.
QColor ReadableColour(const QColor &declared, const QColor &background);

} // namespace kirilon
