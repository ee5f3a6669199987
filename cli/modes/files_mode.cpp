#include "cli/modes/files_mode.h"

#include "cli/modes/file_jobs.h"
#include "cli/report/bytes_counter.h"
#include "cli/report/progress_totals.h"
#include "io/in_out_error.h"
#include "run/convert_file.h"

#include <optional>

namespace kirilon::cli {

namespace {

// Where the copy of `job` went, as its line shows it: none for NAME_c.EXT.
std::string OutputShown(const FileJob &job, const ConvertOptions &options)
{
    if (options.inPlace)
        return job.path;
    if (job.outputFolder)
        return FileAt(*job.outputFolder, job.name.empty() ? FileAt(job.path).Name() : job.name).Path();
    return {};
}

// Each file is judged before its output is opened, from the first bytes its
// run reads: one that is clearly in another code page is left as it is, with
// nothing at its output's name touched. Each copy is written whole into a
// hidden file beside its output and takes the output's name only when
// complete: an interrupted or failed run never leaves a truncated copy under
// the name of a finished one.
JobOutcome ConvertJob(const FileJob &job, const ConvertOptions &options, ProgressCounts &counts,
                      HandleShortage &shortage, ConversionBuffers &buffers)
{
    switch (job.kind) {
    case FileJob::Kind::Skip: return {JobOutcome::Kind::Skipped, {}};
    case FileJob::Kind::Failed: return {JobOutcome::Kind::Failed, job.failure};
    case FileJob::Kind::Link: return {JobOutcome::Kind::LinkNotFollowed, {}};
    case FileJob::Kind::Convert: break;
    }
    BytesCounter counter(counts.bytesDone);
    try {
        const RunOptions run {.judgeSource = !options.force,
                              .outputName = job.outputSeenFree ? OutputNameSeen::Free : OutputNameSeen::Unknown,
                              .folder = job.folder.get(),
                              .followLink = job.followLink,
                              .keepTimes = options.preserve,
                              .sourceFromVerdict = options.sourceFromVerdict,
                              .outputFolder = job.outputFolder.get(),
                              .inPlace = options.inPlace,
                              .keptSuffix = options.keptSuffix};
        const std::string &source = job.folder ? job.name : job.path;
        std::optional<CodePageVerdict> refusal;
        shortage.Run([&] {
            refusal = ConvertFile(source, options.conversion, counter, OutputMode::Whole, buffers, run);
        });
        if (refusal) {
            CountRestOf(job.path, counter);
            return {JobOutcome::Kind::NotIn866, {}, *refusal};
        }
        return {JobOutcome::Kind::Converted, {}, {}, OutputShown(job, options)};
    } catch (const EInOutError &failure) {
        CountRestOf(job.path, counter);
        return {JobOutcome::Kind::Failed, CommandFailureText(failure)};
    }
}

} // namespace

int ConvertFiles(const ConvertOptions &options)
{
    return RunFileJobs(options, [&options](const FileJob &job, ProgressCounts &counts, HandleShortage &shortage,
                                           ConversionBuffers &buffers) {
        return ConvertJob(job, options, counts, shortage, buffers);
    });
}

} // namespace kirilon::cli
