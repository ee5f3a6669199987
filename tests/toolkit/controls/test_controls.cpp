// The basic controls and how a layout wires them: keys and accelerators of
// buttons, the check box, the label's size, events, links and parents.
#include "modal_box_answer.h"
#include "qt_test_main.h"
#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/label.h"
#include "forms/form_layout.h"
#include "io/in_out_error.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QListWidget>
#include <QTest>

#include <functional>

using namespace kirilon;
using namespace Qt::Literals::StringLiterals;

namespace {

// A control of another kind, as the browsing controls are: value properties,
// a link to a partner, a std::function event.
class TPartnerList : public QListWidget {
public:
    explicit TPartnerList(QWidget *parent = nullptr) : QListWidget(parent) {}
    // Keeps just the pointer, so that a test can see which control the layout linked.
    void SetPartner(TPartnerList *partner) { Partner = partner; }
    void SetMask(const QString &mask) { Mask = mask; }
    TPartnerList *Partner = nullptr;
    QString Mask;
    std::function<void()> OnDblClick;
};

// A form with one control for each thing a layout can set: caption, value, link, event, parent and
// font. Its handlers count their calls, and the tests read the counts.
class TKeysWindow : public TForm {
public:
    explicit TKeysWindow(QWidget *parent = nullptr) : TForm(parent)
    {
        // Controls are named by the members that are to point to them. Files links to Folders,
        // which is listed after it, so links can be made only once their targets exist. The "&"
        // marks the accelerator: "В" for Exit and "К" for Go. GoClick serves both the Go button
        // and a double click in Files, so goClicks counts either.
        BuildForm(*this, TFormLayout<TKeysWindow>{
            .Form = {u"Клавиши"_s, {328, 262}, TBorderStyle::Sizeable},
            .Controls = {
                Control(&TKeysWindow::Exit, u"Exit"_s, {232, 232, 89, 25})
                    .Caption(u"&Выход"_s)
                    .On(&TButton::OnClick, &TKeysWindow::ExitClick),
                Control(&TKeysWindow::Go, u"Go"_s, {168, 8, 153, 25})
                    .Caption(u"&Конвертировать в ANSI"_s)
                    .On(&TButton::OnClick, &TKeysWindow::GoClick),
                Control(&TKeysWindow::Option, u"Option"_s, {8, 200, 193, 17})
                    .Caption(u"Не выводить более 1 \"пробела\""_s)
                    .Set(&TCheckBox::SetChecked, true),
                Control(&TKeysWindow::Files, u"Files"_s, {168, 40, 153, 121})
                    .Set(&TPartnerList::SetMask, u"*.prn"_s)
                    .Link(&TPartnerList::SetPartner, &TKeysWindow::Folders)
                    .On(&TPartnerList::OnDblClick, &TKeysWindow::GoClick),
                Control(&TKeysWindow::Filter, u"Filter"_s, {168, 168, 153, 21})
                    .On(&QComboBox::activated, &TKeysWindow::FilterChange),
                Control(&TKeysWindow::Panel, u"Panel"_s, {8, 8, 150, 150}),
                Control(&TKeysWindow::Folders, u"Folders"_s, {4, 4, 100, 100})
                    .Parent(&TKeysWindow::Panel),
                Control(&TKeysWindow::Title, u"Title"_s, {10, 110, 10, 16})
                    .Parent(&TKeysWindow::Panel)
                    .Caption(u"Кирилон"_s)
                    .Font({u"MS Sans Serif"_s, 13, TFontStyle::Bold, QColor(128, 0, 0)}),
            },
        });
    }

    void ExitClick() { ++exitClicks; }
    void GoClick() { ++goClicks; }
    // Fails on purpose: the exception leaves a handler tied to a Qt signal, and it has to be
    // caught before it reaches Qt's own code.
    void FilterChange() { throw EInOutError(3); }

    // These start as null before the constructor's body runs, so BuildForm's pointers are not
    // overwritten.
    TButton *Exit = nullptr;
    TButton *Go = nullptr;
    TCheckBox *Option = nullptr;
    TPartnerList *Files = nullptr;
    QComboBox *Filter = nullptr;
    QFrame *Panel = nullptr;
    TPartnerList *Folders = nullptr;
    TLabel *Title = nullptr;
    int exitClicks = 0;
    int goClicks = 0;
};

// Sends a typed character the way a keyboard does: key code and text.
void Type(QWidget *widget, char16_t letter, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QString text(QChar{letter});
    // Qt numbers letter keys by their capitals: "к" and "К" both send key code 0x041A, and only
    // the text tells them apart.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(text.toUpper().front().unicode()), text,
                        modifiers);
}

} // namespace

// Each test and each data row gets a window of its own, so click counts start at 0 and the check
// box starts as the layout set it.
class TestControls : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TKeysWindow> window;

private slots:
    void init()
    {
        window = std::make_unique<TKeysWindow>();
        window->show();
        // Waits until the window is active, not merely visible, since keyboard focus and
        // accelerators depend on it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() { window.reset(); }

    void focusedButtonIsPressedByEnterAndSpace_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Return") << int{Qt::Key_Return};
        QTest::addRow("Enter") << int{Qt::Key_Enter};
        QTest::addRow("Space") << int{Qt::Key_Space};
    }

    void focusedButtonIsPressedByEnterAndSpace()
    {
        QFETCH(int, key);
        // Exit is the first control in the layout and has the focus without any call to setFocus.
        QCOMPARE(QApplication::focusWidget(), window->Exit);
        QTest::keyClick(window->Exit, Qt::Key(key));
        QCOMPARE(window->exitClicks, 1);
        QCOMPARE(window->goClicks, 0);
    }

    void altWithTheAcceleratorPressesTheButton()
    {
        // Typed into the list, which is neither the button nor its neighbour: with Alt the
        // accelerator works from a control that uses letters itself.
        Type(window->Files, u'к', Qt::AltModifier);
        // Keeps handling events until the count is right, so the click may come later than the
        // key.
        QTRY_COMPARE(window->goClicks, 1);
        QCOMPARE(window->exitClicks, 0);
    }

    void letterAlonePressesTheButtonWhileAButtonOrCheckBoxHasTheFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("letter");
        QTest::addRow("on a button, small letter") << u"Exit"_s << u"к"_s;
        QTest::addRow("on a button, capital letter") << u"Exit"_s << u"К"_s;
        QTest::addRow("on the check box") << u"Option"_s << u"к"_s;
    }

    void letterAlonePressesTheButtonWhileAButtonOrCheckBoxHasTheFocus()
    {
        QFETCH(QString, focus);
        QFETCH(QString, letter);
        // Finds the control by its object name, which is the text given beside the member in the
        // layout.
        auto *focused = window->findChild<QWidget *>(focus);
        focused->setFocus();
        // A letter that presses Go from the check box must leave the check box itself as it was.
        const bool optionBefore = window->Option->Checked();
        Type(focused, letter.front().unicode());
        QTRY_COMPARE(window->goClicks, 1);
        QCOMPARE(window->Option->Checked(), optionBefore);
    }

    void letterAloneElsewhereIsTheControlsOwn()
    {
        // Both names could be searched by letter, and the first begins with the accelerator of Go,
        // so the key has a meaning of its own in the list.
        window->Files->addItems({u"ккк.prn"_s, u"ааа.prn"_s});
        window->Files->setFocus();
        Type(window->Files, u'к');
        // Handles waiting events, so that a click arriving late would still be counted before the
        // check.
        QTest::qWait(0);
        QCOMPARE(window->goClicks, 0);
    }

    void disabledButtonTakesNoClicksNorKeys()
    {
        // Tries the mouse, the letter alone from another button, and the letter with Alt. The same
        // mouse click counts once the button is enabled again, which shows that disabling it was
        // what stopped the others.
        window->Go->SetEnabled(false);
        QTest::mouseClick(window->Go, Qt::LeftButton);
        window->Exit->setFocus();
        Type(window->Exit, u'к');
        Type(window->Exit, u'к', Qt::AltModifier);
        QTest::qWait(0);
        QCOMPARE(window->goClicks, 0);
        window->Go->SetEnabled(true);
        QTest::mouseClick(window->Go, Qt::LeftButton);
        QCOMPARE(window->goClicks, 1);
    }

    void checkBoxIsToggledBySpace()
    {
        // The layout set it checked, so one press of Space has to clear it.
        QVERIFY(window->Option->Checked());
        window->Option->setFocus();
        QTest::keyClick(window->Option, Qt::Key_Space);
        QVERIFY(!window->Option->Checked());
    }

    void layoutSetsValuesLinksAndEvents()
    {
        QCOMPARE(window->Files->Mask, u"*.prn"_s);
        QCOMPARE(window->Files->Partner, window->Folders); // declared after it
        QVERIFY(window->Files->OnDblClick);
        // Called directly, since the layout stores the handler in a plain std::function member and
        // no signal is involved.
        window->Files->OnDblClick();
        QCOMPARE(window->goClicks, 1);
        QCOMPARE(window->Folders->parentWidget(), window->Panel);
        // Measured from Panel's corner, not the window's, because Panel is the parent.
        QCOMPARE(window->Folders->geometry(), QRect(4, 4, 100, 100));
    }

    void signalEventGoesThroughTheErrorBox()
    {
        window->Filter->addItems({u"a"_s, u"b"_s});
        QString text;
        // Must be set up before the signal is emitted: the box opens and is answered while the
        // handler's error is dealt with, and the text is compared straight after.
        AnswerNextMessageBox([&](QMessageBox &box) {
            text = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        // Runs FilterChange, whose error code 3 has to come out as the message below instead of an
        // exception passing through emit.
        emit window->Filter->activated(1);
        QCOMPARE(text, u"Invalid filename."_s);
    }

    void labelFitsItsCaptionInItsOwnFont()
    {
        TLabel *title = window->Title;
        QCOMPARE(title->pos(), QPoint(10, 110));
        QCOMPARE(title->font().pixelSize(), 13);
        QVERIFY(title->font().bold());
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        const QFontMetrics metrics(title->font());
        // Qt rounds the text's extent up by a pixel at most.
        const auto fitsText = [&](const QString &text) {
            // Uses the label's own bold 13-pixel font, so a label measured in the form's font
            // would fail here.
            const int advance = metrics.horizontalAdvance(text);
            return title->width() >= advance && title->width() <= advance + 1;
        };
        QVERIFY(fitsText(u"Кирилон"_s));
        QCOMPARE(title->height(), metrics.height());

        // A longer caption has to widen the label again, not just when it is first built.
        title->SetCaption(u"Кирилон и ещё"_s);
        QVERIFY(fitsText(u"Кирилон и ещё"_s));

        // Without automatic sizing the width of 30 set by hand stays, whatever the caption needs.
        title->SetAutoSize(false);
        title->resize(30, 16);
        title->SetCaption(u"Кирилон"_s);
        QCOMPARE(title->size(), QSize(30, 16));
    }
};

KIRILON_QT_TEST_MAIN(TestControls)

#include "test_controls.moc"
