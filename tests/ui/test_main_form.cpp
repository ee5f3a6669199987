// The main window driven as a person drives it, in a folder of fixture files:
// its layout, keys and focus, converting by button, double click and
// accelerator, the bar through a run, failures and the input of a run.
#include "about_box.h"
#include "main_form.h"
#include "qt_test_main.h"
#include "test_folder.h"
#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/label.h"
#include "controls/progress_bar.h"
#include "file_controls/directory_list_box.h"
#include "file_controls/drive_combo_box.h"
#include "file_controls/file_list_box.h"
#include "file_controls/filter_combo_box.h"
#include "forms/application.h"
#include "forms/declared_font.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using namespace kirilon;
using namespace kirilon::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// A report line in code page 866: a Cyrillic word, runs of spaces, box-drawing
// bytes, Ё and ё, the symbols 1251 has too (№, °, Є, ў) and two it lacks
// (∙, ■), a line break followed by spaces, the no-break space 0xFF and a tab
// between spaces.
const QByteArray report =
    "\x8F\xE0\xA8\xA2\xA5\xE2   \xB3\xC4\xDA  \xF0\xF1 \xFC 15 25\xF8\xF2\xF7\xF9\xFE\r\n  A\xFF \t x"_ba;
// The same in code page 1251, every space kept: the shared symbols at their
// 1251 bytes, box drawing and the signs 1251 lacks as they were.
const QByteArray reportConverted =
    "\xCF\xF0\xE8\xE2\xE5\xF2   \xB3\xC4\xDA  \xA8\xB8 \xB9 15 25\xB0\xAA\xA2\xF9\xFE\r\n  A\xA0 \t x"_ba;
// And with each space after a written space dropped; the no-break space is no space.
const QByteArray reportCollapsed =
    "\xCF\xF0\xE8\xE2\xE5\xF2 \xB3\xC4\xDA \xA8\xB8 \xB9 15 25\xB0\xAA\xA2\xF9\xFE\r\n A\xA0 \t x"_ba;

// The way a test row starts a conversion; convertsTheSelectedFile switches on it, so a new value
// needs a case there as well as a row in the data table.
enum class Start { Button, DoubleClick, AltAccelerator };

} // namespace

// QTest carries column values in QVariant, which needs Start as a metatype. The macro specialises
// a Qt template and so has to stand outside the unnamed namespace, which is closed above and
// opened again below.
Q_DECLARE_METATYPE(Start)

namespace {

// What the error box showed, and the window's state when it came up.
struct ShownBox {
    // Compared with the application title set in init, not with the main window's own caption.
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    // Read in the watcher's tick while the box is still open. Asking btGo after the box has closed
    // could not show whether the window was restored before the box or only after it.
    bool convertEnabled;
    std::int64_t barPosition;
};

// The bar as each of its paints showed it, with the convert button's state.
struct BarPaint {
    std::int64_t position;
    std::int64_t max;
    bool convertEnabled;
};

// Records the bar's state at each paint by filtering its events. A run holds the thread, so the
// test cannot look at the bar between steps and has to collect what was painted along the way. The
// spy keeps a reference and unhooks itself in its destructor, so the bar must outlive it; it also
// reads the global Form1, which must exist while the bar paints.
class BarPaintSpy : public QObject {
public:
    explicit BarPaintSpy(TProgressBar &bar) : bar_(bar) { bar_.installEventFilter(this); }
    ~BarPaintSpy() override { bar_.removeEventFilter(this); }

    // The paints made while a run held the thread (the convert button disabled).
    std::vector<BarPaint> DuringRun() const
    {
        // The disabled convert button is the only mark of a run here. Paints before the start and
        // after the reset are left out, so the last entry is the bar as the run last drew it, not
        // the emptied bar that follows.
        std::vector<BarPaint> run;
        for (const BarPaint &paint : paints_)
            if (!paint.convertEnabled)
                run.push_back(paint);
        return run;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A filter sees the event before the widget does, so the values are those about to be
        // drawn. Returning false lets the paint go on; true would swallow it and leave the bar
        // undrawn.
        if (event->type() == QEvent::Paint)
            paints_.push_back({bar_.Position(), bar_.Max(), Form1->btGo->isEnabled()});
        return false;
    }

private:
    TProgressBar &bar_;
    std::vector<BarPaint> paints_;
};

// Reads a whole file as raw bytes. A file that cannot be opened gives the text "(missing)", so a
// failed comparison says why, and an absent copy is not mistaken for an empty one: its size is 9
// where the empty-file row expects 0.
QByteArray Contents(const std::string &path)
{
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    return file.readAll();
}

// Types a letter as the keyboard does: its key code and its text.
void Type(QWidget *widget, char16_t letter, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QString text(QChar{letter});
    // The key code is that of the capital while the text keeps its case: 'к' (U+043A) is sent with
    // key 0x041A and text "к". Shortcut matching goes by the key and ordinary typing by the text,
    // so both have to be right.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(text.toUpper().front().unicode()), text,
                        modifiers);
}

// Finds the first row whose whole text matches, or null when there is none; callers check for null
// before using it. The item still belongs to the list, so the pointer is good only until the list
// is filled again.
QListWidgetItem *Row(const QListWidget &list, const QString &text)
{
    const auto found = list.findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// QtTest runs each private slot as a test, once per row of its _data slot, with init before and
// cleanup after every row, so each row gets a new folder and new windows. The helpers stand under
// plain private so that they are not taken for tests. Form1 and AboutBox are globals that init
// creates anew.
class TestMainForm : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder_;
    // Filled by the watcher's timer and emptied by TakeBoxes. Whatever is left when cleanup runs
    // counts as an unexpected error and fails the test.
    std::vector<ShownBox> boxes_;
    QTimer boxWatcher_;

    // Selects a file by a real click, which also moves the focus to the list. A missing row is
    // reported by name and ends the helper before the null pointer is used.
    void ClickFile(const QString &name)
    {
        QListWidgetItem *row = Row(*Form1->FileListBox1, name);
        QVERIFY2(row, qPrintable(name));
        const QPoint centre = Form1->FileListBox1->visualItemRect(row).center();
        // visualItemRect gives viewport coordinates, and an item view takes its mouse input on the
        // viewport, so the click goes there and not to the list widget itself.
        QTest::mouseClick(Form1->FileListBox1->viewport(), Qt::LeftButton, {}, centre);
    }

    // Needs no ClickFile beforehand: the double click is expected both to select the row and to
    // start the conversion.
    void DoubleClickFile(const QString &name)
    {
        QListWidgetItem *row = Row(*Form1->FileListBox1, name);
        QVERIFY2(row, qPrintable(name));
        const QPoint centre = Form1->FileListBox1->visualItemRect(row).center();
        QTest::mouseDClick(Form1->FileListBox1->viewport(), Qt::LeftButton, {}, centre);
    }

    // Opens a folder from the list. The shown folder has a row of its own, labelled with its path,
    // so the same helper leads back out of a subfolder when given that text.
    void DoubleClickFolder(const QString &name)
    {
        QListWidgetItem *row = Row(*Form1->DirectoryListBox1, name);
        QVERIFY2(row, qPrintable(name));
        const QPoint centre = Form1->DirectoryListBox1->visualItemRect(row).center();
        QTest::mouseDClick(Form1->DirectoryListBox1->viewport(), Qt::LeftButton, {}, centre);
    }

    // Every error box is read and closed with OK as it comes up; a test that
    // expects none finds the list empty at its end.
    void WatchForErrorBoxes()
    {
        // Polling is needed because the test is stuck inside its click or key call while a box is
        // open. The timer keeps firing in the box's own event loop, closes the box, and so lets
        // the call return. A test can therefore read the boxes straight after the action.
        boxWatcher_.setInterval(5);
        connect(&boxWatcher_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The tick may find no modal window, another kind of window, or a box not yet on
            // screen; in each case the next tick, 5 ms later, looks again.
            if (!box || !box->isVisible())
                return;
            // The box and the window are recorded before OK is clicked, since the click ends the
            // box and lets the program change the window again.
            boxes_.push_back({box->windowTitle(), box->text(), box->icon(),
                              Form1->btGo->isEnabled(), Form1->ProgressBar1->Position()});
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        boxWatcher_.start();
    }

    // Hands over the boxes and leaves the list empty. A test that expects a box must call this, or
    // cleanup reports that box as unexpected.
    std::vector<ShownBox> TakeBoxes() { return std::exchange(boxes_, {}); }

private slots:
    // A folder with two reports, a text file and a subfolder, made the current
    // directory before start-up, and offered as the only drive so that the
    // folder list's rows do not depend on the machine's mounts.
    void init()
    {
        folder_ = std::make_unique<TestFolder>();
        folder_->File("REPORT.PRN", report);
        folder_->File("second.prn", "\x80\x81\x82  \xA0"_ba);
        folder_->File("notes.txt", "text");
        folder_->Folder("sub");
        // Has to come before the forms are created: the folder list is expected to show this
        // folder from the start, without being told its path.
        folder_->Enter();

        // This title is the caption the error boxes are expected to carry; it differs from the
        // main window's caption.
        Application.SetTitle(u"Конвертация ASCII в ANSI"_s);
        Application.CreateForm(Form1);
        // Created although no test opens it, because the accessibility test of the windows queries
        // it.
        Application.CreateForm(AboutBox);
        Form1->DriveComboBox1->SetDrives({{folder_->Path(), u"FIXTURE"_s}});
        Form1->show();
        // Without an active window Qt reports no focus widget, so the focus checks and the keys
        // sent to the focused control would fail at random.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        WatchForErrorBoxes();
    }

    void cleanup()
    {
        boxWatcher_.stop();
        // init connects a new handler for every test; without the disconnect the handlers of
        // earlier tests would pile up on the one timer.
        boxWatcher_.disconnect();
        // A test may already have run the application to its end, as inputDuringARunIsDiscarded
        // does, so the window is checked first. Otherwise Terminate is asked for before Run, so
        // that Run winds the program up instead of waiting for a user.
        if (Form1) {
            Application.Terminate();
            Application.Run();
        }
        // The folder goes only after the application has ended, so that no window is still showing
        // it.
        folder_.reset();
        // QFAIL returns at the first leftover box. TakeBoxes has emptied the member by then, so
        // nothing is carried into the next test.
        for (const ShownBox &box : TakeBoxes())
            QFAIL(qPrintable(u"unexpected error box: "_s + box.text));
    }

    // Bounds are relative to the client area. Button captions keep their ampersand, since text()
    // returns it; an empty caption means that there is no text to compare.
    void controlsAsDeclared_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QString>("caption");
        QTest::addRow("ProgressBar1") << u"ProgressBar1"_s << QRect(8, 240, 209, 16) << QString();
        QTest::addRow("Button1") << u"Button1"_s << QRect(232, 232, 89, 25) << u"&Выход"_s;
        QTest::addRow("DriveComboBox1") << u"DriveComboBox1"_s << QRect(8, 168, 145, 19) << QString();
        QTest::addRow("FilterComboBox1")
            << u"FilterComboBox1"_s << QRect(168, 168, 153, 21) << u"Файлы отчетов (*.prn)"_s;
        QTest::addRow("DirectoryListBox1") << u"DirectoryListBox1"_s << QRect(8, 8, 145, 153) << QString();
        QTest::addRow("FileListBox1") << u"FileListBox1"_s << QRect(168, 40, 153, 121) << QString();
        QTest::addRow("btGo") << u"btGo"_s << QRect(168, 8, 153, 25) << u"&Конвертировать в ANSI"_s;
        QTest::addRow("CheckBox1")
            << u"CheckBox1"_s << QRect(8, 200, 193, 17) << u"Не выводить более 1 \"пробела\""_s;
        QTest::addRow("btAbout") << u"btAbout"_s << QRect(232, 200, 89, 25) << u"О программе"_s;
    }

    // Where each control stands, what it says, and that its caption fits in it.
    void controlsAsDeclared()
    {
        QFETCH(QString, name);
        QFETCH(QRect, bounds);
        QFETCH(QString, caption);
        auto *control = Form1->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget(), Form1->ClientArea());
        QCOMPARE(control->geometry(), bounds);
        QCOMPARE(control->font().pixelSize(), 11);
        QCOMPARE(control->font().family(), ScreenFontFamily(u"MS Sans Serif"_s));
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            QCOMPARE(button->text(), caption);
            // The size hint counts the caption in the font in use plus the button's margins, so a
            // caption too wide for its declared width fails here, for example one needing more
            // than 89 pixels on btAbout.
            QVERIFY2(button->sizeHint().width() <= bounds.width(), qPrintable(caption));
        } else if (auto *selector = qobject_cast<QComboBox *>(control); selector && !caption.isEmpty()) {
            QCOMPARE(selector->currentText(), caption);
        }
    }

    // What a screen reader says of each control: the lists, selectors and the
    // bar by their declared names, the buttons and the check box by caption.
    void screenReadersHearWhatEachControlIs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spoken");
        // The role is stored as an int so that the column needs no metatype of its own.
        QTest::addColumn<int>("role");
        QTest::addRow("DirectoryListBox1") << u"DirectoryListBox1"_s << u"Папки"_s << int(QAccessible::List);
        QTest::addRow("FileListBox1") << u"FileListBox1"_s << u"Файлы"_s << int(QAccessible::List);
        QTest::addRow("DriveComboBox1") << u"DriveComboBox1"_s << u"Диск"_s << int(QAccessible::ComboBox);
        QTest::addRow("FilterComboBox1") << u"FilterComboBox1"_s << u"Тип файлов"_s << int(QAccessible::ComboBox);
        QTest::addRow("ProgressBar1")
            << u"ProgressBar1"_s << u"Ход выполнения"_s << int(QAccessible::ProgressBar);
        // The spoken name has no ampersand: the caption "&Конвертировать в ANSI" must reach a
        // reader without its accelerator mark.
        QTest::addRow("btGo") << u"btGo"_s << u"Конвертировать в ANSI"_s << int(QAccessible::Button);
        QTest::addRow("Button1") << u"Button1"_s << u"Выход"_s << int(QAccessible::Button);
        QTest::addRow("btAbout") << u"btAbout"_s << u"О программе"_s << int(QAccessible::Button);
        QTest::addRow("CheckBox1")
            << u"CheckBox1"_s << u"Не выводить более 1 \"пробела\""_s << int(QAccessible::CheckBox);
    }

    void screenReadersHearWhatEachControlIs()
    {
        QFETCH(QString, name);
        QFETCH(QString, spoken);
        QFETCH(int, role);
        auto *control = Form1->findChild<QWidget *>(name);
        QVERIFY(control);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), spoken);
        QCOMPARE(int(accessible->role()), role);
    }

    // The windows: the main window a frame, the About dialog a dialog, each
    // named by its caption.
    void screenReadersHearTheWindowsForWhatTheyAre()
    {
        QAccessibleInterface *main = QAccessible::queryAccessibleInterface(Form1);
        QCOMPARE(main->role(), QAccessible::Window);
        // The space at the end belongs to the caption and is compared too.
        QCOMPARE(main->text(QAccessible::Name), u"Конвертация текстовых файлов в ANSI "_s);
        QAccessibleInterface *about = QAccessible::queryAccessibleInterface(AboutBox);
        QCOMPARE(about->role(), QAccessible::Dialog);
        QCOMPARE(about->text(QAccessible::Name), u"О программе"_s);
    }

    // A selector's value and text are the entry shown; in its list that entry,
    // and only that one, is selected, and none is focused while the list is
    // closed.
    void selectorsGiveTheEntryShownAndSelectItInTheirList()
    {
        TFilterComboBox &filter = *Form1->FilterComboBox1;
        // The order goes forward by two and then back by one, so a selection left behind on either
        // side would show: after entry 2 row 0 must be clear, and after entry 1 row 2 must be.
        for (const int entry : {0, 2, 1}) {
            filter.setCurrentIndex(entry);
            QAccessibleInterface *selector = QAccessible::queryAccessibleInterface(&filter);
            QCOMPARE(selector->text(QAccessible::Value), filter.itemText(entry));
            QVERIFY(selector->textInterface());
            // With -1 as the end offset the whole text is expected, the same string as the value
            // above.
            QCOMPARE(selector->textInterface()->text(0, -1), filter.itemText(entry));
            QCOMPARE(selector->textInterface()->characterCount(), int(filter.itemText(entry).size()));
            // The list is reached as the selector's first child without ever being opened, so its
            // rows have to be there while it is closed.
            QAccessibleInterface *list = selector->child(0);
            QVERIFY(list);
            QCOMPARE(list->role(), QAccessible::List);
            QCOMPARE(list->childCount(), 3);
            for (int row = 0; row < 3; ++row) {
                QAccessibleInterface *item = list->child(row);
                QCOMPARE(item->role(), QAccessible::ListItem);
                QCOMPARE(item->text(QAccessible::Name), filter.itemText(row));
                QCOMPARE(bool(item->state().selected), row == entry);
                QVERIFY(!item->state().focused);
                // Going down to a row and back up must agree: the list finds the row at its own
                // index, and the row names this same list object as its parent.
                QCOMPARE(list->indexOfChild(item), row);
                QCOMPARE(item->parent(), list);
            }
        }
    }

    // Exactly one object of the window tells a reader it has the focus: the
    // control with the focus, or in a list the row under its cursor.
    void exactlyOneObjectHasTheFocus()
    {
        // Walks the whole accessible tree from the main window, depth first, and collects the name
        // of each object that claims the focus. Comparing the full list catches a second claimant
        // as well as a wrong one. The visitor is a std::function because it has to call itself.
        const auto focusedObjects = [] {
            QStringList focused;
            std::function<void(QAccessibleInterface *)> visit = [&](QAccessibleInterface *object) {
                if (object->state().focused)
                    focused << object->text(QAccessible::Name);
                for (int i = 0; i < object->childCount(); ++i)
                    if (QAccessibleInterface *child = object->child(i))
                        visit(child);
            };
            visit(QAccessible::queryAccessibleInterface(Form1));
            return focused;
        };
        QCOMPARE(focusedObjects(), QStringList{u"Выход"_s}); // the folder list's current row is not
        // The file list starts without a row under its cursor, so the list itself is the focused
        // object. Down then puts the cursor on the first row, and the claim must pass from the
        // list to that row.
        Form1->FileListBox1->setFocus(Qt::TabFocusReason);
        QCOMPARE(focusedObjects(), QStringList{u"Файлы"_s});
        QTest::keyClick(Form1->FileListBox1, Qt::Key_Down);
        QCOMPARE(focusedObjects(), QStringList{u"REPORT.PRN"_s});
        Form1->DirectoryListBox1->setFocus(Qt::TabFocusReason);
        // The folder list already has a current row when it gets the focus, so that row is
        // expected here and not the list's own name.
        QCOMPARE(focusedObjects(), QStringList{Form1->DirectoryListBox1->currentItem()->text()});
    }

    // The bar is labelled by the caption above it, and the caption labels it.
    void theBarIsLabelledByItsCaption()
    {
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(Form1->ProgressBar1);
        QAccessibleInterface *caption = QAccessible::queryAccessibleInterface(Form1->Label1);
        // Each relation is a pair whose first part is the related object's interface. The widgets
        // behind the interfaces are compared, and both directions are asked for, since one can be
        // present without the other.
        const auto labels = bar->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), Form1->Label1);
        const auto labelled = caption->relations(QAccessible::Labelled);
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.first().first->object(), Form1->ProgressBar1);
    }

    void windowAndStartStateAsDeclared()
    {
        QCOMPARE(Form1->windowTitle(), u"Конвертация текстовых файлов в ANSI "_s);
        QCOMPARE(Form1->size(), QSize(328, 262));
        QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);
        // This is Qt's default maximum, meaning no limit; a fixed size would make the maximize
        // button useless.
        QCOMPARE(Form1->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

        QCOMPARE(Form1->Label1->Caption(), u"Ход выполнения процесса конвертации:"_s);
        QCOMPARE(Form1->Label1->pos(), QPoint(8, 224));
        QCOMPARE(Form1->Label1->size(), Form1->Label1->sizeHint());
        // The label starts at y 224 and the bar at 240, so the label may be at most 16 pixels
        // high: its bottom is then 224 + 16 - 1 = 239, while 17 would give 240 and fail.
        QVERIFY(Form1->Label1->geometry().bottom() < Form1->ProgressBar1->y());

        QVERIFY(Form1->CheckBox1->Checked());
        // 100 is the range before any run; a run replaces it with the size of the source.
        // convertWithNothingSelectedDoesNothing relies on this to tell that no run began.
        QCOMPARE(Form1->ProgressBar1->Max(), std::int64_t{100});
        QCOMPARE(Form1->ProgressBar1->Position(), std::int64_t{0});
        QVERIFY(Form1->btGo->Enabled());

        QCOMPARE(Form1->FilterComboBox1->count(), 3);
        const QStringList entries{u"Файлы отчетов (*.prn)"_s, u"Текстовые файлы (*.*)"_s,
                                  u"All files (*.*)"_s};
        // The second and third entries share one mask, so the mask alone cannot tell which is
        // chosen; tests that care also compare the index.
        const QStringList masks{u"*.prn"_s, u"*.*"_s, u"*.*"_s};
        for (int entry = 0; entry < 3; ++entry) {
            QCOMPARE(Form1->FilterComboBox1->itemText(entry), entries[entry]);
            QCOMPARE(Form1->FilterComboBox1->itemData(entry).toString(), masks[entry]);
        }

        // These links are the path a choice takes: the drive sets the folder list, the folder list
        // sets the file list, and the filter sets the file list's mask.
        QCOMPARE(Form1->DriveComboBox1->DirList(), Form1->DirectoryListBox1);
        QCOMPARE(Form1->DirectoryListBox1->FileList(), Form1->FileListBox1);
        QCOMPARE(Form1->FilterComboBox1->FileList(), Form1->FileListBox1);
        QCOMPARE(Form1->DirectoryListBox1->Directory(), folder_->Path());
        QCOMPARE(Form1->DirectoryListBox1->ItemHeight(), 16);
        QCOMPARE(RowTexts(*Form1->DirectoryListBox1), QStringList({Shown(folder_->Path()), u"sub"_s}));
        QCOMPARE(Form1->FileListBox1->Directory(), folder_->Path());
        QCOMPARE(Form1->FileListBox1->Mask(), u"*.prn"_s);
        QCOMPARE(Form1->FileListBox1->ItemHeight(), 13);
        // notes.txt is left out by the mask, while REPORT.PRN is listed under "*.prn", so matching
        // must ignore case on every platform.
        QCOMPARE(RowTexts(*Form1->FileListBox1), QStringList({u"REPORT.PRN"_s, u"second.prn"_s}));
        // An empty name means that no file is selected, the state in which the convert button must
        // do nothing.
        QCOMPARE(Form1->FileListBox1->FileName(), std::string());
    }

    // Nothing stretches or moves; a window smaller than its controls scrolls.
    void resizingMovesNothingAndScrollsWhenSmaller()
    {
        // Both rectangles are relative to the client area, so they stay equal even when that area
        // scrolls; any difference means that a control was moved or stretched.
        const QRect files = Form1->FileListBox1->geometry();
        const QRect exit = Form1->Button1->geometry();
        auto *scrolling = Form1->findChild<QScrollArea *>();
        QVERIFY(scrolling);

        Form1->resize(600, 500);
        // A window system may apply a new size later, so the size is waited for before anything is
        // compared.
        QTRY_COMPARE(Form1->size(), QSize(600, 500));
        QCOMPARE(Form1->FileListBox1->geometry(), files);
        QCOMPARE(Form1->Button1->geometry(), exit);
        QVERIFY(!scrolling->horizontalScrollBar()->isVisible());

        // The lowest button ends at y 257 and the right-hand controls at x 321, so a window of 200
        // by 150 needs both scroll bars.
        Form1->resize(200, 150);
        QTRY_VERIFY(scrolling->verticalScrollBar()->isVisible());
        QVERIFY(scrolling->horizontalScrollBar()->isVisible());
        QCOMPARE(Form1->FileListBox1->geometry(), files);
        scrolling->verticalScrollBar()->setValue(scrolling->verticalScrollBar()->maximum());
        // The scroll area scrolls by moving its content, so a negative y shows that the bar really
        // moves the controls.
        QVERIFY(Form1->ClientArea()->y() < 0);
    }

    void focusStartsOnExitAndTabGoesRound()
    {
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        QVERIFY(!(Form1->ProgressBar1->focusPolicy() & Qt::TabFocus));
        QCOMPARE(Form1->Label1->focusPolicy(), Qt::NoFocus);

        // The order after the Exit button, which has the focus at the start. It ends with Exit
        // itself, so the eighth Tab closes the circle.
        const std::vector<QWidget *> round{
            Form1->DriveComboBox1, Form1->FilterComboBox1, Form1->DirectoryListBox1,
            Form1->FileListBox1, Form1->btGo, Form1->CheckBox1, Form1->btAbout, Form1->Button1};
        for (QWidget *next : round) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // The focus is now on the last entry, so the way back starts one before it, at btAbout,
        // and ends at DriveComboBox1 after seven steps.
        for (auto previous = round.rbegin() + 1; previous != round.rend(); ++previous) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), *previous);
        }
    }

    // A letter alone works as an accelerator only from a button or the check box; lists and
    // selectors need Alt. An empty last column means that no button may be clicked.
    void acceleratorsPressTheirButtons_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QString>("pressed");
        QTest::addRow("Alt+К in the file list") << u"FileListBox1"_s << QChar(u'к') << true << u"btGo"_s;
        QTest::addRow("Alt+В in the folder list")
            << u"DirectoryListBox1"_s << QChar(u'в') << true << u"Button1"_s;
        QTest::addRow("К on the About button") << u"btAbout"_s << QChar(u'К') << false << u"btGo"_s;
        QTest::addRow("в on the check box") << u"CheckBox1"_s << QChar(u'в') << false << u"Button1"_s;
        QTest::addRow("к alone in the file list presses nothing")
            << u"FileListBox1"_s << QChar(u'к') << false << QString();
        QTest::addRow("в alone in the filter presses nothing")
            << u"FilterComboBox1"_s << QChar(u'в') << false << QString();
        QTest::addRow("о on the Exit button presses nothing: About has no accelerator")
            << u"Button1"_s << QChar(u'о') << false << QString();
    }

    void acceleratorsPressTheirButtons()
    {
        QFETCH(QString, focus);
        QFETCH(QChar, letter);
        QFETCH(bool, alt);
        QFETCH(QString, pressed);
        // No file is selected in this test, so a click on btGo converts nothing and only its
        // signal counts.
        QSignalSpy go(Form1->btGo, &QAbstractButton::clicked);
        QSignalSpy exit(Form1->Button1, &QAbstractButton::clicked);
        QSignalSpy about(Form1->btAbout, &QAbstractButton::clicked);
        auto *control = Form1->findChild<QWidget *>(focus);
        control->setFocus();
        QCOMPARE(QApplication::focusWidget(), control);

        Type(control, letter.unicode(), alt ? Qt::AltModifier : Qt::NoModifier);
        QTest::qWait(300); // an accelerator shows the press before it clicks
        QCOMPARE(go.count(), pressed == u"btGo"_s ? 1 : 0);
        QCOMPARE(exit.count(), pressed == u"Button1"_s ? 1 : 0);
        QCOMPARE(about.count(), 0);
    }

    void enterAndSpacePressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Enter") << int(Qt::Key_Return);
        QTest::addRow("Space") << int(Qt::Key_Space);
    }

    void enterAndSpacePressTheFocusedButton()
    {
        QFETCH(int, key);
        ClickFile(u"REPORT.PRN"_s);
        // ClickFile has left the focus in the file list, so the button is given it back before the
        // key is sent.
        Form1->btGo->setFocus();
        QTest::keyClick(Form1->btGo, Qt::Key(key));
        QCOMPARE(Contents(folder_->Path("REPORT_c.PRN")), reportCollapsed);
        // The button is disabled during the run, and Qt takes the focus from a control that is
        // disabled, so it has to be given back when the run ends.
        QCOMPARE(QApplication::focusWidget(), Form1->btGo);
    }

    void convertsTheSelectedFile_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<bool>("collapseSpaces");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("focusAfter");
        QTest::addRow("button, spaces collapsed")
            << Start::Button << true << reportCollapsed << u"btGo"_s;
        QTest::addRow("button, spaces kept") << Start::Button << false << reportConverted << u"btGo"_s;
        QTest::addRow("double click, spaces collapsed")
            << Start::DoubleClick << true << reportCollapsed << u"FileListBox1"_s;
        QTest::addRow("double click, spaces kept")
            << Start::DoubleClick << false << reportConverted << u"FileListBox1"_s;
        QTest::addRow("Alt+К, spaces collapsed")
            << Start::AltAccelerator << true << reportCollapsed << u"FileListBox1"_s;
    }

    // The copy beside the source, and the window as it was but for the bar's
    // range: same folder, filter, selection and focus, the list not re-read.
    void convertsTheSelectedFile()
    {
        QFETCH(Start, start);
        QFETCH(bool, collapseSpaces);
        QFETCH(QByteArray, expected);
        QFETCH(QString, focusAfter);
        // The check box starts checked, so only the rows that keep spaces click it.
        if (!collapseSpaces)
            QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
        QCOMPARE(Form1->CheckBox1->Checked(), collapseSpaces);
        // The copy's name takes "_c" before the extension and keeps the case of both parts:
        // REPORT.PRN gives REPORT_c.PRN, second.prn gives second_c.prn.
        const std::string output = folder_->Path("REPORT_c.PRN");

        switch (start) {
        case Start::Button:
            ClickFile(u"REPORT.PRN"_s);
            QTest::mouseClick(Form1->btGo, Qt::LeftButton);
            break;
        case Start::DoubleClick:
            DoubleClickFile(u"REPORT.PRN"_s);
            break;
        case Start::AltAccelerator:
            ClickFile(u"REPORT.PRN"_s);
            Type(Form1->FileListBox1, u'к', Qt::AltModifier);
            // The accelerator clicks the button a moment after the key, so the copy is waited for
            // here, unlike in the other two cases. The run holds the thread, so once this wait
            // sees the file the run is over and the contents can be compared.
            QTRY_VERIFY(QFile::exists(Shown(output)));
            break;
        }

        QCOMPARE(Contents(output), expected);
        QCOMPARE(Contents(folder_->Path("REPORT.PRN")), report);
        QVERIFY(Form1->btGo->Enabled());
        // The range is the size of the source and not of the copy; the collapsed copy is four
        // bytes shorter, so a mix-up would show in those rows.
        QCOMPARE(Form1->ProgressBar1->Max(), std::int64_t{report.size()});
        QCOMPARE(Form1->ProgressBar1->Position(), std::int64_t{0});
        // REPORT_c.PRN matches the mask as well, so its absence from the rows shows that the list
        // was not read again.
        QCOMPARE(RowTexts(*Form1->FileListBox1), QStringList({u"REPORT.PRN"_s, u"second.prn"_s}));
        QCOMPARE(Form1->FileListBox1->FileName(), folder_->Path("REPORT.PRN"));
        QCOMPARE(Form1->DirectoryListBox1->Directory(), folder_->Path());
        QCOMPARE(Form1->FilterComboBox1->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), Form1->findChild<QWidget *>(focusAfter));
    }

    void convertWithNothingSelectedDoesNothing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addRow("right after start") << u"start"_s;
        QTest::addRow("after a filter change") << u"filter"_s;
        QTest::addRow("after a folder change") << u"folder"_s;
    }

    void convertWithNothingSelectedDoesNothing()
    {
        QFETCH(QString, before);
        // A file is selected first so that the change of filter or folder has a selection to
        // clear.
        if (before != u"start"_s)
            ClickFile(u"REPORT.PRN"_s);
        if (before == u"filter"_s) {
            Form1->FilterComboBox1->setFocus();
            // Down on a closed selector moves to its next entry, here from "*.prn" to the first
            // "*.*".
            QTest::keyClick(Form1->FilterComboBox1, Qt::Key_Down);
            QCOMPARE(Form1->FileListBox1->Mask(), u"*.*"_s);
        } else if (before == u"folder"_s) {
            DoubleClickFolder(u"sub"_s);
            QCOMPARE(Form1->FileListBox1->Directory(), folder_->Path("sub"));
            // Back in the first folder REPORT.PRN is listed again, but its earlier selection must
            // not return with it.
            DoubleClickFolder(Shown(folder_->Path()));
        }
        QCOMPARE(Form1->FileListBox1->FileName(), std::string());
        // The folder is read from disk, because the file list does not show a new copy until it is
        // read again.
        const QStringList entries = QDir(Shown(folder_->Path())).entryList(QDir::Files);

        QTest::mouseClick(Form1->btGo, Qt::LeftButton);
        // Gives anything the click may have put off a chance to happen before the folder is
        // compared.
        QTest::qWait(20);
        QCOMPARE(QDir(Shown(folder_->Path())).entryList(QDir::Files), entries);
        QCOMPARE(Form1->ProgressBar1->Max(), std::int64_t{100});
        QVERIFY(Form1->btGo->Enabled());
    }

    void barFollowsTheRun_data()
    {
        QTest::addColumn<int>("size");
        QTest::addRow("empty file") << 0;
        QTest::addRow("one byte") << 1;
        QTest::addRow("100000 bytes") << 100000;
    }

    // The bar's range is the source size, it fills towards full while the
    // button is disabled, and is empty with the button enabled at the end.
    void barFollowsTheRun()
    {
        QFETCH(int, size);
        // The content has no spaces, so nothing is dropped although the check box is on, and the
        // copy must be exactly as long as the source.
        folder_->File("sized.prn", QByteArray(size, 'a'));
        Form1->FilterComboBox1->setFocus();
        QTest::keyClick(Form1->FilterComboBox1, Qt::Key_Down); // reads the new file in
        ClickFile(u"sized.prn"_s);

        // Has to exist before the click, which returns only after the run is over.
        const BarPaintSpy spy(*Form1->ProgressBar1);
        QTest::mouseClick(Form1->btGo, Qt::LeftButton);

        QCOMPARE(Contents(folder_->Path("sized_c.prn")).size(), size);
        QCOMPARE(Form1->ProgressBar1->Max(), std::int64_t{size});
        QCOMPARE(Form1->ProgressBar1->Position(), std::int64_t{0});
        QVERIFY(Form1->btGo->Enabled());
        const std::vector<BarPaint> run = spy.DuringRun();
        if (size == 0) {
            // An empty source leaves nothing to fill, so no paint may fall within the run.
            QVERIFY(run.empty());
            return;
        }
        QVERIFY(!run.empty());
        std::int64_t previous = 0;
        for (const BarPaint &paint : run) {
            QCOMPARE(paint.max, std::int64_t{size});
            // Equal positions are allowed, since the bar may be painted twice at one step; it must
            // just never go back.
            QVERIFY(paint.position >= previous);
            previous = paint.position;
        }
        QCOMPARE(run.back().position, std::int64_t{size});
        // A file of one byte cannot fill in steps, so only the large file has to show at least ten
        // paints.
        if (size > 1000)
            QVERIFY2(run.size() >= 10, "the bar moved in steps while the run held the thread");
    }

    // The error box comes up with the window already restored, and the
    // window stays as it was: a later run works.
    void fileDeletedAfterListingShowsTheErrorBox()
    {
        // Moves the window off its starting state first, so that the checks below can tell a kept
        // filter from one reset to entry 0 and "*.prn".
        Form1->FilterComboBox1->setFocus();
        QTest::keyClick(Form1->FilterComboBox1, Qt::Key_Down);
        ClickFile(u"REPORT.PRN"_s);
        QVERIFY(QFile::remove(Shown(folder_->Path("REPORT.PRN"))));
        // Taken after the deletion: the list does not know of it yet and still holds REPORT.PRN,
        // and that row must outlast the error too.
        const QStringList rows = RowTexts(*Form1->FileListBox1);

        QTest::mouseClick(Form1->btGo, Qt::LeftButton);

        const std::vector<ShownBox> shown = TakeBoxes();
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(shown[0].caption, u"Конвертация ASCII в ANSI"_s);
        QCOMPARE(shown[0].text, u"File not found."_s);
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        QVERIFY(shown[0].convertEnabled);
        QCOMPARE(shown[0].barPosition, std::int64_t{0});

        QVERIFY(!QFile::exists(Shown(folder_->Path("REPORT_c.PRN"))));
        QVERIFY(Form1->btGo->Enabled());
        QCOMPARE(Form1->ProgressBar1->Position(), std::int64_t{0});
        QCOMPARE(Form1->DirectoryListBox1->Directory(), folder_->Path());
        QCOMPARE(Form1->FileListBox1->Directory(), folder_->Path());
        QCOMPARE(Form1->FilterComboBox1->currentIndex(), 1);
        QCOMPARE(Form1->FileListBox1->Mask(), u"*.*"_s);
        QCOMPARE(RowTexts(*Form1->FileListBox1), rows);
        QCOMPARE(Form1->FileListBox1->FileName(), folder_->Path("REPORT.PRN"));
        // The window system may hand activation back some time after the box closes, so it is
        // waited for.
        QTRY_COMPARE(QApplication::activeWindow(), Form1);

        ClickFile(u"second.prn"_s);
        QTest::mouseClick(Form1->btGo, Qt::LeftButton);
        // The source bytes 80 81 82, two spaces and A0 become C0 C1 C2, one space and E0: each
        // letter moves up by 0x40 and the second space is dropped, as the check box is still on.
        QCOMPARE(Contents(folder_->Path("second_c.prn")), "\xC0\xC1\xC2 \xE0"_ba);
    }

    void vanishedFolderShowsTheErrorBoxAndBothListsStay_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("step");
        QTest::addRow("a subfolder opened after it was removed") << u"sub"_s << u"open sub"_s;
#ifndef Q_OS_WIN
        // Windows keeps a process's current folder from being removed.
        QTest::addRow("the folder shown, removed before a filter change") << QString() << u"filter"_s;
#endif
    }

    void vanishedFolderShowsTheErrorBoxAndBothListsStay()
    {
        QFETCH(QString, removed);
        QFETCH(QString, step);
        // Both lists are noted before the folder goes, as they must still show these rows after
        // the failure.
        const QStringList folderRows = RowTexts(*Form1->DirectoryListBox1);
        const QStringList fileRows = RowTexts(*Form1->FileListBox1);
        folder_->RemoveFolder(removed.toStdString());

        if (step == u"filter"_s) {
            Form1->FilterComboBox1->setFocus();
            QTest::keyClick(Form1->FilterComboBox1, Qt::Key_Down);
        } else {
            DoubleClickFolder(u"sub"_s);
        }

        const std::vector<ShownBox> shown = TakeBoxes();
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(shown[0].caption, u"Конвертация ASCII в ANSI"_s);
        QCOMPARE(shown[0].text, u"File not found."_s);
        QCOMPARE(RowTexts(*Form1->DirectoryListBox1), folderRows);
        QCOMPARE(RowTexts(*Form1->FileListBox1), fileRows);
        QCOMPARE(Form1->DirectoryListBox1->Directory(), folder_->Path());
        QCOMPARE(Form1->FileListBox1->Directory(), folder_->Path());
        QCOMPARE(Form1->FileListBox1->Mask(), u"*.prn"_s);
        // In the filter step the Down key has already moved the selector to entry 1, so it must be
        // set back; otherwise it would name a mask that the file list does not use.
        QCOMPARE(Form1->FilterComboBox1->currentIndex(), 0);
    }

    // Clicks, a key and a close request that reach the window while a run
    // holds the thread are dropped: no second run, the program goes on.
    void inputDuringARunIsDiscarded()
    {
        const std::string output = folder_->Path("REPORT_c.PRN");
        bool checkedAfterwards = false;
        bool reached = false;
        // The test needs the program's own event loop, so its steps are queued here and run once
        // Application.Run has started. The locals are captured by reference, which holds because
        // Run returns before they go out of scope.
        QTimer::singleShot(0, Form1, [&] {
            ClickFile(u"REPORT.PRN"_s);
            // Posted events wait in the queue and belong to it from then on, which is why they are
            // made with new and never deleted here.
            const auto post = [](QObject *to, QEvent *event) { QCoreApplication::postEvent(to, event); };
            const auto click = [&](QWidget *widget) {
                const QPointF centre = widget->rect().center();
                const QPointF global = widget->mapToGlobal(centre);
                post(widget, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                             Qt::LeftButton, Qt::NoModifier));
                post(widget, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
            };
            // Each queued input would leave its own trace: btGo a new copy, Return on Exit or the
            // close request an ended program, and the last click a cleared check box.
            click(Form1->btGo);
            post(Form1->Button1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            post(Form1->Button1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            post(Form1->windowHandle(), new QCloseEvent);
            click(Form1->CheckBox1);

            QTest::mouseClick(Form1->btGo, Qt::LeftButton); // the run, queued input and all
            // The first run's copy is removed so that a file of that name at the end can only come
            // from a second run.
            QVERIFY(QFile::remove(Shown(output)));
            // The wait lets any input that outlived the run be delivered and take effect before
            // the state is read.
            QTimer::singleShot(200, Form1, [&] {
                reached = true;
                checkedAfterwards = Form1->CheckBox1->Checked();
                QVERIFY(Form1->isVisible());
                Application.Terminate();
            });
        });
        QCOMPARE(Application.Run(), 0);
        // If Exit or the close request had got through, Run would have returned before the second
        // timer fired and left this false.
        QVERIFY2(reached, "input queued during the run ended the program");
        QVERIFY(checkedAfterwards);
        QVERIFY2(!QFile::exists(Shown(output)), "input queued during the run started a second run");
    }
};

// The include of the moc output below is needed because the Q_OBJECT class is declared in this
// source file and not in a header.
KIRILON_QT_TEST_MAIN(TestMainForm)

#include "test_main_form.moc"
