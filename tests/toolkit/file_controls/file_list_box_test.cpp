/*
 * Tests the file list: which entries of a folder it shows for a mask, when it reads the folder
 * again, and how the selected row becomes a path. A temporary folder holding files, folders, links
 * and a fifo is made the current folder before the list is created, because the list starts there.
 * The list reads when first shown and when its mask or folder changes; several tests detect a new
 * reading by a file added in between and by the loss of the selection. Failures must leave mask,
 * folder and rows as they were.
 */
#include "test_folder.h"
#include "file_controls/current_folder.h"
#include "file_controls/file_list_box.h"
#include "file_controls/folder_path.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

using namespace kirilon;
using namespace kirilon::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The list allows a single selection, so callers compare the result with no text or one text and
// the order does not matter.
QStringList SelectedTexts(const QListWidget &list)
{
    QStringList texts;
    for (const QListWidgetItem *item : list.selectedItems())
        texts.push_back(item->text());
    return texts;
}

} // namespace

class FileListBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder_;
    // The list has no parent and belongs to the fixture. A test that places it in a window must
    // take it out again before that window is destroyed.
    std::unique_ptr<TFileListBox> list_;

    // Selects a row as a click does.
    void Click(int row)
    {
        // The rectangle is given in viewport coordinates, so the click goes to the viewport and
        // not to the list around it.
        const QRect rect = list_->visualItemRect(list_->item(row));
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, rect.center());
    }

private slots:
    // A folder with every kind of entry that the list must tell apart.
    void init()
    {
        folder_ = std::make_unique<TestFolder>();
        folder_->File("REPORT.PRN");
        folder_->File("a.prn");
        folder_->File("b.Prn");
        folder_->File("c.txt");
        folder_->File("NOEXT");
        folder_->File(".hidden.prn");
        // A leading dot hides a file by convention on Unix only, while Windows goes by an
        // attribute, so the file is hidden explicitly as well.
        folder_->Hide(".hidden.prn");
        folder_->Folder("sub.prn");
        folder_->Fifo("pipe.prn");
        // The three links differ in their targets: a link to a file is listed as a file, while
        // those to a folder and to a missing file must be left out although their names match.
        folder_->Link("link.prn", folder_->Path("a.prn"));
        folder_->Link("folderlink.prn", folder_->Path("sub.prn"));
        folder_->Link("dangling.prn", folder_->Path("missing.prn"));
        // The list takes the current folder as its own when it is made, so this step has to come
        // first.
        folder_->Enter();
        list_ = std::make_unique<TFileListBox>();
        // With rows 13 pixels high, the four rows of the default mask take 52 of the 121 pixels.
        // They fit on one page, which the Page Up and Page Down rows further down rely on.
        list_->resize(153, 121);
    }

    void cleanup()
    {
        list_.reset();
        folder_.reset();
    }

    void startsOnTheCurrentFolderAndReadsItWhenFirstShown()
    {
        QCOMPARE(list_->Mask(), QString("*.prn"));
        QCOMPARE(list_->Directory(), folder_->Path());
        // No row is there yet although the folder is known: reading waits until the list is shown.
        QCOMPARE(list_->count(), 0);
        list_->show();
        // The order ignores letter case; otherwise REPORT.PRN would come before a.prn.
        QCOMPARE(RowTexts(*list_), QStringList({"a.prn", "b.Prn", "link.prn", "REPORT.PRN"}));
        QCOMPARE(list_->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list_->visualItemRect(list_->item(0)).height(), 13);
    }

    void listsTheMatchingRegularFiles_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("rows");
        QTest::addRow("letter case ignored, no folders, fifos, hidden or dangling entries")
            << "*.PRN" << QStringList{"a.prn", "b.Prn", "link.prn", "REPORT.PRN"};
        QTest::addRow("patterns separated by ;")
            << "*.txt;REPORT.*" << QStringList{"c.txt", "REPORT.PRN"};
        // a.prn fits both patterns, and the second match must not add another row.
        QTest::addRow("a file matched twice is listed once")
            << "*.prn;a.*" << QStringList{"a.prn", "b.Prn", "link.prn", "REPORT.PRN"};
        // Here *.* means any name, as in DOS, and not a name that contains a dot: NOEXT has none
        // and is listed.
        QTest::addRow("*.* lists names without a dot too")
            << "*.*" << QStringList{"a.prn", "b.Prn", "c.txt", "link.prn", "NOEXT", "REPORT.PRN"};
        QTest::addRow("name.* finds the name without extension") << "noext.*" << QStringList{"NOEXT"};
        // link.prn is left out because its name has four letters before the dot where the mask
        // allows one.
        QTest::addRow("? stands for one letter") << "?.prn" << QStringList{"a.prn", "b.Prn"};
        QTest::addRow("a pattern matching nothing adds nothing")
            << "*.doc;c.*" << QStringList{"c.txt"};
        QTest::addRow("nothing matches") << "*.doc" << QStringList{};
    }
    void listsTheMatchingRegularFiles()
    {
        QFETCH(QString, mask);
        QFETCH(QStringList, rows);
        // The list is not shown in this test, so it is the change of mask that makes it read. This
        // works because no row of the table uses exactly *.prn, the mask the list starts with.
        list_->SetMask(mask);
        QCOMPARE(RowTexts(*list_), rows);
        QCOMPARE(list_->Mask(), mask);
    }

    void readsAgainOnlyWhenTheMaskReallyChanges_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("readsAgain");
        QTest::addRow("same value") << "*.prn" << false;
        // *.PRN selects the same files as *.prn, but the mask is compared letter by letter, so
        // this still counts as a change.
        QTest::addRow("other letter case") << "*.PRN" << true;
        QTest::addRow("other pattern") << "*.prn;*.txt" << true;
    }
    void readsAgainOnlyWhenTheMaskReallyChanges()
    {
        QFETCH(QString, mask);
        QFETCH(bool, readsAgain);
        list_->show();
        Click(0);
        // Added after the first reading, so it shows up only if SetMask reads the folder again. A
        // new reading also clears the selection made by the click.
        folder_->File("0-new.prn");

        list_->SetMask(mask);

        QCOMPARE(RowTexts(*list_).contains("0-new.prn"), readsAgain);
        QCOMPARE(list_->selectedItems().isEmpty(), readsAgain);
    }

    void fileNameIsTheSelectedEntrysPath()
    {
        list_->show();
        QCOMPARE(list_->FileName(), std::string());
        // Row 3 is REPORT.PRN; Up then moves to row 2, link.prn. The selection has to move along
        // with the cursor, as FileName goes by the selection.
        Click(3);
        QCOMPARE(list_->FileName(), folder_->Path("REPORT.PRN"));
        QTest::keyClick(list_.get(), Qt::Key_Up);
        QCOMPARE(list_->selectedItems().size(), 1);
        QCOMPARE(list_->FileName(), folder_->Path("link.prn"));
    }

    // The rows are a.prn, b.Prn, link.prn and REPORT.PRN, all on one page.
    void movementKeysMoveTheSelection_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("selectedBefore"); // -1: none
        // The key is stored as int, and the rows convert it likewise, because the type of a value
        // must match the type of its column.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("selectedAfter");
        const QString all = u"*.prn"_s;
        // Only c.txt fits this mask. With a single row, the first and the last row are the same,
        // so every key must end there.
        const QString one = u"c.*"_s;
        // With no selection there is no row to move from, so these keys start from the top. The
        // keys of the second loop start from the bottom.
        for (const auto &[name, key] : {std::pair{"Down", Qt::Key_Down}, {"Home", Qt::Key_Home},
                                        {"Page Down", Qt::Key_PageDown}}) {
            QTest::addRow("%s with none selected: the first row", name) << all << -1 << int(key) << u"a.prn"_s;
            QTest::addRow("%s with none selected, one row: that row", name) << one << -1 << int(key) << u"c.txt"_s;
        }
        for (const auto &[name, key] : {std::pair{"Up", Qt::Key_Up}, {"End", Qt::Key_End},
                                        {"Page Up", Qt::Key_PageUp}}) {
            QTest::addRow("%s with none selected: the last row", name) << all << -1 << int(key) << u"REPORT.PRN"_s;
            QTest::addRow("%s with none selected, one row: that row", name) << one << -1 << int(key) << u"c.txt"_s;
        }
        QTest::addRow("Down: the next row") << all << 1 << int(Qt::Key_Down) << u"link.prn"_s;
        QTest::addRow("Up: the row before") << all << 1 << int(Qt::Key_Up) << u"a.prn"_s;
        QTest::addRow("Home: the first row") << all << 2 << int(Qt::Key_Home) << u"a.prn"_s;
        QTest::addRow("End: the last row") << all << 1 << int(Qt::Key_End) << u"REPORT.PRN"_s;
        // All rows fit on one page, so a page on from row 0 ends at row 3 and not beyond it.
        QTest::addRow("Page Down: a page on, the last row") << all << 0 << int(Qt::Key_PageDown) << u"REPORT.PRN"_s;
        QTest::addRow("Page Up: a page back, the first row") << all << 3 << int(Qt::Key_PageUp) << u"a.prn"_s;
        QTest::addRow("Down on the last row stays") << all << 3 << int(Qt::Key_Down) << u"REPORT.PRN"_s;
        QTest::addRow("Up on the first row stays") << all << 0 << int(Qt::Key_Up) << u"a.prn"_s;
    }
    void movementKeysMoveTheSelection()
    {
        QFETCH(QString, mask);
        QFETCH(int, selectedBefore);
        QFETCH(int, key);
        QFETCH(QString, selectedAfter);
        list_->SetMask(mask);
        list_->show();
        // For -1 the list is left as it was read, with nothing selected, and the key is the first
        // input it gets.
        if (selectedBefore >= 0)
            Click(selectedBefore);

        QTest::keyClick(list_.get(), Qt::Key(key));

        QCOMPARE(SelectedTexts(*list_), QStringList{selectedAfter});
        // The current row and the selected row are separate things in Qt, so both are checked; a
        // key that moved just one of them would fail here.
        QCOMPARE(list_->currentItem()->text(), selectedAfter);
        QCOMPARE(list_->FileName(), folder_->Path(selectedAfter.toStdString()));
    }

    // The list reads the folder with nothing selected, and taking the focus
    // keeps it so: only a key or a click selects a file. With one file listed,
    // Down after Tab selects that file (Qt's own list moves an unselected
    // cursor on that row nowhere).
    void tabbingInSelectsNothingAndAKeyThenSelects_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("selected");
        QTest::addRow("Down, four files") << u"*.prn"_s << int(Qt::Key_Down) << u"a.prn"_s;
        QTest::addRow("Up, four files") << u"*.prn"_s << int(Qt::Key_Up) << u"REPORT.PRN"_s;
        QTest::addRow("Down, one file") << u"c.*"_s << int(Qt::Key_Down) << u"c.txt"_s;
        QTest::addRow("Home, one file") << u"c.*"_s << int(Qt::Key_Home) << u"c.txt"_s;
        QTest::addRow("End, one file") << u"c.*"_s << int(Qt::Key_End) << u"c.txt"_s;
    }
    void tabbingInSelectsNothingAndAKeyThenSelects()
    {
        QFETCH(QString, mask);
        QFETCH(int, key);
        QFETCH(QString, selected);
        list_->SetMask(mask);
        QWidget window;
        auto *before = new QPushButton(u"before"_s, &window);
        // The window is a local object and deletes its children when it goes. The guard below is
        // created after it and so runs before it, which keeps the list from being deleted by the
        // window and again by the fixture.
        list_->setParent(&window);
        // The fixture owns the list, also when a check below fails.
        const auto giveBack = qScopeGuard([this] { list_->setParent(nullptr); });
        list_->move(0, 30);
        window.show();
        // Keyboard focus needs an active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::OtherFocusReason);

        // The list joined the window after the button, so Tab leads from the button to the list.
        QTest::keyClick(before, Qt::Key_Tab);

        QVERIFY(list_->hasFocus());
        QCOMPARE(SelectedTexts(*list_), QStringList{});
        // Not even a current row may be set by the focus, or Down would start from that row
        // instead of choosing the first one.
        QCOMPARE(list_->currentItem(), nullptr);
        QCOMPARE(list_->FileName(), std::string());
        QTest::keyClick(list_.get(), Qt::Key(key));
        QCOMPARE(SelectedTexts(*list_), QStringList{selected});
        QCOMPARE(list_->FileName(), folder_->Path(selected.toStdString()));
    }

    void fileNameInTheRootFolderHasNoDoubledSeparator()
    {
        const std::string root = RootOf(folder_->Path());
        // The file must lie directly in the root. There the folder already ends in a separator, so
        // on Unix "/" and "x.prn" must give "/x.prn" and not "//x.prn". The temporary file removes
        // itself at the end of the test.
        QTemporaryFile inRoot(QString::fromStdString(root) + "kirilon-file-list-XXXXXX.prn");
        if (!inRoot.open())
            QSKIP("the root folder is not writable here");
        const QString name = QFileInfo(inRoot.fileName()).fileName();
        list_->show();
        list_->SetDirectory(root);
        QCOMPARE(list_->Directory(), root);
        const auto found = list_->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        found.first()->setSelected(true);
        std::string expected = root;
        expected += name.toStdString(); // root + name trips a false -Wrestrict in g++ 12
        QCOMPARE(list_->FileName(), expected);
    }

    void directoryIsComparedAsAFileName_data()
    {
        // The first column is the folder asked for, the second the one the list must then name.
        // Where the second is "data", the list was there already and must not read again.
        QTest::addColumn<std::string>("folder");
        QTest::addColumn<std::string>("listed");
        QTest::addRow("same folder") << std::string("data") << std::string("data");
        QTest::addRow("with a trailing separator") << std::string("data/") << std::string("data");
        QTest::addRow("through a dot") << std::string("data/.") << std::string("data");
#ifdef Q_OS_WIN
        QTest::addRow("another letter case is the same folder") << std::string("DATA") << std::string("data");
#else
        QTest::addRow("another letter case is another folder") << std::string("DATA") << std::string("DATA");
#endif
    }
    void directoryIsComparedAsAFileName()
    {
        QFETCH(std::string, folder);
        QFETCH(std::string, listed);
        folder_->Folder("data");
        folder_->File("data/lower.prn");
        // Where letter case does not count, DATA and data are one folder, and UPPER.PRN would land
        // beside lower.prn. The second folder is therefore made only where the names differ.
        if (!SameFileName("DATA", "data")) {
            folder_->Folder("DATA");
            folder_->File("DATA/UPPER.PRN");
        }
        list_->show();
        list_->SetDirectory(folder_->Path("data"));
        Click(0);
        folder_->File("data/0-new.prn");

        list_->SetDirectory(folder_->Path(folder));

        // For "data/." the listed folder is "data", so the selection stays and UPPER.PRN is
        // absent. For "DATA" as a folder of its own, the selection is gone and UPPER.PRN is
        // listed.
        const bool readsAgain = listed != "data";
        QCOMPARE(list_->Directory(), folder_->Path(listed));
        QCOMPARE(list_->selectedItems().isEmpty(), readsAgain);
        QCOMPARE(RowTexts(*list_).contains("UPPER.PRN"), readsAgain);
        // The new file is missing in both cases: either data is not read again, or the list has
        // moved to the other folder.
        QCOMPARE(RowTexts(*list_).contains("0-new.prn"), false);
    }

    void directoryMovesTheCurrentDirectoryAndTakesItsPath()
    {
        if (!TestFolder::FolderLinks)
            QSKIP("wine makes no symbolic links to folders");
        folder_->Folder("real");
        folder_->File("real/inside.prn");
        folder_->Link("alias", folder_->Path("real"));
        list_->show();
        // Entering a link makes its target the current folder, and the list takes the path
        // reported from there. It therefore names "real" although "alias" was asked for.
        list_->SetDirectory(folder_->Path("alias"));
        QCOMPARE(CurrentFolder(), folder_->Path("real"));
        QCOMPARE(list_->Directory(), folder_->Path("real"));
        QCOMPARE(RowTexts(*list_), QStringList{"inside.prn"});
        QCOMPARE(list_->FileName(), std::string());
    }

    void aMissingFolderFailsAndChangesNothing()
    {
        list_->show();
        Click(0);
        // The test has to leave at QFAIL if nothing is thrown; otherwise the checks below would
        // also pass for a call that did nothing at all.
        try {
            list_->SetDirectory(folder_->Path("missing"));
            QFAIL("no failure");
        } catch (const EInOutError &error) {
            QCOMPARE(error.Code(), 2);
        }
        QCOMPARE(list_->Directory(), folder_->Path());
        QCOMPARE(RowTexts(*list_), QStringList({"a.prn", "b.Prn", "link.prn", "REPORT.PRN"}));
        QCOMPARE(list_->FileName(), folder_->Path("a.prn"));
    }

    void aVanishedFolderKeepsTheMaskAndRows()
    {
        folder_->Folder("gone");
        folder_->File("gone/x.prn");
        list_->show();
        list_->SetDirectory(folder_->Path("gone"));
        // Moves the process out of the folder, as Windows does not remove a folder that is the
        // current one. The list is not told, so it still points to "gone" when the mask is set.
        folder_->Enter();
        folder_->RemoveFolder("gone");
        QVERIFY_THROWS_EXCEPTION(EInOutError, list_->SetMask("*.*"));
        // The new mask must not be kept when reading with it fails, or mask and rows would no
        // longer belong together.
        QCOMPARE(list_->Mask(), QString("*.prn"));
        QCOMPARE(RowTexts(*list_), QStringList{"x.prn"});
    }

    void doubleClickRunsTheHandlerOnTheSelectedEntry()
    {
        std::string converted;
        // Nothing is selected before the double click, so the handler gets the path of b.Prn only
        // if the row is selected before the handler runs.
        list_->SetOnDblClick([&] { converted = list_->FileName(); });
        list_->show();
        const QRect rect = list_->visualItemRect(list_->item(1));
        QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(converted, folder_->Path("b.Prn"));
    }

    void aFailingDoubleClickHandlerReachesTheErrorBox()
    {
        FailureRecorder failures;
        // The code thrown by the handler must arrive unchanged at the recorder, and the exception
        // must not come out of the simulated double click, since Qt does not support exceptions
        // passing through its event handling.
        list_->SetOnDblClick([] { throw EInOutError(5); });
        list_->show();
        const QRect rect = list_->visualItemRect(list_->item(0));
        QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(failures.Codes(), std::vector<int>{5});
    }
};

QTEST_MAIN(FileListBoxTest)
#include "file_list_box_test.moc"
