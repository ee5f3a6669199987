// The application object: its message loop, its end, and its error box for
// failures that escape a handler.
#include "forms/application.h"
#include "forms/memory_reserve.h"
#include "controls/button.h"
#include "forms/error_box.h"
#include "forms/form_layout.h"
#include "io/in_out_error.h"
#include "modal_box_answer.h"
#include "qt_test_main.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <new>
#include <vector>

using namespace kirilon;
using namespace Qt::Literals::StringLiterals;

namespace {

// A main window whose button fails with the next code of a list, and which
// counts how often the rest of its handler ran.
class TFailingForm : public TForm {
public:
    // The default member values are set before this body runs, so the nullptr of FailButton does
    // not overwrite the button that BuildForm stores through the member pointer.
    explicit TFailingForm(QWidget *parent = nullptr) : TForm(parent)
    {
        BuildForm(*this, TFormLayout<TFailingForm>{
            .Form = {u"Failing"_s, {200, 100}, TBorderStyle::Sizeable},
            .Controls = {
                Control(&TFailingForm::FailButton, u"FailButton"_s, {8, 8, 89, 25})
                    .Caption(u"&Go"_s)
                    .On(&TButton::OnClick, &TFailingForm::FailClick),
            },
        });
    }

    void FailClick()
    {
        // The count goes up before the throw, so the next click takes the next code: with {2, 32}
        // the first click throws 2 and the second 32. A click beyond the list makes at() throw
        // std::out_of_range instead.
        throw EInOutError(failureCodes.at(clicks++));
        // The throw leaves the handler first, so the count stays 0 unless a handler could be
        // resumed after its failure.
        ++restOfHandlerRuns;
    }

    TButton *FailButton = nullptr;
    // Needs one code for each click the test makes.
    std::vector<int> failureCodes;
    std::size_t clicks = 0;
    int restOfHandlerRuns = 0;
};

// Copies of what a box showed, so they can be checked after the box has gone. The starting icon
// and modality differ from the expected ones.
struct TSeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    Qt::WindowModality modality = Qt::NonModal;
};

// Everything is read before the click, since pressing OK ends the box. The values are listed in
// the order of the fields of TSeenBox.
TSeenBox ReadAndPressOk(QMessageBox &box)
{
    TSeenBox seen{box.windowTitle(), box.text(), box.icon(),
                  static_cast<int>(box.buttons().size()), box.windowModality()};
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    return seen;
}

} // namespace

// Application is one global object shared by all these tests. Each test that creates forms also
// calls Run, which destroys them, so the next test's first form can become the main window again.
class TestApplication : public QObject {
    Q_OBJECT

private slots:
    // Some tests change the title, so it is set again before each one.
    void init() { Application.SetTitle(u"Конвертация ASCII в ANSI"_s); }

    // The rows follow one rule: a full stop is added when the last character's code is above that
    // of "." (0x2E). Thus "/" at 0x2F, digits and "?" get one, while "-" at 0x2D, ")" and the
    // space do not. This is why "Why?" becomes "Why?." and "Stop!" stays.
    void fullStopFollowsTheLastCharacterCode_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addRow("letter") << u"File not found"_s << u"File not found."_s;
        QTest::addRow("Cyrillic letter") << u"Файл не найден"_s << u"Файл не найден."_s;
        QTest::addRow("digit") << u"I/O error 32"_s << u"I/O error 32."_s;
        QTest::addRow("question mark") << u"Why?"_s << u"Why?."_s;
        QTest::addRow("colon") << u"Cause:"_s << u"Cause:."_s;
        QTest::addRow("full stop") << u"Done."_s << u"Done."_s;
        QTest::addRow("space") << u"Trailing "_s << u"Trailing "_s;
        QTest::addRow("exclamation mark") << u"Stop!"_s << u"Stop!"_s;
        QTest::addRow("closing parenthesis") << u"(code 5)"_s << u"(code 5)"_s;
        QTest::addRow("comma") << u"one,"_s << u"one,"_s;
        QTest::addRow("hyphen") << u"re-"_s << u"re-"_s;
        QTest::addRow("slash, just above the full stop") << u"a/"_s << u"a/."_s;
        // There is no last character to look at, so the text stays empty.
        QTest::addRow("empty") << QString() << QString();
    }

    void fullStopFollowsTheLastCharacterCode()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(WithFullStop(message), shown);
    }

    void failureShowsErrorBoxAndTheLoopGoesOn()
    {
        TFailingForm *form = nullptr;
        Application.CreateForm(form);
        form->failureCodes = {2, 32};
        // Run sets form to nullptr when it destroys the window, so the callbacks use this copy of
        // the pointer.
        TFailingForm *const window = form;
        std::vector<TSeenBox> seen;
        std::vector<bool> activeAfterBox; // the main window, after each box
        // Differs from the expected 0, so the final check fails if the count was never read.
        int restOfHandlerRuns = -1;

        // The answer is set up before the click, because the click runs the failing handler that
        // brings up the box. afterOk is captured by copy, as it is called after this lambda's
        // parameter has gone; the other captures are locals of the test, which stays inside Run
        // meanwhile.
        const auto clickThenAnswer = [&](std::function<void()> afterOk) {
            AnswerNextMessageBox([&, afterOk](QMessageBox &box) {
                seen.push_back(ReadAndPressOk(box));
                // The zero timer puts the check off until events are handled again after OK,
                // giving the box time to close and the main window time to become active.
                QTimer::singleShot(0, window, [&, afterOk] {
                    activeAfterBox.push_back(QTest::qWaitFor(
                        [&] { return QApplication::activeWindow() == window; }));
                    afterOk();
                });
            });
            QTest::mouseClick(window->FailButton, Qt::LeftButton);
        };
        // The window is shown only once Run is under way, so the clicks have to start from a
        // timer. The steps nest: click, box for code 2, OK, click, box for code 32, OK, read the
        // counter, Terminate.
        QTimer::singleShot(0, window, [&] {
            QVERIFY(QTest::qWaitForWindowActive(window));
            clickThenAnswer([&] {
                clickThenAnswer([&] {
                    restOfHandlerRuns = window->restOfHandlerRuns;
                    Application.Terminate();
                });
            });
        });

        QCOMPARE(Application.Run(), 0);

        QCOMPARE(seen.size(), 2u);
        QCOMPARE(seen[0].text, u"File not found."_s);
        QCOMPARE(seen[1].text, u"I/O error 32."_s);
        for (const auto &box : seen) {
            QCOMPARE(box.caption, u"Конвертация ASCII в ANSI"_s);
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.buttonCount, 1);
            QCOMPARE(box.modality, Qt::ApplicationModal);
        }
        QCOMPARE(activeAfterBox, (std::vector<bool>{true, true}));
        QCOMPARE(restOfHandlerRuns, 0); // read before Run destroyed the window
    }

    void aFailedAllocationSaysOutOfMemory()
    {
        QString text;
        AnswerNextMessageBox([&](QMessageBox &box) {
            text = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        // The text is compared straight after this call, so the box must have been shown and
        // answered before DispatchEvent returns.
        DispatchEvent([] { throw std::bad_alloc(); });
        QCOMPARE(text, u"Out of memory."_s);
    }

    // The memory put aside at start-up is given back while the box is built
    // and shown, and put aside again once it has gone.
    void theOutOfMemoryBoxIsBuiltWithTheReserveGivenBack()
    {
        QVERIFY(TMemoryReserve::Held());
        // Starts as true so that the test also fails if no box ever appears.
        bool heldWhileShown = true;
        AnswerNextMessageBox([&](QMessageBox &box) {
            heldWhileShown = TMemoryReserve::Held();
            box.button(QMessageBox::Ok)->click();
        });
        DispatchEvent([] { throw std::bad_alloc(); });
        QVERIFY(!heldWhileShown);
        QVERIFY(TMemoryReserve::Held());
    }

    void errorBoxCaptionIsTheCurrentTitle()
    {
        Application.SetTitle(u"Another title"_s);
        QString caption;
        QString text;
        AnswerNextMessageBox([&](QMessageBox &box) {
            caption = box.windowTitle();
            text = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        // The message given here replaces the text for code 5. Its last character ">" (0x3E) lies
        // above ".", so a full stop is added, and the tags must stay literal text.
        DispatchEvent([] { throw EInOutError(5, "<b>not markup</b>"); });
        QCOMPARE(caption, u"Another title"_s);
        QCOMPARE(text, u"<b>not markup</b>."_s);
    }

    void terminateEndsRunWithExitCodeZero()
    {
        TFailingForm *form = nullptr;
        Application.CreateForm(form);
        // Creating the form does not show it; that is left to Run.
        QVERIFY(!form->isVisible());
        QCOMPARE(Application.MainForm(), form);
        bool shownDuringRun = false;
        QTimer::singleShot(0, form, [&] {
            shownDuringRun = form->isVisible();
            Application.Terminate();
        });
        QCOMPARE(Application.Run(), 0);
        QVERIFY(shownDuringRun);
        QCOMPARE(form, nullptr); // the window is gone with the loop
        QCOMPARE(Application.MainForm(), nullptr);
    }

    // The title names the main window on the desktop (its icon name), set
    // before or after the window is made; other windows keep their own.
    void titleIsTheMainWindowsIconName()
    {
        TFailingForm *mainForm = nullptr;
        TFailingForm *second = nullptr;
        Application.CreateForm(mainForm);
        Application.CreateForm(second);
        QCOMPARE(mainForm->windowIconText(), u"Конвертация ASCII в ANSI"_s);
        Application.SetTitle(u"Another title"_s);
        QCOMPARE(mainForm->windowIconText(), u"Another title"_s);
        QCOMPARE(second->windowIconText(), QString());
        // Run is needed here just to destroy both forms before the next test.
        QTimer::singleShot(0, mainForm, [] { Application.Terminate(); });
        QCOMPARE(Application.Run(), 0);
    }

    void closingTheMainWindowEndsRunAsTerminateDoes()
    {
        TFailingForm *mainForm = nullptr;
        TFailingForm *second = nullptr;
        Application.CreateForm(mainForm);
        Application.CreateForm(second);
        QCOMPARE(Application.MainForm(), mainForm);
        QTimer::singleShot(0, mainForm, [&] { QVERIFY(mainForm->close()); });
        QCOMPARE(Application.Run(), 0);
        // Both pointers are cleared, so Run destroys the other forms along with the main one.
        QCOMPARE(mainForm, nullptr);
        QCOMPARE(second, nullptr);
    }

    void closingAnotherWindowDoesNotEndTheApplication()
    {
        TFailingForm *mainForm = nullptr;
        TFailingForm *second = nullptr;
        Application.CreateForm(mainForm);
        Application.CreateForm(second);
        bool mainShownAfterClose = false;
        QTimer::singleShot(0, mainForm, [&] {
            second->show();
            QVERIFY(second->close());
            // The check waits for another turn of the loop, so that an end caused by closing the
            // second window could take effect first. In that case this timer would not fire and
            // mainShownAfterClose would stay false.
            QTimer::singleShot(0, mainForm, [&] {
                mainShownAfterClose = mainForm->isVisible();
                Application.Terminate();
            });
        });
        QCOMPARE(Application.Run(), 0);
        QVERIFY(mainShownAfterClose);
    }
};

KIRILON_QT_TEST_MAIN(TestApplication)

#include "test_application.moc"
