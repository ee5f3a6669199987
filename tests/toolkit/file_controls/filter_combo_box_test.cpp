/*
 * Tests a drop-down list of file filters that sets the mask of a linked file list. The filter text
 * holds pairs of description and mask separated by "|"; the descriptions become the entries, and
 * choosing one passes its mask on to the file list, which then reads its folder. The tests step
 * through the entries with the arrow keys and look at mask, rows and selection of the file list,
 * since setting the filter, repeating a mask or failing to read must leave these alone.
 */
#include "test_folder.h"
#include "file_controls/file_list_box.h"
#include "file_controls/filter_combo_box.h"

#include <QTest>

#include <memory>

using namespace kirilon;
using namespace kirilon::test;

namespace {

// The second and third entry have the same mask *.* on purpose of the tests below: moving between
// them changes the entry but not the mask.
const QString MainWindowFilter = QString::fromUtf8(
    "Файлы отчетов (*.prn)|*.prn|Текстовые файлы (*.*)|*.*|All files (*.*)|*.*");

} // namespace

class FilterComboBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<QWidget> window_;
    // Both controls are children of window_, which deletes them in cleanup.
    TFilterComboBox *filter_ = nullptr;
    TFileListBox *files_ = nullptr;

    // Moves the choice one entry down or up, as the arrow keys do.
    void Step(Qt::Key key) { QTest::keyClick(filter_, key); }

    // Whether the list shows what the folder holds now; a file added since the
    // last read is missing otherwise.
    void ExpectRead(bool readAgain)
    {
        QCOMPARE(RowTexts(*files_).contains("0-new.txt"), readAgain);
        // A new reading clears the selection, so both signs must agree. The caller has to select a
        // row and add 0-new.txt beforehand.
        QCOMPARE(files_->selectedItems().isEmpty(), readAgain);
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<TestFolder>();
        folder_->File("report.prn");
        folder_->File("notes.txt");
        folder_->Enter();
        window_ = std::make_unique<QWidget>();
        files_ = new TFileListBox(window_.get());
        files_->setGeometry(168, 40, 153, 121);
        filter_ = new TFilterComboBox(window_.get());
        filter_->setGeometry(168, 168, 153, 21);
        // The list is linked before the filter is set, so a filter that wrongly passed its first
        // mask on would reach it.
        filter_->SetFileList(files_);
        filter_->SetFilter(MainWindowFilter);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup()
    {
        window_.reset();
        folder_.reset();
    }

    void readsThePairsAndShowsTheFirstWithoutTouchingTheList()
    {
        QCOMPARE(filter_->count(), 3);
        QCOMPARE(filter_->itemText(0), QString::fromUtf8("Файлы отчетов (*.prn)"));
        QCOMPARE(filter_->itemText(1), QString::fromUtf8("Текстовые файлы (*.*)"));
        QCOMPARE(filter_->itemText(2), QString("All files (*.*)"));
        QCOMPARE(filter_->currentIndex(), 0);
        QCOMPARE(filter_->Mask(), QString("*.prn"));
        QVERIFY(!filter_->isEditable());

        // The list starts with *.prn, the same as the first mask of the filter, so a mask passed
        // on would go unnoticed. With *.txt set first, it would show.
        files_->SetMask("*.txt");
        filter_->SetFilter(MainWindowFilter);
        QCOMPARE(files_->Mask(), QString("*.txt"));
    }

    void choosingAnEntrySetsTheListsMask()
    {
        Step(Qt::Key_Down);
        QCOMPARE(filter_->currentIndex(), 1);
        QCOMPARE(files_->Mask(), QString("*.*"));
        QCOMPARE(RowTexts(*files_), QStringList({"notes.txt", "report.prn"}));
        Step(Qt::Key_Up);
        QCOMPARE(files_->Mask(), QString("*.prn"));
        QCOMPARE(RowTexts(*files_), QStringList{"report.prn"});
    }

    void switchingBetweenEntriesWithTheSameMaskDoesNotReadAgain()
    {
        Step(Qt::Key_Down);
        // Selected and added while *.* is in force, these are the two signs that ExpectRead looks
        // at.
        files_->item(0)->setSelected(true);
        folder_->File("0-new.txt");

        Step(Qt::Key_Down);
        QCOMPARE(filter_->currentIndex(), 2);
        ExpectRead(false);
        Step(Qt::Key_Up);
        QCOMPARE(filter_->currentIndex(), 1);
        ExpectRead(false);
        // Goes from entry 1 to 0 and back, so the mask changes from *.* to *.prn and to *.* again.
        // This time the folder is read, and the new file appears.
        Step(Qt::Key_Up);
        Step(Qt::Key_Down);
        ExpectRead(true);
    }

    void aFolderThatCannotBeReadKeepsTheEntryAndTheMask()
    {
        FailureRecorder failures;
        folder_->Folder("gone");
        // The list stays on "gone" while Enter moves the process out of it, so the folder can be
        // removed and the next reading fails.
        files_->SetDirectory(folder_->Path("gone"));
        folder_->Enter();
        folder_->RemoveFolder("gone");

        Step(Qt::Key_Down);

        QCOMPARE(failures.Codes().size(), 1u);
        // The key had moved the choice to entry 1, so it must be put back to 0; otherwise the
        // entry shown would not match the mask in force.
        QCOMPARE(filter_->currentIndex(), 0);
        QCOMPARE(files_->Mask(), QString("*.prn"));
    }

    void parsesOddFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("masks");
        QTest::addRow("empty") << "" << QStringList{} << QStringList{};
        // The empty piece after the last "|" adds no entry.
        QTest::addRow("trailing separator") << "Reports|*.prn|" << QStringList{"Reports"}
                                            << QStringList{"*.prn"};
        // The pieces are "Reports", "*.prn" and "Any". The last one has no mask to go with it and
        // gets *.*, so it shows all files.
        QTest::addRow("description without mask") << "Reports|*.prn|Any"
                                                   << QStringList{"Reports", "Any"}
                                                   << QStringList{"*.prn", "*.*"};
        QTest::addRow("several patterns in one mask") << "Texts|*.txt;*.prn"
                                                      << QStringList{"Texts"}
                                                      << QStringList{"*.txt;*.prn"};
    }
    void parsesOddFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, masks);
        filter_->SetFilter(filter);
        QCOMPARE(filter_->Filter(), filter);
        QStringList shown, given;
        for (int i = 0; i < filter_->count(); ++i) {
            // Mask speaks for the current entry only, so each entry is made current in turn to
            // collect its mask.
            filter_->setCurrentIndex(i);
            shown << filter_->currentText();
            given << filter_->Mask();
        }
        QCOMPARE(shown, entries);
        QCOMPARE(given, masks);
    }
};

QTEST_MAIN(FilterComboBoxTest)
#include "filter_combo_box_test.moc"
