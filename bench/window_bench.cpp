// Converts a generated report through the real main window (offscreen, the bar
// live, the space option on: the file selected in the list and Convert
// clicked, timed until the click has returned and the bar is empty again) and
// with the core's ConvertFile and a counting receiver, beside dd and a plain
// block copy of the same file, in alternating rounds of one run, so that the
// ratios hold on a busy machine. Each run is timed twice: by the clock around
// it, and by the file system's own stamps from the output's creation to its
// last write, which leave out everything but the writing (dd's start as a
// process, the window's click and repaint after the run).
// Usage: kirilon_bench_window [folder] [MiB] [rounds]

#include "bench_folder.h"
#include "bench_receivers.h"
#include "file_stamps.h"
#include "main_form.h"
#include "plain_copy.h"
#include "report_generator.h"
#include "rounds.h"
#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/progress_bar.h"
#include "run/convert_file.h"
#include "file_controls/file_list_box.h"
#include "file_controls/filter_combo_box.h"
#include "forms/application.h"
#include "forms/event_dispatch.h"
#include "text/output_name.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidgetItem>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kirilon::ConvertProgress;
using kirilon::Form1;

std::int64_t FileSize(const std::string &path)
{
    return QFile(QFile::decodeName(path.c_str())).size();
}

// What a person does: the report chosen in the file list, then Convert.
void ConvertThroughTheWindow(const QString &fileName)
{
    const auto rows = Form1->FileListBox1->findItems(fileName, Qt::MatchExactly);
    if (rows.isEmpty())
        throw std::runtime_error("the report is not in the window's file list");
    Form1->FileListBox1->setCurrentItem(rows.first());
    Form1->btGo->click();
}

extern "C" char **environ;

void RunDd(const std::string &source, const std::string &output)
{
    const std::string in = "if=" + source;
    const std::string out = "of=" + output;
    const char *const argv[] = {"/bin/dd", in.c_str(), out.c_str(), "bs=512K", "status=none", nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0)
        throw std::runtime_error("cannot start dd");
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("dd failed");
}

// The median's distance from the fastest and from the slowest round, each as
// a share of the median: how far the rounds stray.
void PrintSpread(const std::vector<Contestant> &contestants)
{
    std::printf("  %-40s %s\n", "", "  spread: fastest .. slowest, as ratios to the median");
    for (const Contestant &contestant : contestants) {
        const double median = Median(contestant.seconds);
        const double slowest = *std::max_element(contestant.seconds.begin(), contestant.seconds.end());
        std::printf("  %-40s   %5.2f .. %5.2f\n", contestant.name, Fastest(contestant.seconds) / median,
                    slowest / median);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApplication(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const std::string folder = kirilon::bench::BenchFolder(argc, argv);
    const std::int64_t mebibytes = arguments.size() > 2 ? arguments[2].toLongLong() : 256;
    const std::int64_t bytes = mebibytes << 20;
    const QString fileName = QStringLiteral("kirilon_bench_window.prn");
    const std::string source = folder + '/' + fileName.toStdString();
    const std::string output = kirilon::MakeOutputName(source);
    const int rounds = arguments.size() > 3 ? arguments[3].toInt() : 7;

    int status = 0;
    try {
        kirilon::bench::WriteReport(source, bytes);
        if (!QDir::setCurrent(QString::fromStdString(folder)))
            throw std::runtime_error("cannot enter " + folder);

        kirilon::Application.Initialize(argc, argv);
        kirilon::Application.SetTitle(QStringLiteral("Конвертация ASCII в ANSI"));
        kirilon::Application.CreateForm(Form1);
        // A failure would show the error box and wait for a person: keep it instead.
        std::exception_ptr windowFailure;
        kirilon::SetFailureHandler([&](std::exception_ptr failure) { windowFailure = failure; });
        Form1->show();
        QCoreApplication::processEvents();
        if (!Form1->CheckBox1->Checked())
            throw std::runtime_error("the space option is off");

        CountingReceiver counting;
        std::vector<Contestant> contestants = {
            {"dd bs=512K (process)", [&] { RunDd(source, output); }, {}},
            {"block copy (the run's buffer size)",
             [&] { kirilon::bench::CopyFile(source, output, kirilon::ConversionBlockSize); }, {}},
            {"block copy, 256 KiB buffer", [&] { kirilon::bench::CopyFile(source, output, 256 * 1024); }, {}},
            {"core ConvertFile, counting receiver", [&] { kirilon::ConvertFile(source, true, counting); }, {}},
            {"main window, select and click Convert",
             [&] {
                 ConvertThroughTheWindow(fileName);
                 if (windowFailure)
                     std::rethrow_exception(windowFailure);
                 if (Form1->ProgressBar1->Position() != 0)
                     throw std::runtime_error("the bar was not emptied after the run");
             },
             {}},
        };
        // Emptying a large existing output costs more than the run itself, and
        // each run starts on a quiet disk: the write-back of the one before
        // would otherwise slow down whichever comes next.
        std::map<std::string, std::vector<double>> stamped;
        RunInterleaved(
            contestants, rounds,
            [&] {
                ::unlink(output.c_str());
                ::sync();
            },
            [&](const Contestant &contestant) {
                if (FileSize(output) <= 0 && bytes > 0)
                    throw std::runtime_error(std::string(contestant.name) + " wrote no output");
                stamped[contestant.name].push_back(kirilon::bench::SecondsFromCreationToLastWrite(output));
            });
        if (counting.Position() != counting.Total() || counting.Total() != FileSize(source))
            throw std::runtime_error("the counting receiver missed bytes");
        if (Form1->ProgressBar1->Max() != counting.Total() || Form1->ProgressBar1->Position() != 0)
            throw std::runtime_error("the window's bar did not follow the run");

        std::printf("%lld MiB report in %s, space option on, %d alternating rounds\n",
                    static_cast<long long>(mebibytes), folder.c_str(), rounds);
        std::printf(" timed by the clock around each run:\n");
        PrintTable(contestants, static_cast<double>(bytes), "dd");
        PrintSpread(contestants);
        std::vector<Contestant> byStamps = contestants;
        for (Contestant &contestant : byStamps)
            contestant.seconds = stamped[contestant.name];
        std::printf(" timed by the output's stamps, from its creation to its last write:\n");
        PrintTable(byStamps, static_cast<double>(bytes), "dd");
        PrintSpread(byStamps);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "kirilon_bench_window: %s\n", failure.what());
        status = 1;
    }
    ::unlink(output.c_str());
    ::unlink(source.c_str());
    kirilon::Application.Terminate();
    kirilon::Application.Run(); // destroys the window
    return status;
}
