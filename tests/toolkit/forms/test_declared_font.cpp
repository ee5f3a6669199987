// The stand-in for the windows' declared font: a family with Cyrillic letters
// that keeps every caption of the windows inside the control it was laid out
// for, at the declared 11 pixels.
#include "qt_test_main.h"
#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/label.h"
#include "forms/declared_font.h"

#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QTest>

#include <memory>

using namespace kirilon;
using namespace Qt::Literals::StringLiterals;

namespace {

// Travels through the test table as an int and is cast back when a row is read.
enum class TKind { Button, CheckBox, Label, ComboBox };

// The control of that kind, in the declared font, with the caption (or for a
// combo box the entries, separated by "|").
std::unique_ptr<QWidget> MakeControl(TKind kind, const QString &caption,
                                     const TFontDeclaration &font)
{
    std::unique_ptr<QWidget> control;
    switch (kind) {
    case TKind::Button: {
        auto button = std::make_unique<TButton>();
        button->SetCaption(caption);
        control = std::move(button);
        break;
    }
    case TKind::CheckBox: {
        auto box = std::make_unique<TCheckBox>();
        box->SetCaption(caption);
        control = std::move(box);
        break;
    }
    case TKind::Label: {
        auto label = std::make_unique<TLabel>();
        label->SetCaption(caption);
        control = std::move(label);
        break;
    }
    case TKind::ComboBox: {
        auto combo = std::make_unique<QComboBox>();
        combo->addItems(caption.split(u'|'));
        control = std::move(combo);
        break;
    }
    }
    // Applied before the caller measures anything: sizes taken in the default font would say
    // nothing about the declared one.
    ApplyFont(*control, font);
    return control;
}

} // namespace

class TestDeclaredFont : public QObject {
    Q_OBJECT

private slots:
    void msSansSerifIsMappedToAFontWithCyrillic()
    {
        // A QFont holds only the request. QFontInfo, used in the checks below, tells which family
        // and size were really matched, so a silent substitution shows up.
        const QFont font = ScreenFont({u"MS Sans Serif"_s, 11});
#ifdef Q_OS_WIN
        QCOMPARE(ScreenFontFamily(u"MS Sans Serif"_s), u"Microsoft Sans Serif"_s);
        const QString shown = QFontDatabase::hasFamily(u"Microsoft Sans Serif"_s)
            ? u"Microsoft Sans Serif"_s
            : u"Liberation Sans"_s; // the stand-in under wine
        QCOMPARE(QFontInfo(font).family(), shown);
#else
        QCOMPARE(QFontInfo(font).family(), u"Liberation Sans"_s);
#endif
        QCOMPARE(QFontInfo(font).pixelSize(), 11);
        // A QRawFont is one physical font with no fallback. Asking through a QFont could hide
        // missing letters, since Qt borrows them from other fonts.
        const QRawFont raw = QRawFont::fromFont(font);
        // The ends of the alphabet in both cases, plus Ё and ё, which lie outside the unbroken
        // Unicode range from А to я and may be missing on their own.
        for (const QChar letter : u"АЯЁаяё"_s)
            QVERIFY2(raw.supportsCharacter(letter), qPrintable(QString(letter)));
    }

    void otherFamiliesAreLeftAsDeclared()
    {
        QCOMPARE(ScreenFontFamily(u"DejaVu Sans"_s), u"DejaVu Sans"_s);
        // Only the family name is replaced; size and style must come through the mapping
        // unchanged.
        const QFont bold = ScreenFont({u"MS Sans Serif"_s, 13, TFontStyle::Bold});
        QVERIFY(bold.bold());
        QCOMPARE(bold.pixelSize(), 13);
    }

    // Each row holds a caption and the room for it in pixels. A label's width is the distance to
    // its neighbour: 232 - 8 = 224 for Label1, 329 - 104 = 225 for Version and 177 - 69 = 108 for
    // ProductName.
    void everyCaptionFitsItsControl_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("controlHeight");
        const auto add = [](const char *name, TKind kind, const QString &caption, int width,
                            int controlHeight, int fontHeight = 11, bool bold = false) {
            // The name is passed as an argument, not as the format, because addRow reads its first
            // parameter in the manner of printf.
            QTest::addRow("%s", name) << int(kind) << caption << fontHeight << bold << width
                                      << controlHeight;
        };
        add("Button1", TKind::Button, u"&Выход"_s, 89, 25);
        add("btGo", TKind::Button, u"&Конвертировать в ANSI"_s, 153, 25);
        add("btAbout", TKind::Button, u"О программе"_s, 89, 25);
        add("OKButton", TKind::Button, u"OK"_s, 314, 25);
        add("CheckBox1", TKind::CheckBox, u"Не выводить более 1 \"пробела\""_s, 193, 17);
        // A label sizes itself: its width must leave the space to the next
        // control on its right (Button1 at 232 for Label1 at 8; the panel's
        // edge at 329 for Version at 104, the panel's picture frame at 177
        // for ProductName at 69).
        add("Label1", TKind::Label, u"Ход выполнения процесса конвертации:"_s, 224, 16);
        add("Version", TKind::Label, u"Версия 1.0  от 17 февраля 1999 г."_s, 225, 26);
        // The only row in bold and at 13 pixels, both of which make the text wider than the
        // defaults of add would.
        add("ProductName", TKind::Label, u"Кирилон"_s, 108, 22, 13, true);
        // The entries are split at "|", and the width needed has to cover the longest of them, not
        // just the one shown.
        add("FilterComboBox1", TKind::ComboBox,
            u"Файлы отчетов (*.prn)|Текстовые файлы (*.*)|All files (*.*)"_s, 153, 21);
    }

    void everyCaptionFitsItsControl()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, height);
        QFETCH(bool, bold);
        QFETCH(int, width);
        QFETCH(int, controlHeight);
        const TFontDeclaration font(u"MS Sans Serif"_s, height,
                                    bold ? TFontStyle::Bold : TFontStyle::Regular);
        const auto control = MakeControl(TKind(kind), caption, font);
        // A label has already taken the size of its text, so its real size counts. The other
        // controls get a fixed size in the window, so the question is what they would ask for, and
        // that is their size hint.
        const QSize needed = TKind(kind) == TKind::Label ? control->size() : control->sizeHint();
        QVERIFY2(needed.width() <= width,
                 qPrintable(u"needs %1 of %2"_s.arg(needed.width()).arg(width)));
        // Two pixels must remain beyond the font's line height: a control 16 high takes a font of
        // at most 14. The font's height is used, not the caption's, so letters with descenders or
        // marks are covered whatever the text.
        QVERIFY2(QFontMetrics(control->font()).height() + 2 <= controlHeight,
                 qPrintable(u"text height %1 in %2"_s.arg(QFontMetrics(control->font()).height())
                                .arg(controlHeight)));
    }
};

KIRILON_QT_TEST_MAIN(TestDeclaredFont)

#include "test_declared_font.moc"
