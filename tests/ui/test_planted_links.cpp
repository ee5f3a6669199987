// Outputs that someone else has planted as symbolic links beside a report:
// the window's run fails with "File access denied." before it writes a byte,
// and the link and whatever it points to stay as they were. Linux only: wine
// makes no symbolic links.
#include "main_form.h"
#include "message_box_texts.h"
#include "qt_test_main.h"
#include "test_folder.h"
#include "controls/button.h"
#include "file_controls/drive_combo_box.h"
#include "file_controls/file_list_box.h"
#include "forms/application.h"

#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

using namespace kirilon;
using namespace kirilon::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray Report = "\x8F\xE0\xA8\xA2\xA5\xE2"_ba;  // "Привет" in code page 866
const std::string Victim = "the victim's own text\n";

// Nobody's user and group, who owns the shared folder in the third case.
constexpr uid_t Nobody = 65534;

// A file that cannot be opened reads as "(missing)", so one comparison covers both text and
// absence; an empty file gives an empty string instead.
std::string ReadAll(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "(missing)";
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Null when no row or more than one has the text, so callers check the result before they use it.
QListWidgetItem *Row(const QListWidget &list, const QString &text)
{
    const auto found = list.findItems(text, Qt::MatchExactly);
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

class TestPlantedLinks : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<MessageBoxTexts> boxes_;

    // The folder is entered before the form is created, because the window starts in the current
    // folder. The row is picked by a real click and the run started by the button, as a user would
    // do it. The function returns void because QVERIFY leaves it with a plain return.
    void ConvertIn(const std::string &relative, const QString &name)
    {
        folder_->Enter(relative);
        Application.SetTitle(u"Конвертация ASCII в ANSI"_s);
        Application.CreateForm(Form1);
        Form1->DriveComboBox1->SetDrives({{folder_->Path(), u"FIXTURE"_s}});
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QListWidgetItem *row = Row(*Form1->FileListBox1, name);
        QVERIFY2(row, qPrintable(name));
        QTest::mouseClick(Form1->FileListBox1->viewport(), Qt::LeftButton, {},
                          Form1->FileListBox1->visualItemRect(row).center());
        QTest::mouseClick(Form1->btGo, Qt::LeftButton);
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<TestFolder>();
        boxes_ = std::make_unique<MessageBoxTexts>();
    }

    // Form1 is still null when a row was skipped before ConvertIn, hence the test. Otherwise Run,
    // called after Terminate, ends at once and destroys the window, which goes before the folder
    // it was showing.
    void cleanup()
    {
        boxes_.reset();
        if (Form1) {
            Application.Terminate();
            Application.Run();
        }
        folder_.reset();
    }

    // The target's text shows a write through the link in the first and third rows; in the
    // dangling row the sign would be a file that appears.
    void aLinkAtTheOutputNameIsNeverWrittenThrough_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("othersFolder");
        QTest::addRow("a link to a file elsewhere") << true << false;
        QTest::addRow("a dangling link into another folder") << false << false;
        QTest::addRow("a link in a folder another user owns") << true << true;
    }

    void aLinkAtTheOutputNameIsNeverWrittenThrough()
    {
        QFETCH(bool, targetExists);
        QFETCH(bool, othersFolder);
        folder_->Folder("shared");
        folder_->Folder("private");
        const std::string target = folder_->Path("private/authorized_keys");
        if (targetExists)
            folder_->File("private/authorized_keys", QByteArray::fromStdString(Victim));
        folder_->File("shared/REPORT.PRN", Report);
        // The run on REPORT.PRN writes to the same name with "_c" before the extension, so the
        // link sits exactly where the output would go.
        folder_->Link("shared/REPORT_c.PRN", target);
        if (othersFolder) {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder and a link to another user");
            QCOMPARE(::chown(folder_->Path("shared").c_str(), Nobody, Nobody), 0);
            // lchown changes the link itself; chown would follow it and change the owner of the
            // target.
            QCOMPARE(::lchown(folder_->Path("shared/REPORT_c.PRN").c_str(), Nobody, Nobody), 0);
        }

        ConvertIn("shared", u"REPORT.PRN"_s);

        QCOMPARE(boxes_->Take(), QStringList{u"File access denied."_s});
        // In the dangling row the target must still be missing, as opening the link for writing
        // could have created it.
        QCOMPARE(ReadAll(target), targetExists ? Victim : std::string("(missing)"));
        // is_symlink does not follow the link, so an output that had replaced it with a plain file
        // fails here; the next check catches a link that now points elsewhere.
        QVERIFY(std::filesystem::is_symlink(folder_->Path("shared/REPORT_c.PRN")));
        QCOMPARE(std::filesystem::read_symlink(folder_->Path("shared/REPORT_c.PRN")).string(), target);
        QCOMPARE(ReadAll(folder_->Path("shared/REPORT.PRN")), Report.toStdString());
        // The failed run has to leave the window ready for another try.
        QVERIFY(Form1->btGo->isEnabled());
    }

    // A link in the folder part of the path is the user's own: followed.
    void aLinkedFolderIsWrittenIn()
    {
        folder_->Folder("real");
        folder_->File("real/REPORT.PRN", Report);
        // The target is relative to the folder that holds the link, so "linked" leads to "real"
        // beside it.
        folder_->Link("linked", "real");

        ConvertIn("linked", u"REPORT.PRN"_s);

        QCOMPARE(boxes_->Take(), QStringList());
        // Read by the real path, which shows that the output went through the linked folder. Each
        // code page 866 byte has become one of code page 1251: 8F is now CF, E0 is F0.
        QCOMPARE(ReadAll(folder_->Path("real/REPORT_c.PRN")), std::string("\xCF\xF0\xE8\xE2\xE5\xF2"));
    }
};

KIRILON_QT_TEST_MAIN(TestPlantedLinks)
#include "test_planted_links.moc"
