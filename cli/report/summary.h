#pragma once

#include "cli/report/verdict_lines.h"
#include "cli/walk/job_queue.h"

#include <cstdint>
#include <string>

namespace kirilon::cli {

// The counts of a run: the last line it prints, and its exit status.
class Summary {
public:
    explicit Summary(const ReadAs &readAs = {}) : readAs_(readAs) {}

    void Count(const JobOutcome &outcome);

    // "12 converted, 1 failed, 2 skipped", and ", 3 not in code page 866"
    // when any file was left for that (see LeftAloneCount), ", 1 symbolic
    // link not followed" when any was met.
    std::string Text() const;

    // "interrupted: 3 converted, 0 failed"
    std::string InterruptedText() const;

    // 0 when nothing failed, 1 when anything did.
    int Status() const;

private:
    std::int64_t converted_ = 0;
    std::int64_t failed_ = 0;
    std::int64_t skipped_ = 0;
    std::int64_t notIn866_ = 0;
    std::int64_t linksNotFollowed_ = 0;
    ReadAs readAs_;   // what the files left alone were not in
};

} // namespace kirilon::cli
