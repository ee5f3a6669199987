#pragma once

// Helpers shared by the tests of the browsing controls: a temporary folder
// tree with fixture entries, and a failure handler that records what reaches
// the error box.

#include "event_dispatch.h"
#include "in_out_error.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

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
// put back when the tree goes, since the controls under test move it.
class TestFolder {
public:
    TestFolder() : start_(QDir::currentPath())
    {
        QVERIFY(dir_.isValid());
        root_ = QFile::encodeName(QDir(dir_.path()).canonicalPath()).toStdString();
    }
    ~TestFolder()
    {
        QDir::setCurrent(start_);
        // Entries with raw names are beyond QDir: the tree goes by its bytes.
        std::filesystem::remove_all(root_);
    }

    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;

    // The full path of an entry; "" is the tree's own folder.
    std::string Path(const std::string &relative = {}) const
    {
        return relative.empty() ? root_ : root_ + '/' + relative;
    }

    void File(const std::string &relative, const QByteArray &bytes = "x") const
    {
        std::ofstream file(Path(relative), std::ios::binary);
        file.write(bytes.constData(), bytes.size());
        QVERIFY(file.good());
    }
    void Folder(const std::string &relative) const
    {
        std::error_code error;
        std::filesystem::create_directories(Path(relative), error);
        QVERIFY2(!error, error.message().c_str());
    }
    void Fifo(const std::string &relative) const
    {
        QCOMPARE(::mkfifo(Path(relative).c_str(), 0644), 0);
    }
    void Link(const std::string &relative, const std::string &target) const
    {
        QCOMPARE(::symlink(target.c_str(), Path(relative).c_str()), 0);
    }
    void RemoveFolder(const std::string &relative) const
    {
        std::error_code error;
        QVERIFY(std::filesystem::remove_all(Path(relative), error) > 0);
    }

    // Makes an entry of the tree the process's current directory.
    void Enter(const std::string &relative = {}) const
    {
        QCOMPARE(::chdir(Path(relative).c_str()), 0);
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
