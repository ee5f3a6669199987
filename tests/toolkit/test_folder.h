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
#include <string>
#include <vector>

namespace kirilon::test {

// A temporary folder tree. The process's current directory is put back when
// the tree goes, since the controls under test move it.
class TestFolder {
public:
    TestFolder() : start_(QDir::currentPath())
    {
        QVERIFY(dir_.isValid());
        root_ = QDir(dir_.path()).canonicalPath();
    }
    ~TestFolder() { QDir::setCurrent(start_); }

    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;

    // The full path of an entry; "" is the tree's own folder.
    QString Path(const QString &relative = {}) const
    {
        return relative.isEmpty() ? root_ : root_ + u'/' + relative;
    }

    void File(const QString &relative, const QByteArray &bytes = "x") const
    {
        QFile file(Path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    void Folder(const QString &relative) const { QVERIFY(QDir().mkpath(Path(relative))); }
    void Fifo(const QString &relative) const
    {
        QCOMPARE(::mkfifo(QFile::encodeName(Path(relative)).constData(), 0644), 0);
    }
    void Link(const QString &relative, const QString &target) const
    {
        QVERIFY(QFile::link(target, Path(relative)));
    }
    void RemoveFolder(const QString &relative) const { QVERIFY(QDir(Path(relative)).removeRecursively()); }

    // Makes an entry of the tree the process's current directory.
    void Enter(const QString &relative = {}) const { QVERIFY(QDir::setCurrent(Path(relative))); }

private:
    QString start_;
    QTemporaryDir dir_;
    QString root_;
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

// The texts of a list's rows, top down.
inline QStringList RowTexts(const QListWidget &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

} // namespace kirilon::test
