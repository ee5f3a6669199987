/*
 * Picks a readable shade of a text colour: channels are made linear and weighted into a luminance,
 * two luminances give the contrast ratio, and ReadableColour tests that ratio shade by shade.
 */
#include "readable_colour.h"

#include <QColor>

#include <cmath>

namespace kirilon {

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor &colour)
{
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF())
           + 0.0722 * Linear(colour.blueF());
}

// The luminance at which black and white text have the same contrast: a
// background darker than this reads better with lighter text.
constexpr double MiddleLuminance = 0.179;

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableColour(const QColor &declared, const QColor &background)
{
    if (ContrastRatio(declared, background) >= ReadableContrast)
        return declared;
    // Black and white contrast equally where (L + 0.05)² = 1.05 × 0.05, so L is about 0.179; on a
    // darker background white gives the greater contrast, and the search heads there.
    const bool lighter = RelativeLuminance(background) < MiddleLuminance;
    const QColor hsl = declared.toHsl();
    const int step = lighter ? 1 : -1;
    // Starts one step off, as the declared shade has just failed.
    for (int lightness = hsl.lightness() + step; lightness >= 0 && lightness <= 255; lightness += step) {
        const QColor shade = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
        if (ContrastRatio(shade, background) >= ReadableContrast)
            return shade;
    }
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace kirilon
