/*
 * Drives a directory list box and the file list box linked to it over a real folder tree made for
 * each test. The lists start on the process's current folder, which init sets before it creates
 * them. Tests then open rows by mouse or keyboard and compare four things that must move together:
 * the list's folder, its rows, the file list and the current folder. A set drive root makes the
 * rows begin inside the test's tree, so they do not depend on where the temporary folder lies.
 */
#include "test_folder.h"
#include "file_controls/current_folder.h"
#include "file_controls/directory_list_box.h"
#include "file_controls/file_list_box.h"
#include "file_controls/folder_path.h"
#include "file_controls/list_row_delegate.h"
#include "io/platform_path.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace kirilon;
using namespace kirilon::test;

class DirectoryListBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<QWidget> window_;
    // Owned by window_ as their Qt parent, so they are gone once cleanup resets it.
    TDirectoryListBox *dirs_ = nullptr;
    TFileListBox *files_ = nullptr;

    std::string Drive(const std::string &relative = {}) const
    {
        // Without a relative part there must be no slash at the end, as these paths are compared
        // as text.
        return folder_->Path(relative.empty() ? "drive" : "drive/" + relative);
    }

    // Each row as its indentation and text: "2 beta".
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < dirs_->count(); ++row) {
            const QListWidgetItem *item = dirs_->item(row);
            rows << QString::number(item->data(ListRowDelegate::IndentRole).toInt()) + " "
                        + item->text();
        }
        return rows;
    }

    // The row counts as highlighted when it is the one selected row and also the current one; the
    // keyboard moves from the current row, so the two must not drift apart.
    QString Highlighted() const
    {
        const auto selected = dirs_->selectedItems();
        return selected.size() == 1 && selected.first() == dirs_->currentItem()
            ? selected.first()->text() : QString("(none)");
    }

    void DoubleClick(const QString &text)
    {
        const auto found = dirs_->findItems(text, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The rectangle is in the viewport's coordinates, so the click goes to the viewport and
        // not to the list.
        const QRect rect = dirs_->visualItemRect(found.first());
        QTest::mouseDClick(dirs_->viewport(), Qt::LeftButton, {}, rect.center());
    }

private slots:
    // A drive with the folders drive/alpha/beta/{Gamma,delta,.hidden}, a file
    // beside them, and the lists opened on beta.
    void init()
    {
        folder_ = std::make_unique<TestFolder>();
        folder_->Folder("drive/alpha/beta/Gamma");
        folder_->Folder("drive/alpha/beta/delta");
        folder_->Folder("drive/alpha/beta/.hidden");
        folder_->Hide("drive/alpha/beta/.hidden");
        folder_->File("drive/alpha/beta/file.prn");
        folder_->File("drive/alpha/beta/Gamma/in-gamma.prn");
        folder_->File("drive/alpha/in-alpha.prn");
        folder_->Folder("drive/Zeta");
        // Comes before the lists are created: no folder is set on them, so they take the one
        // entered here.
        folder_->Enter("drive/alpha/beta");
        window_ = std::make_unique<QWidget>();
        dirs_ = new TDirectoryListBox(window_.get());
        dirs_->setGeometry(8, 8, 145, 153);
        files_ = new TFileListBox(window_.get());
        files_->setGeometry(168, 40, 153, 121);
        dirs_->SetDriveRoots({Drive()});
        dirs_->SetFileList(files_);
        window_->show();
    }

    void cleanup()
    {
        // The lists go first, while the folder they show still exists.
        window_.reset();
        folder_.reset();
    }

    void rowsRunFromTheDriveRootToTheSubfolders()
    {
        QCOMPARE(dirs_->Directory(), Drive("alpha/beta"));
        // The path to the open folder comes first, one step further in for each level, then its
        // subfolders. Zeta is missing because it lies beside the path, and the hidden folder and
        // the file are left out. "delta" before "Gamma" shows that letter case is ignored in
        // sorting.
        QCOMPARE(Rows(), QStringList({"0 " + Shown(Drive()), "1 alpha", "2 beta", "3 delta", "3 Gamma"}));
        QCOMPARE(Highlighted(), QString("beta"));
        QCOMPARE(dirs_->visualItemRect(dirs_->item(0)).height(), 16);
    }

    void theRootRowIsTheLongestDriveRootHoldingTheFolder()
    {
        // All three are a textual start of the open path, but "alpha/b" is not a folder above
        // "alpha/beta". Of the other two the longer wins, so alpha becomes the root row.
        dirs_->SetDriveRoots({folder_->Path(), Drive("alpha"), Drive("alpha/b")});
        QCOMPARE(Rows(), QStringList({"0 " + Shown(Drive("alpha")), "1 beta", "2 delta", "2 Gamma"}));
        dirs_->SetDriveRoots({Drive("elsewhere")});
        QCOMPARE(Rows().first(), "0 " + Shown(RootOf(Drive("alpha/beta"))));
        // With no fitting drive root the rows start at the root of the path. "/a/b" has 2
        // separators and gives the root, a and b; with the 2 subfolders that makes 2 + 3 rows.
        QCOMPARE(Rows().size(), std::ranges::count(Drive("alpha/beta"), PathSeparator()) + 3);
    }

    void doubleClickOpensARowAndTheFileListFollows_data()
    {
        // Qt Test calls this before init, when there is no test folder yet. The rows therefore
        // hold paths relative to the drive, and "(root)" stands for the drive's own text.
        QTest::addColumn<QString>("row");
        QTest::addColumn<std::string>("opened");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("files");
        QTest::addRow("subfolder") << "Gamma" << std::string("alpha/beta/Gamma")
                                   << QStringList{"1 alpha", "2 beta", "3 Gamma"}
                                   << QStringList{"in-gamma.prn"};
        QTest::addRow("folder above") << "alpha" << std::string("alpha")
                                      << QStringList{"1 alpha", "2 beta"}
                                      << QStringList{"in-alpha.prn"};
        QTest::addRow("drive root") << "(root)" << std::string()
                                    << QStringList{"1 alpha", "1 Zeta"} << QStringList{};
        QTest::addRow("the folder shown") << "beta" << std::string("alpha/beta")
                                          << QStringList{"1 alpha", "2 beta", "3 delta", "3 Gamma"}
                                          << QStringList{"file.prn"};
    }
    void doubleClickOpensARowAndTheFileListFollows()
    {
        QFETCH(QString, row);
        QFETCH(std::string, opened);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, files);
        // Created after init, so it records no more than the changes caused by the double click.
        QSignalSpy changes(dirs_, &TDirectoryListBox::DirectoryChanged);

        DoubleClick(row == "(root)" ? Shown(Drive()) : row);

        QCOMPARE(dirs_->Directory(), Drive(opened));
        QCOMPARE(CurrentFolder(), Drive(opened));
        QCOMPARE(Rows(), QStringList{"0 " + Shown(Drive())} + rows);
        QCOMPARE(Highlighted(), opened.empty() ? Shown(Drive()) : QFileInfo(Shown(Drive(opened))).fileName());
        QCOMPARE(files_->Directory(), Drive(opened));
        QCOMPARE(RowTexts(*files_), files);
        // One signal for each opening, even when the row is the folder already shown.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().value<std::string>(), Drive(opened));
    }

    void enterOpensTheHighlightedRow()
    {
        // The highlight starts on beta, so two steps down pass delta and reach Gamma. Moving it
        // opens nothing: the folder stays beta until Return is pressed.
        QTest::keyClick(dirs_, Qt::Key_Down);
        QTest::keyClick(dirs_, Qt::Key_Down);
        QCOMPARE(Highlighted(), QString("Gamma"));
        QCOMPARE(dirs_->Directory(), Drive("alpha/beta"));
        QTest::keyClick(dirs_, Qt::Key_Return);
        QCOMPARE(dirs_->Directory(), Drive("alpha/beta/Gamma"));
        QCOMPARE(Highlighted(), QString("Gamma"));
        QCOMPARE(files_->Directory(), Drive("alpha/beta/Gamma"));
        // Home goes to the first row, the drive root, which the keypad's Enter opens just as
        // Return did.
        QTest::keyClick(dirs_, Qt::Key_Home);
        QTest::keyClick(dirs_, Qt::Key_Enter);
        QCOMPARE(dirs_->Directory(), Drive());
    }

    void aVanishedFolderGoesToTheErrorBoxAndBothListsStay()
    {
        FailureRecorder failures;
        // Selects file.prn, so that a file list read anew would show itself by losing the
        // selection.
        files_->item(0)->setSelected(true);
        // Gone from the disk while its row is still in the list, so the double click finds nothing
        // to open.
        folder_->RemoveFolder("drive/alpha/beta/Gamma");

        DoubleClick("Gamma");

        QCOMPARE(failures.Codes(), std::vector<int>{2});
        QCOMPARE(dirs_->Directory(), Drive("alpha/beta"));
        QCOMPARE(CurrentFolder(), Drive("alpha/beta"));
        // After the failure nothing has moved: the rows are as before, with Gamma among them, and
        // the current folder is still beta.
        QCOMPARE(Rows(), QStringList({"0 " + Shown(Drive()), "1 alpha", "2 beta", "3 delta", "3 Gamma"}));
        QCOMPARE(files_->Directory(), Drive("alpha/beta"));
        QCOMPARE(files_->FileName(), Drive("alpha/beta/file.prn"));
    }
};

QTEST_MAIN(DirectoryListBoxTest)
#include "directory_list_box_test.moc"
