/*
 * Checks, with rows of path text, how names and folders compare, where a path's root lies and what
 * the folder above is. Qt Test calls the slot ending in _data first, then runs the slot of the
 * same name once for each row. The tests create none of the folders they name, so the expected
 * answers come from the spelling of the paths.
 */
#include "test_folder.h"
#include "file_controls/current_folder.h"
#include "file_controls/folder_path.h"

#include <QTest>

#include <string>

using namespace kirilon;

// Paths as the platform spells and compares them, each platform with its own
// rows: "/" and letter case on Linux; drives, shares, "\" and no letter case
// on Windows.
class FolderPathTest : public QObject {
    Q_OBJECT

private slots:
    void namesCompareByThePlatformsLetterCase_data()
    {
        // QFETCH finds a column by name and type, so both must match what the test slot asks for.
        QTest::addColumn<std::string>("a");
        QTest::addColumn<std::string>("b");
        QTest::addColumn<bool>("same");
        QTest::addRow("same bytes") << std::string("REPORT.PRN") << std::string("REPORT.PRN") << true;
#ifdef Q_OS_WIN
        QTest::addRow("Latin letter case") << std::string("Report.prn") << std::string("REPORT.PRN") << true;
        // Folding ASCII letters alone would fail here: ё is D1 91 and Ё is D0 81, so even the lead
        // byte changes.
        QTest::addRow("Cyrillic letter case")
            << std::string("\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82") // отчёт
            << std::string("\xD0\x9E\xD0\xA2\xD0\xA7\xD0\x81\xD0\xA2") // ОТЧЁТ
            << true;
#else
        QTest::addRow("letter case") << std::string("Report.prn") << std::string("REPORT.PRN") << false;
#endif
        QTest::addRow("other names") << std::string("a.prn") << std::string("b.prn") << false;
    }
    void namesCompareByThePlatformsLetterCase()
    {
        QFETCH(std::string, a);
        QFETCH(std::string, b);
        QFETCH(bool, same);
        QCOMPARE(SameFileName(a, b), same);
    }

    void foldersAreTheSameAsFileNames_data()
    {
        QTest::addColumn<std::string>("a");
        QTest::addColumn<std::string>("b");
        QTest::addColumn<bool>("same");
#ifdef Q_OS_WIN
        QTest::addRow("letter case") << std::string("C:\\Data") << std::string("c:\\DATA") << true;
        QTest::addRow("trailing separator") << std::string("C:\\Data\\") << std::string("C:\\Data") << true;
        // Qt's platform macro picks the rows at build time; here "/" and "\" must count as one
        // separator.
        QTest::addRow("either separator") << std::string("C:/Data/x") << std::string("C:\\Data\\x") << true;
        QTest::addRow("another folder") << std::string("C:\\Data") << std::string("D:\\Data") << false;
#else
        QTest::addRow("letter case") << std::string("/data") << std::string("/DATA") << false;
        QTest::addRow("trailing separator") << std::string("/data/") << std::string("/data") << true;
        // A final "." names the folder itself, so it must drop out before the comparison.
        QTest::addRow("through a dot") << std::string("/data/.") << std::string("/data") << true;
#endif
    }
    void foldersAreTheSameAsFileNames()
    {
        QFETCH(std::string, a);
        QFETCH(std::string, b);
        QFETCH(bool, same);
        QCOMPARE(SameFolderName(a, b), same);
    }

    void theRootIsAtTheTopOfAPath_data()
    {
        QTest::addColumn<std::string>("path");
        QTest::addColumn<std::string>("root");
#ifdef Q_OS_WIN
        QTest::addRow("a drive") << std::string("C:\\Reports\\1999") << std::string("C:\\");
        QTest::addRow("the drive itself") << std::string("D:\\") << std::string("D:\\");
        QTest::addRow("a share") << std::string("\\\\server\\share\\Reports") << std::string("\\\\server\\share\\");
        // The root comes back with a separator the path lacks, so it is longer than the path it
        // was taken from.
        QTest::addRow("the share itself") << std::string("\\\\server\\share") << std::string("\\\\server\\share\\");
#else
        QTest::addRow("a folder") << std::string("/home/user") << std::string("/");
        QTest::addRow("the root itself") << std::string("/") << std::string("/");
#endif
    }
    void theRootIsAtTheTopOfAPath()
    {
        QFETCH(std::string, path);
        QFETCH(std::string, root);
        QCOMPARE(RootOf(path), root);
        // This also runs on the rows where the path is the root itself, so a folder must count as
        // holding itself. For a bare share the root is one character longer than the path, and a
        // plain prefix comparison would say no.
        QVERIFY(FolderHolds(root, path));
    }

    void theFolderAboveStopsAtTheRoot_data()
    {
        QTest::addColumn<std::string>("folder");
        QTest::addColumn<std::string>("parent");
#ifdef Q_OS_WIN
        QTest::addRow("deep") << std::string("C:\\a\\b\\c") << std::string("C:\\a\\b");
        // The last separator must be ignored first; cutting at it would give C:\a\b, the same
        // folder again.
        QTest::addRow("trailing separator") << std::string("C:\\a\\b\\") << std::string("C:\\a");
        QTest::addRow("below the drive") << std::string("C:\\a") << std::string("C:\\");
        // The root is its own parent, so code that climbs has to stop when the result equals its
        // input.
        QTest::addRow("the drive") << std::string("C:\\") << std::string("C:\\");
        QTest::addRow("below a share") << std::string("\\\\server\\share\\a") << std::string("\\\\server\\share\\");
#else
        QTest::addRow("deep") << std::string("/a/b/c") << std::string("/a/b");
        QTest::addRow("below the root") << std::string("/a") << std::string("/");
        QTest::addRow("the root") << std::string("/") << std::string("/");
#endif
    }
    void theFolderAboveStopsAtTheRoot()
    {
        QFETCH(std::string, folder);
        QFETCH(std::string, parent);
        QCOMPARE(ParentFolder(folder), parent);
    }
};

QTEST_MAIN(FolderPathTest)
#include "folder_path_test.moc"
