/*
 * Tallies job outcomes one by one and words the totals for a finished or an interrupted run. The
 * exit status comes from the same tally, so it holds for the outcomes counted so far. The counters
 * have no lock of their own: callers on several threads must take turns.
 */
#include "cli/report/summary.h"

#include "cli/options/exit_status.h"
#include "cli/translation/translation.h"

namespace kirilon::cli {

void Summary::Count(const JobOutcome &outcome)
{
    switch (outcome.kind) {
    case JobOutcome::Kind::Converted: ++converted_; break;
    case JobOutcome::Kind::Failed: ++failed_; break;
    case JobOutcome::Kind::Skipped: ++skipped_; break;
    case JobOutcome::Kind::NotIn866: ++notIn866_; break;
    case JobOutcome::Kind::LinkNotFollowed: ++linksNotFollowed_; break;
    // Adds to no total, so checked files leave Status at 0.
    case JobOutcome::Kind::Checked: break;
    }
}

std::string Summary::Text() const
{
    std::string text = Filled(Translated("%s converted, %s failed, %s skipped"),
                              {std::to_string(converted_), std::to_string(failed_), std::to_string(skipped_)});
    if (notIn866_ > 0)
        text += ", " + LeftAloneCount(notIn866_, readAs_);
    if (linksNotFollowed_ == 1)
        text += Filled(Translated(", %s symbolic link not followed"), {std::to_string(linksNotFollowed_)});
    else if (linksNotFollowed_ > 1)
        text += Filled(Translated(", %s symbolic links not followed"), {std::to_string(linksNotFollowed_)});
    return text;
}

std::string Summary::InterruptedText() const
{
    return Filled(Translated("interrupted: %s converted, %s failed"),
                  {std::to_string(converted_), std::to_string(failed_)});
}

// Skipped files, files left alone and links not followed do not change the status.
int Summary::Status() const
{
    return failed_ == 0 ? ExitStatus::AllConverted : ExitStatus::SomeFailed;
}

} // namespace kirilon::cli
