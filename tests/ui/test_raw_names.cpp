// Files and folders named as DOS archives name them: names that are not valid
// UTF-8 are listed, shown through code page 866, matched by the filter, and
// handed to the run as their own bytes; special files are never listed.
#include "main_form.h"
#include "message_box_texts.h"
#include "qt_test_main.h"
#include "test_folder.h"
#include "controls/button.h"
#include "file_controls/directory_list_box.h"
#include "file_controls/drive_combo_box.h"
#include "file_controls/file_list_box.h"
#include "file_controls/filter_combo_box.h"
#include "forms/application.h"

#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>

#include <fstream>
#include <iterator>
#include <memory>

using namespace kirilon;
using namespace kirilon::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// "ОТЧЕТ" in code page 866, and the same letters in code page 1251.
const std::string DosReport = "\x8E\x92\x97\x85\x92";
// Nine bytes that become eight: the letters change code page, the two spaces become one, and the
// box-drawing byte B3 is kept as it is.
const QByteArray Contents866 = "\x8F\xE0\xA8\xA2\xA5\xE2  \xB3"_ba; // "Привет  │"
const QByteArray Converted = "\xCF\xF0\xE8\xE2\xE5\xF2 \xB3"_ba;     // spaces collapsed

// "(missing)" stands for a file that cannot be opened, which lets a test check that no output was
// made with the same comparison.
std::string ReadAll(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "(missing)";
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Binding is what creates the socket's entry in the folder, and closing the handle leaves it
// there, so nobody has to listen on it.
void MakeSocket(const std::string &path)
{
    const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and its last byte is not written, which keeps the path terminated.
    // The path has to fit in what is left.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    QCOMPARE(::bind(handle, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(handle);
}

// Null unless exactly one row has this text, so a name listed twice fails the caller's check too.
QListWidgetItem *Row(const QListWidget &list, const QString &text)
{
    const auto found = list.findItems(text, Qt::MatchExactly);
    return found.size() == 1 ? found.first() : nullptr;
}

// Mouse events of an item view go to its viewport, and visualItemRect is in the viewport's
// coordinates, so the click lands in the middle of the row.
void DoubleClick(QListWidget &list, const QString &text, Qt::MouseButton button = Qt::LeftButton)
{
    QListWidgetItem *row = Row(list, text);
    QVERIFY2(row, qPrintable(text));
    QTest::mouseDClick(list.viewport(), button, {}, list.visualItemRect(row).center());
}

void ChooseFilter(int index)
{
    Form1->FilterComboBox1->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit Form1->FilterComboBox1->activated(index);
}

} // namespace

class TestRawNames : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<MessageBoxTexts> boxes_;

    // The current folder is set before the form is created, since the window opens on it. The
    // fixture's root is given as the only drive, which makes it the top row of the folder list.
    void StartIn(const std::string &relative)
    {
        folder_->Enter(relative);
        Application.SetTitle(u"Конвертация ASCII в ANSI"_s);
        Application.CreateForm(Form1);
        Form1->DriveComboBox1->SetDrives({{folder_->Path(), u"FIXTURE"_s}});
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<TestFolder>();
        boxes_ = std::make_unique<MessageBoxTexts>();
    }

    // The texts are taken while the recorder still exists but compared last: a failing QCOMPARE
    // returns at once and would leave the window and the folder to the next test. No test in this
    // class expects a message box.
    void cleanup()
    {
        const QStringList shown = boxes_->Take();
        boxes_.reset();
        if (Form1) {
            Application.Terminate();
            Application.Run();
        }
        folder_.reset();
        QCOMPARE(shown, QStringList());
    }

    // Names and outputs are raw bytes, while the row is the text shown for them. For names that
    // are not to be listed, row and output stay empty and are not looked at.
    void aFileIsListedShownAndConvertedByItsBytes_data()
    {
        QTest::addColumn<std::string>("name");
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("row");
        QTest::addColumn<std::string>("output");
        QTest::addRow("DOS name, report filter")
            << DosReport + ".PRN" << 0 << true << u"ОТЧЕТ.PRN"_s << DosReport + "_c.PRN";
        QTest::addRow("DOS name in small letters, found by *.prn")
            << std::string("\xAE\xE2\xE7\xA5\xE2.prn") << 0 << true << u"отчет.prn"_s
            << std::string("\xAE\xE2\xE7\xA5\xE2_c.prn");
        QTest::addRow("DOS name with a DOS extension, all files")
            << DosReport + ".\x92\x95\x92" << 1 << true << u"ОТЧЕТ.ТХТ"_s
            << DosReport + "_c.\x92\x95\x92";
        // Without a dot there is no extension to put "_c" before, so it goes at the end of the
        // name.
        QTest::addRow("DOS name without a dot, all files")
            << DosReport << 2 << true << u"ОТЧЕТ"_s << DosReport + "_c";
        QTest::addRow("DOS name without a dot, not a report")
            << DosReport << 0 << false << QString() << std::string();
        // Valid UTF-8 is not passed through code page 866, which would turn each Cyrillic letter
        // into two other characters.
        QTest::addRow("UTF-8 name shown as it is")
            << std::string("отчёт.prn") << 0 << true << u"отчёт.prn"_s << std::string("отчёт_c.prn");
        QTest::addRow("bytes beyond the letters: box drawing and no-break space")
            << std::string("\xC9\xCD\xBB\xFF.prn") << 0 << true << u"╔═╗\u00A0.prn"_s
            << std::string("\xC9\xCD\xBB\xFF_c.prn");
        QTest::addRow("hidden DOS name") << "." + DosReport + ".PRN" << 1 << false << QString()
                                         << std::string();
    }
    void aFileIsListedShownAndConvertedByItsBytes()
    {
        QFETCH(std::string, name);
        QFETCH(int, filter);
        QFETCH(bool, listed);
        QFETCH(QString, row);
        QFETCH(std::string, output);
        folder_->Folder("data");
        folder_->File("data/" + name, Contents866);
        // This second file is listed under every filter used here, so a count of 1 means that the
        // tested name was left out, not that the list failed to fill.
        folder_->File("data/other.prn");
        StartIn("data");
        ChooseFilter(filter);

        const QStringList rows = RowTexts(*Form1->FileListBox1);
        QCOMPARE(rows.size(), listed ? 2 : 1); // beside other.prn
        QVERIFY(rows.contains(u"other.prn"_s));
        if (!listed)
            return;
        QListWidgetItem *item = Row(*Form1->FileListBox1, row);
        QVERIFY2(item, qPrintable(rows.join(u" | ")));
        QTest::mouseClick(Form1->FileListBox1->viewport(), Qt::LeftButton, {},
                          Form1->FileListBox1->visualItemRect(item).center());
        // The row is found by its shown text, but the file name behind it must be the bytes on
        // disk; converting the shown text back to UTF-8 would name another file.
        QCOMPARE(Form1->FileListBox1->FileName(), folder_->Path("data/" + name));

        QTest::mouseClick(Form1->btGo, Qt::LeftButton);
        QCOMPARE(ReadAll(folder_->Path("data/" + output)), Converted.toStdString());
        // The source must come through the run unchanged.
        QCOMPARE(ReadAll(folder_->Path("data/" + name)), Contents866.toStdString());
    }

    // Started inside a folder with a DOS name, and a double click into another.
    void foldersWithDosNamesAreShownAndOpened()
    {
        const std::string outer = DosReport;              // ОТЧЕТ
        const std::string inner = "\x80\x90\x95\x88\x82"; // АРХИВ
        folder_->Folder(outer + "/" + inner);
        folder_->File(outer + "/" + inner + "/" + DosReport + ".PRN", Contents866);
        folder_->File(outer + "/top.prn");
        StartIn(outer);

        QCOMPARE(Form1->DirectoryListBox1->Directory(), folder_->Path(outer));
        // The list holds the path down to the current folder, root first, and then the folders
        // inside it: root, ОТЧЕТ, АРХИВ.
        QCOMPARE(RowTexts(*Form1->DirectoryListBox1),
                 QStringList({Shown(folder_->Path()), u"ОТЧЕТ"_s, u"АРХИВ"_s}));
        // Only the current folder's own files are listed; the report one level deeper is not.
        QCOMPARE(RowTexts(*Form1->FileListBox1), QStringList{u"top.prn"_s});

        // The double click has to move both lists: the file list follows the folder list.
        DoubleClick(*Form1->DirectoryListBox1, u"АРХИВ"_s);

        QCOMPARE(Form1->DirectoryListBox1->Directory(), folder_->Path(outer + "/" + inner));
        QCOMPARE(Form1->FileListBox1->Directory(), folder_->Path(outer + "/" + inner));
        QCOMPARE(RowTexts(*Form1->FileListBox1), QStringList{u"ОТЧЕТ.PRN"_s});
        // A double click on a file converts it without the button.
        DoubleClick(*Form1->FileListBox1, u"ОТЧЕТ.PRN"_s);
        QCOMPARE(ReadAll(folder_->Path(outer + "/" + inner + "/" + DosReport + "_c.PRN")),
                 Converted.toStdString());
    }

    // Links to what cannot be converted or opened are in neither list; a link
    // to a folder is a folder and one to a file a file.
    void onlyLinksToFilesAndFoldersAreListed()
    {
        folder_->Folder("data/folder");
        folder_->File("data/file.prn");
        folder_->Fifo("data/pipe");
        MakeSocket(folder_->Path("data/socket"));
        // Each target gets two links, one ending in ".prn" that looks like a report and one
        // without an extension that could pass for a folder.
        for (const char *name : {"to-pipe", "to-socket", "to-device", "dangling"}) {
            const std::string link = std::string("data/") + name;
            // "data/to-" is 8 characters long, so substr(8) turns "data/to-pipe" into "pipe", a
            // target relative to the link's own folder. The device needs a full path, and "gone"
            // does not exist.
            const std::string target = link == "data/to-device" ? "/dev/zero"
                                     : link == "data/dangling"  ? "gone"
                                                                : link.substr(8);
            folder_->Link(link + ".prn", target);
            folder_->Link(link, target);
        }
        folder_->Link("data/to-file.prn", "file.prn");
        folder_->Link("data/to-folder", "folder");
        StartIn("data");
        ChooseFilter(1);

        QCOMPARE(RowTexts(*Form1->FileListBox1), QStringList({u"file.prn"_s, u"to-file.prn"_s}));
        // The first two rows are the path to the current folder; only "folder" and the link to it
        // follow as folders inside it.
        QCOMPARE(RowTexts(*Form1->DirectoryListBox1),
                 QStringList({Shown(folder_->Path()), u"data"_s, u"folder"_s, u"to-folder"_s}));
    }

    // Right and middle double clicks neither convert nor open a folder.
    void onlyTheLeftButtonActsOnADoubleClick()
    {
        folder_->Folder("data/inner");
        folder_->File("data/a.prn", Contents866);
        StartIn("data");
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            DoubleClick(*Form1->FileListBox1, u"a.prn"_s, button);
            DoubleClick(*Form1->DirectoryListBox1, u"inner"_s, button);
        }
        // Checked before any left click, as the output could later come from that.
        QCOMPARE(ReadAll(folder_->Path("data/a_c.prn")), std::string("(missing)"));
        QCOMPARE(Form1->DirectoryListBox1->Directory(), folder_->Path("data"));

        // The same rows do react to the left button, which shows that the clicks above hit their
        // mark. The file comes first, because opening "inner" takes a.prn out of the list.
        DoubleClick(*Form1->FileListBox1, u"a.prn"_s);
        QCOMPARE(ReadAll(folder_->Path("data/a_c.prn")), Converted.toStdString());
        DoubleClick(*Form1->DirectoryListBox1, u"inner"_s);
        QCOMPARE(Form1->DirectoryListBox1->Directory(), folder_->Path("data/inner"));
    }
};

KIRILON_QT_TEST_MAIN(TestRawNames)
#include "test_raw_names.moc"
