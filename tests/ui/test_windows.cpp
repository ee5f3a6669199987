// The system's two windows as start-up makes them: the main window first,
// then the About dialog, hidden; ending the loop from the main window.
#include "about_box.h"
#include "main_form.h"
#include "qt_test_main.h"
#include "controls/button.h"
#include "forms/application.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QTimer>

using namespace kirilon;
using namespace Qt::Literals::StringLiterals;

class TestWindows : public QObject {
    Q_OBJECT

private slots:
    // Start-up steps 2 to 4, as the entry point takes them.
    void init()
    {
        // The order matters: the first form created becomes the application's main form.
        Application.SetTitle(u"Конвертация ASCII в ANSI"_s);
        Application.CreateForm(Form1);
        Application.CreateForm(AboutBox);
    }

    // Whatever a test left running, Run ends it and destroys the windows.
    void cleanup()
    {
        // Tests that ran the loop to its end have already lost their windows and find Form1 null
        // here. For the others, Terminate makes the Run that follows return at once.
        if (Form1) {
            Application.Terminate();
            Application.Run();
        }
        // Both pointers must be null again, so that the next test starts without windows.
        QCOMPARE(Form1, nullptr);
        QCOMPARE(AboutBox, nullptr);
    }

    void mainWindowIsTheFirstCreatedAndBothStartHidden()
    {
        QCOMPARE(Application.MainForm(), Form1);
        QVERIFY(!Form1->isVisible());
        QVERIFY(!AboutBox->isVisible());
    }

    void mainWindowAsDeclared()
    {
        // The space at the end belongs to the title.
        QCOMPARE(Form1->windowTitle(), u"Конвертация текстовых файлов в ANSI "_s);
        QCOMPARE(Form1->size(), QSize(328, 262));
        QVERIFY(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(Form1->Button1->geometry(), QRect(232, 232, 89, 25));
        // The "&" is not shown; it makes the letter after it the button's Alt shortcut.
        QCOMPARE(Form1->Button1->Caption(), u"&Выход"_s);
    }

    // The application's and the main window's icon: MAINICON at 32 px and
    // the same picture drawn at each size of the desktop's icon theme.
    void windowIconHoldsEverySizeOfTheIcon()
    {
        // Both sides are converted to the same format, so that the comparison is about pixels and
        // not about how they are stored.
        const QImage mainIcon = QImage(u":/icons/mainicon.ico"_s).convertToFormat(QImage::Format_ARGB32);
        for (const QIcon &icon : {QApplication::windowIcon(), Form1->windowIcon()}) {
            const QList<QSize> sizes = icon.availableSizes();
            for (const int size : {16, 24, 32, 48, 64, 128, 256})
                QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
            QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32), mainIcon);
            const QImage large = icon.pixmap(QSize(256, 256)).toImage();
            QCOMPARE(large.size(), QSize(256, 256));
            // At 256 px each pixel of the 32 px picture covers 8 by 8 pixels, so (7, 7) is the
            // last one still belonging to (0, 0). A smoothed enlargement would blend in its
            // neighbours there.
            QCOMPARE(large.pixelColor(7, 7), mainIcon.pixelColor(0, 0));
        }
    }

    void aboutBoxAsDeclared()
    {
        QCOMPARE(AboutBox->windowTitle(), u"О программе"_s);
        QCOMPARE(AboutBox->size(), QSize(344, 366));
        // Equal minimum and maximum sizes keep the user from resizing the dialog.
        QCOMPARE(AboutBox->minimumSize(), AboutBox->maximumSize());
        QCOMPARE(AboutBox->OKButton->geometry(), QRect(15, 332, 314, 25));
        QCOMPARE(AboutBox->OKButton->Caption(), u"OK"_s);
        QVERIFY(AboutBox->OKButton->Default());
    }

    void enterStraightAfterStartEndsTheApplication()
    {
        bool focusOnExitButton = false;
        // Run blocks until the application ends, so the key press is queued first and happens
        // inside the loop. Run itself shows the main window; the test does not call show.
        QTimer::singleShot(0, Form1, [&] {
            QVERIFY(QTest::qWaitForWindowActive(Form1));
            QWidget *focused = QApplication::focusWidget();
            // Noted here and checked after Run, so that a wrong focus does not stop the key press
            // from being sent. The reference stays valid because Run returns before the variable
            // goes.
            focusOnExitButton = focused == Form1->Button1;
            QTest::keyClick(focused, Qt::Key_Return);
        });
        QCOMPARE(Application.Run(), 0);
        QVERIFY(focusOnExitButton);
    }

    void exitButtonEndsTheApplication()
    {
        // Queued for the same reason: the click has to arrive while the loop is running.
        QTimer::singleShot(0, Form1, [] { QTest::mouseClick(Form1->Button1, Qt::LeftButton); });
        QCOMPARE(Application.Run(), 0);
    }

    void closingTheMainWindowEndsTheApplication()
    {
        QTimer::singleShot(0, Form1, [] { Form1->close(); });
        QCOMPARE(Application.Run(), 0);
    }

    void aboutBoxClosesWithOkOnEnter()
    {
        // ShowModal has a loop of its own, which delivers this timer once the dialog is up; the
        // main window stays hidden throughout.
        QTimer::singleShot(0, AboutBox, [] {
            QVERIFY(QTest::qWaitForWindowActive(AboutBox));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(AboutBox->ShowModal(), int{mrOk});
        // Closing only hides the dialog; it is destroyed in cleanup.
        QVERIFY(!AboutBox->isVisible());
    }

    // Pictures of both windows for a person to look at.
    void screenshots()
    {
        Form1->show();
        AboutBox->show();
        QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
#ifdef Q_OS_WIN
        const QDir shots = QDir::temp();
#else
        const QDir shots(u"/tmp"_s);
#endif
        // save returns false when the picture cannot be written, which fails the test. The names
        // are fixed, so each run replaces the pictures of the last.
        QVERIFY(Form1->grab().save(shots.filePath(u"kirilon-main-window.png"_s)));
        QVERIFY(AboutBox->grab().save(shots.filePath(u"kirilon-about-box.png"_s)));
    }
};

KIRILON_QT_TEST_MAIN(TestWindows)

#include "test_windows.moc"
