// Windows built from declared layouts: their settings, tab order and first
// focus, modal showing, placement and scrolling.
#include "qt_test_main.h"
#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/label.h"
#include "forms/declared_font.h"
#include "forms/form_layout.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kirilon;
using namespace Qt::Literals::StringLiterals;

namespace {

// A dialog: a check box first in tab order but declared last, a line edit
// (a plain Qt control) and the default OK button.
class TTestDialog : public TForm {
public:
    // No control but the check box gives a tab position. TabOrder(0) puts it ahead of the two
    // declared before it, so Tab goes Option, Name, OKButton while the declaration reads Name,
    // OKButton, Option.
    explicit TTestDialog(QWidget *parent = nullptr) : TForm(parent)
    {
        BuildForm(*this, TFormLayout<TTestDialog>{
            .Form = {u"Диалог"_s, {300, 200}, TBorderStyle::Dialog},
            .Controls = {
                Control(&TTestDialog::Name, u"Name"_s, {8, 40, 120, 21}),
                Control(&TTestDialog::OKButton, u"OKButton"_s, {8, 160, 284, 25})
                    .Caption(u"OK"_s)
                    .Set(&TButton::SetDefault, true)
                    .Set(&TButton::SetModalResult, int{mrOk})
                    .On(&TButton::OnClick, &TTestDialog::OkClick),
                Control(&TTestDialog::Option, u"Option"_s, {8, 8, 150, 17})
                    .Caption(u"Вариант"_s)
                    .TabOrder(0),
            },
        });
    }

    // Counted rather than flagged, so a press that ran the handler twice would show up as 2.
    void OkClick() { ++okClicks; }

    // Null until BuildForm fills them in through the member pointers given to Control. The widgets
    // are children in the form's widget tree, so nothing here deletes them.
    QLineEdit *Name = nullptr;
    TButton *OKButton = nullptr;
    TCheckBox *Option = nullptr;
    int okClicks = 0;
};

// A sizeable window with a label that is no tab stop, a disabled button and
// a button far to the right and bottom.
class TTestWindow : public TForm {
public:
    explicit TTestWindow(QWidget *parent = nullptr) : TForm(parent)
    {
        // The client size just holds the furthest button: Far ends at 232 + 89 = 321 across and
        // 232 + 25 = 257 down, inside 328 x 262. The scrolling test relies on this, so moving Far
        // or shrinking the form changes what it expects.
        BuildForm(*this, TFormLayout<TTestWindow>{
            .Form = {u"Окно "_s, {328, 262}, TBorderStyle::Sizeable},
            .Controls = {
                Control(&TTestWindow::Caption, u"Caption"_s, {8, 224, 206, 13})
                    .Caption(u"Ход выполнения процесса конвертации:"_s),
                Control(&TTestWindow::Disabled, u"Disabled"_s, {8, 8, 89, 25})
                    .Caption(u"Нет"_s)
                    .Set(&TButton::SetEnabled, false),
                Control(&TTestWindow::Far, u"Far"_s, {232, 232, 89, 25})
                    .Caption(u"&Выход"_s),
            },
        });
    }

    TLabel *Caption = nullptr;
    TButton *Disabled = nullptr;
    TButton *Far = nullptr;
};

// Runs the action once the modal loop of ShowModal is running.
int ShowModalAnd(TForm &form, std::function<void()> action)
{
    // Queued before ShowModal because that call does not return until the form closes; the zero
    // timer then fires from the loop it runs. The form is the timer's context, so the action is
    // dropped if the form is destroyed first. The action has to lead to the form being closed, or
    // the call never returns.
    QTimer::singleShot(0, &form, std::move(action));
    return form.ShowModal();
}

} // namespace

// Each slot builds its own form on the stack and the class holds no state, so the slots can run
// alone or in any order.
class TestForm : public QObject {
    Q_OBJECT

private slots:
    void windowIsBuiltHiddenFromItsDeclaration()
    {
        TTestDialog dialog;
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), u"Диалог"_s);
        QCOMPARE(dialog.size(), QSize(300, 200));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize()); // fixed frame
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(dialog.OKButton->geometry(), QRect(8, 160, 284, 25));
        // The parent is the client area, so declared rectangles count from its corner and not from
        // the window's frame.
        QCOMPARE(dialog.OKButton->parentWidget(), dialog.ClientArea());
        QCOMPARE(dialog.OKButton->objectName(), u"OKButton"_s);
        QCOMPARE(dialog.OKButton->font().pixelSize(), 11);
#ifdef Q_OS_WIN
        // QFontInfo gives the face really used, after any substitution, so both sides are resolved
        // before they are compared.
        QCOMPARE(QFontInfo(dialog.OKButton->font()).family(),
                 QFontInfo(ScreenFont({u"MS Sans Serif"_s, 11})).family());
#else
        QCOMPARE(QFontInfo(dialog.OKButton->font()).family(), u"Liberation Sans"_s);
#endif
        QCOMPARE(dialog.ClientArea()->palette().color(QPalette::Window),
                 dialog.palette().color(QPalette::Button));
    }

    void sizeableWindowHasMinimiseAndMaximise()
    {
        TTestWindow window;
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(window.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(window.minimumSize() != window.maximumSize());
        QCOMPARE(window.windowTitle(), u"Окно "_s); // the trailing blank stays
    }

    void tabGoesInDeclaredOrderAndFirstFocusIsTheFirstTabStop()
    {
        TTestDialog dialog;
        dialog.show();
        // Qt reports a focus widget only once the window is active, so the check has to wait for
        // that.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.Option);
        QTest::keyClick(dialog.Option, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.Name);
        QTest::keyClick(dialog.Name, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.OKButton);
        // From the last stop Tab wraps round to the first, and Shift+Tab from there goes back to
        // the last.
        QTest::keyClick(dialog.OKButton, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.Option);
        QTest::keyClick(dialog.Option, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), dialog.OKButton);
    }

    void firstFocusSkipsWhatCannotTakeIt()
    {
        TTestWindow window; // the label takes no focus, the first button is disabled
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // In declared order Far comes last, so focus gets here only by passing over both controls
        // before it.
        QCOMPARE(QApplication::focusWidget(), window.Far);
    }

    void showModalGivesOkForTheOkButton()
    {
        TTestDialog dialog;
        // Focus and modality are noted while the dialog is open, since both are gone or
        // meaningless once ShowModal has returned.
        QWidget *focusDuringModal = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        const int result = ShowModalAnd(dialog, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            focusDuringModal = QApplication::focusWidget();
            modality = dialog.windowModality();
            QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
        });
        QCOMPARE(result, int{mrOk});
        QCOMPARE(dialog.okClicks, 1);
        QCOMPARE(focusDuringModal, dialog.Option);
        QCOMPARE(modality, Qt::ApplicationModal);
        QVERIFY(!dialog.isVisible());
    }

    void showModalGivesCancelWhenClosedOtherwise()
    {
        TTestDialog dialog;
        // Closing without the button must yield mrCancel and must not run the button's handler.
        QCOMPARE(ShowModalAnd(dialog, [&] { dialog.close(); }), int{mrCancel});
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.okClicks, 0);
        // Shown again it starts afresh.
        QCOMPARE(ShowModalAnd(dialog, [&] { dialog.OKButton->click(); }), int{mrOk});
    }

    void enterAnywherePressesTheDefaultButtonAndEscDoesNothing()
    {
        TTestDialog dialog;
        bool openAfterEsc = false;
        const int result = ShowModalAnd(dialog, [&] {
            // Both keys go to the check box, not to the button, so Return can close the dialog
            // only by way of the default button.
            QTest::keyClick(dialog.Option, Qt::Key_Escape);
            openAfterEsc = dialog.isVisible();
            QTest::keyClick(dialog.Option, Qt::Key_Return);
        });
        QVERIFY(openAfterEsc);
        QCOMPARE(result, int{mrOk});
        QCOMPARE(dialog.okClicks, 1);
    }

    void modalShowingGivesTheActiveWindowBack()
    {
        TTestWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        TTestDialog dialog;
        QWidget *activeDuringModal = nullptr;
        ShowModalAnd(dialog, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            activeDuringModal = QApplication::activeWindow();
            dialog.OKButton->click();
        });
        QCOMPARE(activeDuringModal, &dialog);
        // The window system hands activation back in its own time after the dialog hides, so the
        // comparison is retried.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    void firstShowingIsCentredLaterOnesStayWhereTheWindowWas()
    {
        TTestDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint centre = dialog.screen()->availableGeometry().center();
        // QRect::center rounds to whole pixels: a width of 300 starting at 0 gives 149. Two pixels
        // in all leave room for one of rounding on each axis.
        QVERIFY((dialog.frameGeometry().center() - centre).manhattanLength() <= 2);

        // The move is 40 + 25 = 65 pixels in all, far beyond the tolerance above, so centring
        // again on the second show would be noticed.
        dialog.move(dialog.pos() + QPoint(-40, 25));
        const QPoint moved = dialog.pos();
        dialog.hide();
        dialog.show();
        QCOMPARE(dialog.pos(), moved);
    }

    void smallerThanItsControlsTheWindowScrollsAndNothingStretches()
    {
        TTestWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *scroll = window.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());

        // Less than Far's right edge at 321 and bottom edge at 257, so both scroll bars are
        // needed. They appear when the resize has been laid out, hence the retry.
        window.resize(200, 150);
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        // The rectangle is relative to the scrolled content, so neither scrolling nor a new window
        // size may alter it.
        QCOMPARE(window.Far->geometry(), QRect(232, 232, 89, 25));

        // Larger than the declared 328 x 262 in both directions: the extra room stays empty
        // instead of moving or widening the button.
        window.resize(600, 500);
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
        QCOMPARE(window.Far->geometry(), QRect(232, 232, 89, 25));
    }

    void declaredParentMustComeFirst()
    {
        struct TBadOrder : TForm {
            TBadOrder()
            {
                // Inner names Outer as its parent but is listed first, so Outer does not exist yet
                // when Inner needs it. BuildForm answers with std::logic_error, which leaves
                // through the constructor.
                BuildForm(*this, TFormLayout<TBadOrder>{
                    .Form = {u"x"_s, {100, 100}, TBorderStyle::Sizeable},
                    .Controls = {
                        Control(&TBadOrder::Inner, u"Inner"_s, {1, 1, 10, 10})
                            .Parent(&TBadOrder::Outer),
                        Control(&TBadOrder::Outer, u"Outer"_s, {0, 0, 50, 50}),
                    },
                });
            }
            TLabel *Inner = nullptr;
            QWidget *Outer = nullptr;
        };
        QVERIFY_THROWS_EXCEPTION(std::logic_error, TBadOrder());
    }
};

// The generated main creates the QApplication, sets the font substitution and initialises
// Application before any slot runs; forms need the first to exist, and fonts resolve through the
// second.
KIRILON_QT_TEST_MAIN(TestForm)

#include "test_form.moc"
