// Opens big folders through the real main window (offscreen): a folder of N
// subfolders, a folder of N files (every other one a report, every tenth
// named in code page 866), and the filter switched there to "*.*" and back,
// each timed up to the window repainted with the new rows. Rounds alternate,
// each one step of each kind, so that a busy spell of the machine hits all
// alike. Usage: kirilon_bench_folders [folder] [N]

#include "bench_folder.h"
#include "main_form.h"
#include "rounds.h"
#include "file_controls/directory_list_box.h"
#include "file_controls/file_list_box.h"
#include "file_controls/filter_combo_box.h"
#include "forms/application.h"
#include "forms/event_dispatch.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using kirilon::Form1;
using Clock = std::chrono::steady_clock;

void MakeFolder(const std::string &path)
{
    if (::mkdir(path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot make " + path);
}

void MakeFile(const std::string &path)
{
    const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (handle < 0)
        throw std::runtime_error("cannot make " + path);
    ::close(handle);
}

std::string Numbered(const char *prefix, int number, const char *suffix)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%06d%s", prefix, number, suffix);
    return name;
}

// "ОТЧЕТ" in code page 866: not valid UTF-8, shown through the DOS page.
const char *const DosReport = "\x8E\x92\x97\x85\x92";

// Waits for the list's delayed layout and paints the window, as the next
// turn of the message loop would.
void Settle()
{
    QCoreApplication::processEvents();
    Form1->repaint();
}

double Timed(const std::function<void()> &step)
{
    const auto start = Clock::now();
    step();
    Settle();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void ChooseFilter(int index)
{
    Form1->FilterComboBox1->setCurrentIndex(index);
    emit Form1->FilterComboBox1->activated(index);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApplication(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const std::string parent = kirilon::bench::BenchFolder(argc, argv);
    const int count = arguments.size() > 2 ? arguments[2].toInt() : 100000;
    constexpr int rounds = 7;
    const std::string base = parent + "/kirilon_bench_folders";
    const std::string folders = base + "/folders";
    const std::string files = base + "/files";

    int status = 0;
    try {
        std::filesystem::remove_all(base);
        MakeFolder(base);
        MakeFolder(folders);
        MakeFolder(files);
        for (int i = 0; i < count; ++i) {
            MakeFolder(folders + '/' + Numbered("Folder ", i, ""));
            const char *prefix = i % 10 == 0 ? DosReport : "REPORT";
            MakeFile(files + '/' + Numbered(prefix, i, i % 2 == 0 ? ".PRN" : ".txt"));
        }
        if (::chdir(base.c_str()) != 0)
            throw std::runtime_error("cannot enter " + base);

        kirilon::Application.Initialize(argc, argv);
        kirilon::Application.SetTitle(QStringLiteral("Конвертация ASCII в ANSI"));
        kirilon::Application.CreateForm(Form1);
        std::exception_ptr windowFailure;
        kirilon::SetFailureHandler([&](std::exception_ptr failure) { windowFailure = failure; });
        Form1->show();
        Settle();

        std::vector<double> openFolders, openFiles, allFiles, reportsOnly;
        for (int round = 0; round < rounds; ++round) {
            Form1->DirectoryListBox1->SetDirectory(base);
            Settle();
            openFolders.push_back(Timed([&] { Form1->DirectoryListBox1->SetDirectory(folders); }));
            if (Form1->DirectoryListBox1->count() < count)
                throw std::runtime_error("the folder list misses subfolders");
            Form1->DirectoryListBox1->SetDirectory(base);
            Settle();
            openFiles.push_back(Timed([&] { Form1->DirectoryListBox1->SetDirectory(files); }));
            if (Form1->FileListBox1->count() != (count + 1) / 2)
                throw std::runtime_error("the file list misses reports");
            allFiles.push_back(Timed([] { ChooseFilter(1); }));
            if (Form1->FileListBox1->count() != count)
                throw std::runtime_error("the file list misses files");
            reportsOnly.push_back(Timed([] { ChooseFilter(0); }));
            if (windowFailure)
                std::rethrow_exception(windowFailure);
        }

        std::printf("%d entries a folder in %s, %d alternating rounds, seconds\n", count,
                    parent.c_str(), rounds);
        std::printf("%-52s %9s %9s\n", "", "fastest", "median");
        const auto line = [](const char *what, const std::vector<double> &seconds) {
            std::printf("%-52s %9.3f %9.3f\n", what, Fastest(seconds), Median(seconds));
        };
        line("open the folder of subfolders", openFolders);
        line("open the folder of files (\"*.prn\", half listed)", openFiles);
        line("filter \"*.*\" there (all listed)", allFiles);
        line("filter \"*.prn\" again", reportsOnly);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "kirilon_bench_folders: %s\n", failure.what());
        status = 1;
    }
    if (::chdir(parent.c_str()) == 0)
        std::filesystem::remove_all(base);
    kirilon::Application.Terminate();
    kirilon::Application.Run();
    return status;
}
