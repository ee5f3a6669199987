#pragma once

// Helpers shared by the tests of the browsing controls: a temporary folder
// tree with fixture entries, and a failure handler that records what reaches
// the error box.

#include "forms/event_dispatch.h"
#include "io/in_out_error.h"
#include "io/platform_path.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Paths are byte strings: a failed comparison prints them with every byte
// outside printable ASCII as \xNN.
template <>
inline char *QTest::toString<std::string>(const std::string &path)
{
    QByteArray shown = "\"";
    for (const char byte : path) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x20 && value < 0x7F && value != '\\')
            shown += byte;
        else
            shown += "\\x" + QByteArray::number(value, 16).rightJustified(2, '0').toUpper();
    }
    return qstrdup(shown + '"');
}

namespace kirilon::test {

// A temporary folder tree. Entries are named by their bytes, so that names
// which are not valid UTF-8 can be made. The process's current directory is
// put back when the tree goes, since the controls under test move it. Paths
// are written with "/" in the tests; on Windows they are UTF-8 and "\"
// separates folders, as the platform layer gives them.
class TestFolder {
public:
    TestFolder() : start_(QDir::currentPath())
    {
        QVERIFY(dir_.isValid());
        const QString root = QDir(dir_.path()).canonicalPath();
#ifdef Q_OS_WIN
        root_ = QDir::toNativeSeparators(root).toStdString();
#else
        root_ = QFile::encodeName(root).toStdString();
#endif
    }
    ~TestFolder()
    {
        QDir::setCurrent(start_);
        // Entries with raw names are beyond QDir: the tree goes by its bytes.
        std::error_code error;
        std::filesystem::remove_all(FileSystemPath(root_), error);
    }

    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;

    // The full path of an entry; "" is the tree's own folder.
    std::string Path(const std::string &relative = {}) const
    {
        if (relative.empty())
            return root_;
        std::string path = root_ + '/' + relative;
#ifdef Q_OS_WIN
        std::replace(path.begin(), path.end(), '/', '\\');
#endif
        return path;
    }

    void File(const std::string &relative, const QByteArray &bytes = "x") const
    {
        std::ofstream file(FileSystemPath(Path(relative)), std::ios::binary);
        file.write(bytes.constData(), bytes.size());
        QVERIFY(file.good());
    }
    void Folder(const std::string &relative) const
    {
        std::error_code error;
        std::filesystem::create_directories(FileSystemPath(Path(relative)), error);
        QVERIFY2(!error, error.message().c_str());
    }
#ifdef Q_OS_WIN
    // Windows has no FIFOs, and wine makes no symbolic links: a link to a
    // file is a hard link there, which the lists show just the same; links
    // to folders and dangling links are not made (the lists leave them out).
    void Fifo(const std::string &) const {}
    void Link(const std::string &relative, const std::string &target) const
    {
        const std::filesystem::path to = FileSystemPath(target);
        if (std::filesystem::is_regular_file(to))
            std::filesystem::create_hard_link(to, FileSystemPath(Path(relative)));
    }
    static constexpr bool FolderLinks = false;
#else
    void Fifo(const std::string &relative) const
    {
        QCOMPARE(::mkfifo(Path(relative).c_str(), 0644), 0);
    }
    void Link(const std::string &relative, const std::string &target) const
    {
        QCOMPARE(::symlink(target.c_str(), Path(relative).c_str()), 0);
    }
    static constexpr bool FolderLinks = true;
#endif
    // Hides an entry whose name starts with a dot: on Linux the name does
    // it, on Windows only the hidden attribute does.
    void Hide(const std::string &relative) const
    {
#ifdef Q_OS_WIN
        const std::filesystem::path path = FileSystemPath(Path(relative));
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        QVERIFY(attributes != INVALID_FILE_ATTRIBUTES);
        QVERIFY(::SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN));
#else
        QVERIFY(relative.find("/.") != std::string::npos || relative.starts_with('.'));
#endif
    }
    void RemoveFolder(const std::string &relative) const
    {
        std::error_code error;
        QVERIFY(std::filesystem::remove_all(FileSystemPath(Path(relative)), error) > 0);
    }

    // Makes an entry of the tree the process's current directory.
    void Enter(const std::string &relative = {}) const
    {
        std::error_code error;
        std::filesystem::current_path(FileSystemPath(Path(relative)), error);
        QVERIFY2(!error, error.message().c_str());
    }

private:
    QString start_;
    QTemporaryDir dir_;
    std::string root_;
};

// Records the code of every EInOutError that reaches the error box, and -1
// for any other failure.
class FailureRecorder {
public:
    FailureRecorder()
    {
        SetFailureHandler([this](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const EInOutError &error) {
                codes_.push_back(error.Code());
            } catch (...) {
                codes_.push_back(-1);
            }
        });
    }
    ~FailureRecorder() { SetFailureHandler(nullptr); }

    FailureRecorder(const FailureRecorder &) = delete;
    FailureRecorder &operator=(const FailureRecorder &) = delete;

    const std::vector<int> &Codes() const { return codes_; }

private:
    std::vector<int> codes_;
};

// A path or name that is valid UTF-8 as a row shows it.
inline QString Shown(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// The texts of a list's rows, top down.
inline QStringList RowTexts(const QListWidget &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

} // namespace kirilon::test
