/*
 * Tests a drop-down list of drives linked to a folder list and a file list, and the free functions
 * that decide which mounts count as drives and which drive holds a folder. Two folders in a
 * temporary folder stand for drives. A choice in the drive list goes on to the folder list, and
 * from there to the file list and the current folder; a move in the folder list comes back as the
 * drive shown. The current folder belongs to the whole process, so the fixture enters drive A
 * before it makes the controls.
 */
#include "test_folder.h"
#include "file_controls/current_folder.h"
#include "file_controls/directory_list_box.h"
#include "file_controls/drive_combo_box.h"
#include "file_controls/file_list_box.h"
#include "file_controls/mounted_drives.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kirilon;
using namespace kirilon::test;

// Qt Test runs init before and cleanup after a test function, and with a _data table it does so
// for each row. A row may therefore remove folders or move the lists without harm to the next one.
class DriveComboBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<QWidget> window_;
    // The three controls are children of window_, which deletes them. These pointers are stale
    // once cleanup has run, until init sets them again.
    TDriveComboBox *drives_ = nullptr;
    TDirectoryListBox *dirs_ = nullptr;
    TFileListBox *files_ = nullptr;

    // Chooses an entry as a person does: opens the drop-down list and clicks.
    void Choose(int index)
    {
        // The click needs a place on the screen, so the drop-down list must be open and exposed
        // before the rectangle of the entry is asked for.
        drives_->showPopup();
        QAbstractItemView *popup = drives_->view();
        QVERIFY(QTest::qWaitForWindowExposed(popup->window()));
        const QRect rect = popup->visualRect(popup->model()->index(index, 0));
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, rect.center());
        // The drop-down list may close only after further events are handled, so this check is
        // retried for a while. Returning earlier would let the caller compare a choice still under
        // way.
        QTRY_VERIFY(!popup->isVisible());
    }

    // Checks that the controls and the process agree: both lists and the current folder must name
    // the same folder, and the drive list the drive that holds it. The folder and the drive differ
    // as soon as a subfolder is open, as with B/deep on drive B.
    void ExpectShown(const std::string &folder, const std::string &drive)
    {
        QCOMPARE(dirs_->Directory(), folder);
        QCOMPARE(files_->Directory(), folder);
        QCOMPARE(CurrentFolder(), folder);
        QCOMPARE(drives_->Drive(), drive);
        // Only drive A has a label in init. A path ending in /A is thus expected with "  [ALPHA]"
        // after it, and the path of B bare.
        const QString driveText = QString::fromStdString(drive);
        QCOMPARE(drives_->currentText(), QFileInfo(driveText).fileName() == "A"
                                             ? driveText + "  [ALPHA]" : driveText);
    }

private slots:
    // Two temporary "drives", A (labelled ALPHA) with A/inner and B with B/deep,
    // and the selector, folder list and file list linked as in a window, on A.
    void init()
    {
        folder_ = std::make_unique<TestFolder>();
        folder_->Folder("A/inner");
        folder_->File("A/inner/a.prn");
        folder_->Folder("B/deep");
        folder_->File("B/deep/b.prn");
        // The lists are expected to start on the current folder, so A has to be entered before
        // they are made. The first test relies on this: it finds A shown without a call of
        // SetDirectory.
        folder_->Enter("A");
        window_ = std::make_unique<QWidget>();
        dirs_ = new TDirectoryListBox(window_.get());
        dirs_->setGeometry(8, 8, 145, 153);
        files_ = new TFileListBox(window_.get());
        files_->setGeometry(168, 40, 153, 121);
        drives_ = new TDriveComboBox(window_.get());
        drives_->setGeometry(8, 168, 145, 19);
        // The empty label of B covers the case of an entry that shows its path alone.
        drives_->SetDrives({{folder_->Path("A"), "ALPHA"}, {folder_->Path("B"), ""}});
        drives_->SetDirList(dirs_);
        dirs_->SetFileList(files_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup()
    {
        // The controls go first, while the folder they show still exists.
        window_.reset();
        folder_.reset();
    }

    void offersTheDrivesWithoutTypingAndShowsTheCurrentOne()
    {
        QCOMPARE(drives_->count(), 2);
        QCOMPARE(drives_->itemText(0), QString::fromStdString(folder_->Path("A")) + "  [ALPHA]");
        QCOMPARE(drives_->itemText(1), QString::fromStdString(folder_->Path("B")));
        QVERIFY(!drives_->isEditable());
        ExpectShown(folder_->Path("A"), folder_->Path("A"));
        // The first row of the folder list is the root of the drive, here the full path of A.
        QCOMPARE(dirs_->item(0)->text(), QString::fromStdString(folder_->Path("A")));
    }

    // Goes back and forth to show that the folder is remembered for each drive apart. B opens at
    // its root, as nothing is remembered yet, and is moved to B/deep. A is moved to A/inner in the
    // same way. The second visit to B must then show B/deep, and the second visit to A must show
    // A/inner.
    void eachDriveKeepsItsFolder()
    {
        Choose(1);
        ExpectShown(folder_->Path("B"), folder_->Path("B"));
        QCOMPARE(dirs_->item(0)->text(), QString::fromStdString(folder_->Path("B")));
        dirs_->SetDirectory(folder_->Path("B/deep"));

        Choose(0);
        ExpectShown(folder_->Path("A"), folder_->Path("A"));
        dirs_->SetDirectory(folder_->Path("A/inner"));

        Choose(1);
        ExpectShown(folder_->Path("B/deep"), folder_->Path("B"));
        QCOMPARE(RowTexts(*files_), QStringList{"b.prn"});
        // Up moves from entry 1 to entry 0 with the drop-down list closed, so the keyboard must
        // take the same path as the click.
        QTest::keyClick(drives_, Qt::Key_Up);
        ExpectShown(folder_->Path("A/inner"), folder_->Path("A"));
    }

    void choosingTheDriveShownChangesNothing()
    {
        dirs_->SetDirectory(folder_->Path("A/inner"));
        files_->item(0)->setSelected(true);
        // This file is added after the list was read and serves as a probe: it would turn up in
        // the rows below if the choice made the list read the folder again.
        folder_->File("A/inner/new.prn");
        // The spy starts after the move to A/inner, so that move is not counted.
        QSignalSpy moves(dirs_, &TDirectoryListBox::DirectoryChanged);

        Choose(0);

        ExpectShown(folder_->Path("A/inner"), folder_->Path("A"));
        QCOMPARE(moves.size(), 0);
        QCOMPARE(RowTexts(*files_), QStringList{"a.prn"});
        QCOMPARE(files_->FileName(), folder_->Path("A/inner/a.prn"));
    }

    void theDriveFollowsTheFolderList()
    {
        dirs_->SetDirectory(folder_->Path("B/deep"));
        QCOMPARE(drives_->Drive(), folder_->Path("B"));
        QCOMPARE(drives_->currentIndex(), 1);
        // The temporary folder itself lies above both drives, so neither holds it: the drive list
        // then has no current entry and an empty drive.
        dirs_->SetDirectory(folder_->Path());
        QCOMPARE(drives_->Drive(), std::string());
        QCOMPARE(drives_->currentIndex(), -1);
    }

    void aVanishedFolderOrDriveFailsAndBothListsStay_data()
    {
        QTest::addColumn<std::string>("removed");
        QTest::addColumn<std::string>("shownOnRetry");
        // With B/deep gone the root of B is still there, so a second try opens it. With B gone as
        // well, the second try fails too and A/inner stays.
        QTest::addRow("the drive's folder") << std::string("B/deep") << std::string("B");
        QTest::addRow("the whole drive") << std::string("B") << std::string("A/inner");
    }
    void aVanishedFolderOrDriveFailsAndBothListsStay()
    {
        QFETCH(std::string, removed);
        QFETCH(std::string, shownOnRetry);
        FailureRecorder failures;
        // Visiting B/deep makes it the folder remembered for B. The move to A/inner then leaves B,
        // so the choice below has to go back to a folder that has been removed.
        dirs_->SetDirectory(folder_->Path("B/deep"));
        dirs_->SetDirectory(folder_->Path("A/inner"));
        files_->item(0)->setSelected(true);
        folder_->RemoveFolder(removed);

        Choose(1);

        QCOMPARE(failures.Codes().size(), 1u);
        QVERIFY(failures.Codes()[0] == 2 || failures.Codes()[0] == 3);
        ExpectShown(folder_->Path("A/inner"), folder_->Path("A"));
        QCOMPARE(files_->FileName(), folder_->Path("A/inner/a.prn"));

        // A remembered folder that has gone is forgotten: the drive's root is next.
        Choose(1);
        // For "B" the second choice succeeds, the count stays at 1 and drive B is shown. For
        // "A/inner" it fails again, the count goes to 2 and drive A stays.
        const bool driveThere = shownOnRetry == "B";
        QCOMPARE(failures.Codes().size(), driveThere ? 1u : 2u);
        ExpectShown(folder_->Path(shownOnRetry), folder_->Path(driveThere ? "B" : "A"));
    }

    // The expected number is an index into the roots given in the same row, or -1 when none of
    // them holds the folder.
    void theDriveOfAFolderIsTheLongestRootHoldingIt_data()
    {
        using Roots = std::vector<std::string>;
        QTest::addColumn<Roots>("roots");
        QTest::addColumn<std::string>("folder");
        QTest::addColumn<int>("drive");
#ifdef Q_OS_WIN
        const Roots drives{"C:\\", "D:\\", "\\\\server\\share\\"};
        QTest::addRow("a drive root") << drives << std::string("C:\\") << 0;
        QTest::addRow("below a drive root") << drives << std::string("D:\\Reports\\1999") << 1;
        QTest::addRow("letter case does not count") << drives << std::string("c:\\reports") << 0;
        QTest::addRow("a share") << drives << std::string("\\\\SERVER\\share\\x") << 2;
        QTest::addRow("a drive not listed") << drives << std::string("E:\\x") << -1;
#else
        const Roots roots{"/", "/media/usb", "/media/usb/inner"};
        QTest::addRow("root itself") << roots << std::string("/") << 0;
        QTest::addRow("below the root") << roots << std::string("/home/user") << 0;
        QTest::addRow("a mount path") << roots << std::string("/media/usb") << 1;
        QTest::addRow("below a mount") << roots << std::string("/media/usb/docs") << 1;
        // The text /media/usb2 begins with /media/usb, but the match must end at a separator, so
        // only "/" at index 0 holds this folder.
        QTest::addRow("a name that only begins alike") << roots << std::string("/media/usb2/x") << 0;
        // All three roots hold this folder. The longest one wins, which gives index 2 and not 0 or
        // 1.
        QTest::addRow("a mount inside a mount") << roots << std::string("/media/usb/inner/x") << 2;
        QTest::addRow("held by none") << Roots{"/media/usb"} << std::string("/home") << -1;
#endif
    }
    void theDriveOfAFolderIsTheLongestRootHoldingIt()
    {
        QFETCH(std::vector<std::string>, roots);
        QFETCH(std::string, folder);
        QFETCH(int, drive);
        QCOMPARE(DriveIndexHolding(roots, folder), drive);
    }

    void onlyMountsAPersonBrowsesAreDrives_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("browsable");
        QTest::addRow("root") << "/" << QByteArray("ext4") << true << true;
        // The type alone does not decide: overlay counts at "/" but not deeper down, and tmpfs
        // counts at /tmp but not below /sys, /dev/shm or /run/user.
        QTest::addRow("container root") << "/" << QByteArray("overlay") << true << true;
        QTest::addRow("disk") << "/home" << QByteArray("xfs") << true << true;
        QTest::addRow("removable medium") << "/media/user/STICK" << QByteArray("vfat") << true << true;
        QTest::addRow("removable medium under /run") << "/run/media/user/STICK" << QByteArray("exfat") << true << true;
        QTest::addRow("network share") << "/mnt/share" << QByteArray("cifs") << true << true;
        QTest::addRow("tmp in memory") << "/tmp" << QByteArray("tmpfs") << true << true;
        QTest::addRow("proc") << "/proc" << QByteArray("proc") << true << false;
        QTest::addRow("sysfs") << "/sys" << QByteArray("sysfs") << true << false;
        QTest::addRow("cgroup") << "/sys/fs/cgroup/cpu" << QByteArray("cgroup") << true << false;
        QTest::addRow("anything under /sys") << "/sys/fs/cgroup" << QByteArray("tmpfs") << true << false;
        QTest::addRow("devpts") << "/dev/pts" << QByteArray("devpts") << true << false;
        QTest::addRow("shared memory") << "/dev/shm" << QByteArray("tmpfs") << true << false;
        QTest::addRow("run-time tmpfs") << "/run/user/1000" << QByteArray("tmpfs") << true << false;
        QTest::addRow("overlay inside") << "/var/lib/docker/overlay2/x/merged" << QByteArray("overlay") << true << false;
        // An ordinary disk type is refused here because the mount point is a file, which cannot be
        // opened as a folder.
        QTest::addRow("a file bound in place") << "/etc/hosts" << QByteArray("ext4") << false << false;
    }
    void onlyMountsAPersonBrowsesAreDrives()
    {
        QFETCH(QString, root);
        QFETCH(QByteArray, type);
        QFETCH(bool, isFolder);
        QFETCH(bool, browsable);
        QCOMPARE(IsBrowsableMount(root, type, isFolder), browsable);
    }

    // Reads the real mounts of the machine, so it can check only what holds on any of them: the
    // form of the roots, their order and that the expected root is there.
    void theSystemsDrivesIncludeTheRootInPathOrder()
    {
        const std::vector<DriveEntry> drives = MountedDrives();
        QVERIFY(!drives.empty());
#ifdef Q_OS_WIN
        // Drive letters, each shown by its root "X:\", and among them the
        // drive of the current folder.
        std::vector<std::string> roots;
        for (const DriveEntry &drive : drives) {
            QCOMPARE(drive.root.size(), std::size_t{3});
            QCOMPARE(drive.root.substr(1), std::string(":\\"));
            roots.push_back(drive.root);
        }
        QVERIFY(DriveIndexHolding(roots, CurrentFolder()) >= 0);
#else
        QCOMPARE(drives.front().root, std::string("/"));
#endif
        // The strict comparison also rules out the same root listed twice.
        for (std::size_t i = 1; i < drives.size(); ++i)
            QVERIFY(drives[i - 1].root < drives[i].root);
    }
};

// The class with Q_OBJECT is defined in this source file, so the code that moc generates for it
// has to be included at the end; without it the test would not link.
QTEST_MAIN(DriveComboBoxTest)
#include "drive_combo_box_test.moc"
