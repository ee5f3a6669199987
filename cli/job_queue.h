#pragma once

#include "conversion/code_page_verdict.h"

#include <cstddef>
#include <functional>
#include <string>

namespace kirilon::cli {

// How one job ended.
struct JobOutcome {
    enum class Kind {
        Converted,
        Failed,
        Skipped,
        NotIn866,   // judged to be in another code page, so not converted
        Checked,    // judged only (--check)
    };
    Kind kind = Kind::Converted;
    std::string failure;   // the failure's text, for Failed
    CodePageVerdict verdict = CodePageVerdict::Cp866;   // for NotIn866 and Checked
};

// Runs work(0) ... work(count - 1) on up to `threads` threads (as many as
// can start; the calling thread alone when none can), each index
// once, taken in order, and passes each outcome to inOrder on the calling
// thread in index order: an outcome waits until every one before it has been
// passed on, whatever order the jobs finish in. A job that throws has Failed
// with the exception's text.
void RunJobs(std::size_t count, unsigned threads, const std::function<JobOutcome(std::size_t)> &work,
             const std::function<void(std::size_t, const JobOutcome &)> &inOrder);

} // namespace kirilon::cli
