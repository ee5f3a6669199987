// The About dialog as the main window's About command shows it: ways to
// close it and their results, where it stands, and the main window blocked
// meanwhile.
#include "about_box.h"
#include "main_form.h"
#include "qt_test_main.h"
#include "controls/bevel.h"
#include "controls/button.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "forms/application.h"
#include "forms/readable_colour.h"

#include <QAccessible>
#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

using namespace kirilon;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs `whileShown` once the dialog is up and active, then shows it modally
// and returns its modal result. A dialog that `whileShown` left open is
// closed with OK afterwards, so a failing step cannot hang the test.
int ShowModalAnd(std::function<void()> whileShown)
{
    QTimer::singleShot(0, AboutBox, [whileShown = std::move(whileShown)] {
        if (QTest::qWaitForWindowActive(AboutBox))
            whileShown();
        if (AboutBox->isVisible())
            QTimer::singleShot(0, AboutBox, [] { AboutBox->OKButton->click(); });
    });
    return AboutBox->ShowModal();
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Application.SetTitle(u"Конвертация ASCII в ANSI"_s);
        Application.CreateForm(Form1);
        Application.CreateForm(AboutBox);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    // As a person would, each test opens the dialog from an active main window.
    void init() { QVERIFY(QTest::qWaitForWindowActive(Form1)); }

    void cleanupTestCase()
    {
        Application.Terminate();
        QCOMPARE(Application.Run(), 0);
    }

    void closesWithOk_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Return") << int(Qt::Key_Return);
        QTest::addRow("Enter on the keypad") << int(Qt::Key_Enter);
        QTest::addRow("Space on OK") << int(Qt::Key_Space);
    }

    void closesWithOk()
    {
        QFETCH(int, key);
        bool focusOnOk = false;
        const int result = ShowModalAnd([&] {
            focusOnOk = QApplication::focusWidget() == AboutBox->OKButton;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        });
        QVERIFY(focusOnOk);
        QCOMPARE(result, int{mrOk});
        QVERIFY(!AboutBox->isVisible());
    }

    void enterAnywhereInTheDialogPressesOk()
    {
        const int result = ShowModalAnd([] { QTest::keyClick(AboutBox->Panel1, Qt::Key_Return); });
        QCOMPARE(result, int{mrOk});
    }

    void escapeLeavesTheDialogOpen()
    {
        bool openAfterEscape = false;
        ShowModalAnd([&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::qWait(20);
            openAfterEscape = AboutBox->isVisible();
        });
        QVERIFY(openAfterEscape);
    }

    void closingByTheFrameGivesCancelAndLeavesTheProgramAsOkDoes()
    {
        QCOMPARE(ShowModalAnd([] { AboutBox->close(); }), int{mrCancel});
        QVERIFY(!AboutBox->isVisible());
        QVERIFY(Form1->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        // The dialog is hidden, not destroyed: the next About shows it again.
        QCOMPARE(ShowModalAnd([] { AboutBox->OKButton->click(); }), int{mrOk});
    }

    void standsWhereItWasLastClosedOrMovedTo()
    {
        // The dialog was centred the first time it was shown (by an earlier
        // test or this one); a move while it is open is kept for the next time.
        const QPoint moved(40, 30);
        QPoint firstPlace;
        ShowModalAnd([&] {
            firstPlace = AboutBox->frameGeometry().topLeft();
            AboutBox->move(moved);
        });
        QPoint secondPlace;
        ShowModalAnd([&] { secondPlace = AboutBox->pos(); });
        QCOMPARE(secondPlace, moved);
        QVERIFY(firstPlace != moved);
    }

    void mainWindowTakesNoInputWhileTheDialogIsOpen()
    {
        // Count what reaches Convert and Exit instead of converting or ending.
        int presses = 0;
        const auto convertHandler = std::exchange(Form1->btGo->OnClick, [&] { ++presses; });
        const auto exitHandler = std::exchange(Form1->Button1->OnClick, [&] { ++presses; });
        const auto clickOn = [](QWidget *control) {
            // Through the window system, as a person's click arrives.
            const QPoint centre = control->mapTo(Form1, control->rect().center());
            QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, centre);
        };
        bool dialogStillOpen = false;
        ShowModalAnd([&] {
            clickOn(Form1->btGo);
            clickOn(Form1->Button1);
            QTest::keyClick(Form1->windowHandle(), Qt::Key_Space);
            QTest::qWait(20);
            dialogStillOpen = AboutBox->isVisible();
        });
        QTest::qWait(20);
        const int pressesWhileOpen = presses;
        // Afterwards the main window is active and takes input again.
        const bool activeAgain = QTest::qWaitForWindowActive(Form1);
        clickOn(Form1->btGo);
        Form1->btGo->OnClick = convertHandler;
        Form1->Button1->OnClick = exitHandler;
        QVERIFY(dialogStillOpen);
        QCOMPARE(pressesWhileOpen, 0);
        QVERIFY(activeAgain);
        QCOMPARE(presses, 1);
    }

    // The number comes from the build's version; the line reads as released.
    void versionLineReadsAsReleased()
    {
        QCOMPARE(AboutBox->Version->Caption(), u"Версия 1.0  от 17 февраля 1999 г."_s);
        QCOMPARE(AboutBox->Version->pos(), QPoint(104, 32));
    }

    // A screen reader finds both pictures as graphics and says what they show.
    void screenReadersHearWhatThePicturesShow()
    {
        const std::pair<TImage *, QString> pictures[] = {
            {AboutBox->Image1, u"Значок программы"_s},
            {AboutBox->Image2, u"Отчёт DOS (866), перекодированный в Windows (1251)"_s},
        };
        for (const auto &[picture, spoken] : pictures) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(picture);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Graphic);
            QCOMPARE(accessible->text(QAccessible::Name), spoken);
        }
    }

    // The name keeps its maroon on the light palette it was laid out for; on a
    // dark one, chosen while the program runs, it takes a lighter red that can
    // be read there, and the dialog follows the palette's button face.
    void productNameStaysReadableInAnyTheme_data()
    {
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("asDeclared");
        QTest::addRow("light") << QColor(0xF0, 0xF0, 0xF0) << QColor(Qt::black) << true;
        QTest::addRow("classic") << QColor(0xC0, 0xC0, 0xC0) << QColor(Qt::black) << true;
        QTest::addRow("dark") << QColor(0x2A, 0x2A, 0x2A) << QColor(0xE0, 0xE0, 0xE0) << false;
        QTest::addRow("black") << QColor(Qt::black) << QColor(Qt::white) << false;
    }
    void productNameStaysReadableInAnyTheme()
    {
        QFETCH(QColor, face);
        QFETCH(QColor, text);
        QFETCH(bool, asDeclared);
        const QPalette before = QApplication::palette();
        QPalette theme = QApplication::palette();
        for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
            theme.setColor(role, face);
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            theme.setColor(role, text);
        QApplication::setPalette(theme);

        TLabel &name = *AboutBox->ProductName;
        const QColor shown = name.palette().color(QPalette::WindowText);
        const QColor background = AboutBox->Panel1->palette().color(QPalette::Window);
        QApplication::setPalette(before);

        QCOMPARE(background, face);
        QVERIFY2(ContrastRatio(shown, background) >= 4.5,
                 qPrintable(shown.name() + " on " + background.name()));
        if (asDeclared) {
            QCOMPARE(shown, QColor(128, 0, 0));
        } else {
            QCOMPARE(shown.hslHue(), 0); // still a red
            QVERIFY(shown.lightness() > QColor(128, 0, 0).lightness());
        }
        // Back on the light palette the test runs in, the declared colour returns.
        QCOMPARE(name.palette().color(QPalette::WindowText), QColor(128, 0, 0));
    }

    // A reader goes through the panel in reading order: the name, the version,
    // what the program does, then the pictures; the frame round the picture
    // says nothing and is left out.
    void screenReadersReadThePanelInOrder()
    {
        QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(AboutBox->Panel1);
        QCOMPARE(panel->role(), QAccessible::Pane);
        QStringList read;
        for (int i = 0; i < panel->childCount(); ++i) {
            QAccessibleInterface *child = panel->child(i);
            QCOMPARE(panel->indexOfChild(child), i);
            read << child->text(QAccessible::Name);
        }
        QCOMPARE(read, QStringList({u"Кирилон"_s, u"Версия 1.0  от 17 февраля 1999 г."_s,
                                    u"Перекодирует текстовые"_s, u"файлы и отчёты DOS"_s,
                                    u"(кодовая страница 866)"_s, u"в кодировку Windows 1251."_s,
                                    u"Значок программы"_s,
                                    u"Отчёт DOS (866), перекодированный в Windows (1251)"_s}));
        QCOMPARE(panel->indexOfChild(QAccessible::queryAccessibleInterface(AboutBox->Bevel1)), -1);
    }

    void iconShowsThePanelThroughItsTransparentPixels()
    {
        const QImage icon = AboutBox->Image1->Picture().toImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 31)), 0);
        QCOMPARE(AboutBox->Image2->Picture().size(), QSize(129, 209));
    }
};

KIRILON_QT_TEST_MAIN(TestAboutBox)

#include "test_about_box.moc"
