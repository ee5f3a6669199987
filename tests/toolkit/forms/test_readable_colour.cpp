// Text colours that a layout declares, kept readable on any palette.
#include "forms/declared_font.h"
#include "forms/readable_colour.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace kirilon;

// Measures text colours by contrast, first as plain calculations and then on a live label. The
// first test checks ContrastRatio against known values, because the later ones use it to judge
// what ReadableColour returns. Those pass a declared colour and a background and check that the
// result is unchanged, or has moved just far enough in lightness. The last test goes through
// ApplyFont and changes only the parent's palette. Each function ending in _data supplies the rows
// for the test of the same name.
class TestReadableColour : public QObject {
    Q_OBJECT

private slots:
    void contrastRatioAsTheGuidelinesDefineIt_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::addRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::addRow("either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::addRow("a colour on itself") << QColor(0x80, 0, 0) << QColor(0x80, 0, 0) << 1.0;
        QTest::addRow("maroon on a light face") << QColor(0x80, 0, 0) << QColor(0xEF, 0xEF, 0xEF) << 9.52;
        QTest::addRow("maroon on a dark face") << QColor(0x80, 0, 0) << QColor(0x37, 0x37, 0x37) << 1.09;
        QTest::addRow("grey on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    }
    void contrastRatioAsTheGuidelinesDefineIt()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The table's ratios are rounded to two decimals, hence the tolerance instead of an exact
        // comparison.
        QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(a, b))));
    }

    void readableColourKeepsTheDeclaredOneWhereItCanBeRead()
    {
        const QColor maroon(0x80, 0, 0);
        QCOMPARE(ReadableColour(maroon, QColor(0xF0, 0xF0, 0xF0)), maroon);
        // Maroon still has about 6:1 on this darker grey, so it must come back untouched.
        QCOMPARE(ReadableColour(maroon, QColor(0xC0, 0xC0, 0xC0)), maroon);
    }

    void readableColourTakesAShadeOfTheSameHue_data()
    {
        QTest::addColumn<QColor>("declared");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("lighter");
        QTest::addRow("maroon on a dark face") << QColor(0x80, 0, 0) << QColor(0x2A, 0x2A, 0x2A) << true;
        QTest::addRow("maroon on black") << QColor(0x80, 0, 0) << QColor(Qt::black) << true;
        // Even pure blue reaches only about 2.1:1 here, so the shade has to go past it towards
        // white.
        QTest::addRow("navy on a dark blue") << QColor(0, 0, 0x80) << QColor(0x10, 0x10, 0x30) << true;
        // Yellow has about 1.07:1 on white, and only darkening can raise that.
        QTest::addRow("yellow on white") << QColor(0xFF, 0xFF, 0) << QColor(Qt::white) << false;
    }
    void readableColourTakesAShadeOfTheSameHue()
    {
        QFETCH(QColor, declared);
        QFETCH(QColor, background);
        QFETCH(bool, lighter);
        const QColor shown = ReadableColour(declared, background);
        QVERIFY2(ContrastRatio(shown, background) >= ReadableContrast, qPrintable(shown.name()));
        // Plain black, white or grey has hue -1, so falling back to one of them fails here.
        QCOMPARE(shown.hslHue(), declared.hslHue());
        QCOMPARE(shown.lightness() > declared.lightness(), lighter);
        // The nearest such shade: one step less would not be readable.
        const QColor nearer = QColor::fromHsl(shown.hslHue(), shown.hslSaturation(),
                                              shown.lightness() + (lighter ? -1 : 1));
        // The step back is one unit of lightness on a scale of 0 to 255: down for the lightened
        // rows, up for yellow.
        QVERIFY(ContrastRatio(nearer, background) < ReadableContrast);
    }

    // On the background of middle brightness where both ends are weakest,
    // the end of the hue's shades still reaches 4.5:1.
    void readableColourAlwaysFindsAShade()
    {
        // White gives about 4.54:1 on this grey and black about 4.62:1, so hardly any shades
        // qualify.
        const QColor middle(0x76, 0x76, 0x76);
        for (const QColor declared : {QColor(0x70, 0x70, 0x78), QColor(0x80, 0, 0), QColor(0, 0x80, 0)})
            QVERIFY(ContrastRatio(ReadableColour(declared, middle), middle) >= ReadableContrast);
    }

    // A widget given a colour follows its palette: declared on a light one, a
    // readable shade on a dark one, declared again when the light one returns.
    void aDeclaredColourFollowsThePalette()
    {
        QWidget window;
        auto *label = new QLabel(QStringLiteral("Кирилон"), &window);
        ApplyFont(*label, {QStringLiteral("MS Sans Serif"), 13, TFontStyle::Bold, QColor(0x80, 0, 0)});
        const QColor light(0xF0, 0xF0, 0xF0);
        const QColor dark(0x2A, 0x2A, 0x2A);
        const auto windowColoured = [&window](const QColor &face, const QColor &text) {
            QPalette palette = window.palette();
            // Without a colour group, setColor changes the active, inactive and disabled groups
            // together.
            palette.setColor(QPalette::Window, face);
            palette.setColor(QPalette::WindowText, text);
            // The label is never touched directly and no event loop runs, so its colour must be up
            // to date once this call returns.
            window.setPalette(palette);
        };

        windowColoured(light, Qt::black);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));

        windowColoured(dark, QColor(0xE0, 0xE0, 0xE0));
        const QColor onDark = label->palette().color(QPalette::WindowText);
        QVERIFY2(ContrastRatio(onDark, dark) >= ReadableContrast, qPrintable(onDark.name()));
        QCOMPARE(onDark.hslHue(), 0);
        QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText), onDark);

        windowColoured(light, Qt::black);
        // The exact maroon returns only if the declared colour is kept apart from the shade last
        // shown.
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    }
};

// Supplies main() with the application object that the widgets above need.
QTEST_MAIN(TestReadableColour)
#include "test_readable_colour.moc"
