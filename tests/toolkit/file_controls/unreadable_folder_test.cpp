// Folders the program may not read, or that have gone: the lists keep what
// they showed and the failure reaches the error box; at start-up the process
// moves to the nearest readable folder above. Root reads every folder, so
// CTest runs this program as an unprivileged user.
#include "test_folder.h"
#include "file_controls/current_folder.h"
#include "file_controls/directory_list_box.h"
#include "file_controls/file_list_box.h"

#include <QTest>

#include <memory>

using namespace kirilon;
using namespace kirilon::test;

// The process's current folder is state shared by these tests, so each one that depends on it
// enters its own folder first.
class UnreadableFolderTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder_;

    // base/closed may be entered but not read (write and search, no read).
    void MakeClosedFolder()
    {
        folder_->Folder("base/closed");
        folder_->File("base/closed/inside.prn");
        folder_->File("base/top.prn");
        // Entering a folder needs only search permission, while listing it needs read permission;
        // 0300 separates the two for the owner.
        QCOMPARE(::chmod(folder_->Path("base/closed").c_str(), 0300), 0);
        if (::access(folder_->Path("base/closed").c_str(), R_OK) == 0)
            QSKIP("this user reads every folder (root): run the test as another user");
    }

private slots:
    // Runs before each test and each data row, so every one starts with a new folder.
    void init() { folder_ = std::make_unique<TestFolder>(); }
    void cleanup()
    {
        ::chmod(folder_->Path("base/closed").c_str(), 0700);
        // Read permission has to be back before this, because a folder tree cannot be deleted
        // without listing it. In tests that made no closed folder the chmod just fails, and its
        // result is not looked at.
        folder_.reset();
    }

    void openingItFailsWithAccessDeniedAndTheListsStay()
    {
        MakeClosedFolder();
        // Neither list is given a directory here, so the later checks for base rely on entering it
        // before the lists are made.
        folder_->Enter("base");
        QWidget window;
        auto *dirs = new TDirectoryListBox(&window);
        auto *files = new TFileListBox(&window);
        dirs->setGeometry(8, 8, 145, 153);
        files->setGeometry(168, 40, 153, 121);
        dirs->SetDriveRoots({folder_->Path()});
        dirs->SetFileList(files);
        window.show();
        const QStringList folderRows = RowTexts(*dirs);
        // Row 0 is top.prn, the only file in base; the selection must outlive the failed change,
        // which FileName shows below.
        files->item(0)->setSelected(true);
        FailureRecorder failures;

        const auto found = dirs->findItems("closed", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list box.
        QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {},
                           dirs->visualItemRect(found.first()).center());

        QCOMPARE(failures.Codes(), std::vector<int>{5});
        QCOMPARE(dirs->Directory(), folder_->Path("base"));
        QCOMPARE(CurrentFolder(), folder_->Path("base"));
        QCOMPARE(RowTexts(*dirs), folderRows);
        QCOMPARE(files->Directory(), folder_->Path("base"));
        QCOMPARE(files->FileName(), folder_->Path("base/top.prn"));

        // The same refusal, now asked for by a direct call: the exception must reach the caller
        // instead of the recorder.
        try {
            files->SetDirectory(folder_->Path("base/closed"));
            QFAIL("no failure");
        } catch (const EInOutError &error) {
            QCOMPARE(error.Code(), 5);
            QCOMPARE(error.what(), "File access denied");
        }
        QCOMPARE(files->Directory(), folder_->Path("base"));
        QCOMPARE(CurrentFolder(), folder_->Path("base"));
        QCOMPARE(RowTexts(*files), QStringList{"top.prn"});
    }

    void startingInsideItMovesToTheFolderAbove()
    {
        MakeClosedFolder();
        folder_->Enter("base/closed");
        // The failure comes back as a value and is not thrown, so the caller has both the move to
        // base and the reason for it.
        const std::exception_ptr failure = EnterReadableFolder();
        QCOMPARE(CurrentFolder(), folder_->Path("base"));
        QVERIFY_THROWS_EXCEPTION(EInOutError, std::rethrow_exception(failure));
        try {
            std::rethrow_exception(failure);
        } catch (const EInOutError &error) {
            QCOMPARE(error.Code(), 5);
        }
    }

    void startingInARemovedFolderMovesToTheNearestOneLeft()
    {
        folder_->Folder("base/gone/deeper");
        folder_->Enter("base/gone/deeper");
        // Two levels vanish at once, so one step up is not enough: base/gone is missing too, and
        // the climb has to reach base.
        folder_->RemoveFolder("base/gone");
        const std::exception_ptr failure = EnterReadableFolder();
        QCOMPARE(CurrentFolder(), folder_->Path("base"));
        try {
            std::rethrow_exception(failure);
        } catch (const EInOutError &error) {
            QCOMPARE(error.Code(), 2);
            QCOMPARE(error.what(), "File not found");
        }
    }

    void aReadableFolderIsLeftAsItIs()
    {
        folder_->Folder("base");
        folder_->Enter("base");
        // A null pointer means there was no failure to report.
        QVERIFY(!EnterReadableFolder());
        QCOMPARE(CurrentFolder(), folder_->Path("base"));
    }

    void theFolderAboveIsTheParentUpToTheRoot_data()
    {
        QTest::addColumn<std::string>("folder");
        QTest::addColumn<std::string>("parent");
        QTest::addRow("deep") << std::string("/a/b/c") << std::string("/a/b");
        QTest::addRow("trailing separator") << std::string("/a/b/") << std::string("/a");
        QTest::addRow("below the root") << std::string("/a") << std::string("/");
        QTest::addRow("the root") << std::string("/") << std::string("/");
        // These bytes are not valid UTF-8, so the path has to be cut at the separator without
        // decoding the names.
        QTest::addRow("DOS bytes") << std::string("/\x8E\x92/\x97\x85") << std::string("/\x8E\x92");
    }
    void theFolderAboveIsTheParentUpToTheRoot()
    {
        QFETCH(std::string, folder);
        QFETCH(std::string, parent);
        QCOMPARE(ParentFolder(folder), parent);
    }
};

QTEST_MAIN(UnreadableFolderTest)
#include "unreadable_folder_test.moc"
