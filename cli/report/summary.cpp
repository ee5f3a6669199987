#include "cli/report/summary.h"

#include "cli/options/exit_status.h"

namespace kirilon::cli {

void Summary::Count(const JobOutcome &outcome)
{
    switch (outcome.kind) {
    case JobOutcome::Kind::Converted: ++converted_; break;
    case JobOutcome::Kind::Failed: ++failed_; break;
    case JobOutcome::Kind::Skipped: ++skipped_; break;
    case JobOutcome::Kind::NotIn866: ++notIn866_; break;
    case JobOutcome::Kind::Checked: break;
    }
}

std::string Summary::Text() const
{
    return std::to_string(converted_) + " converted, " + std::to_string(failed_) + " failed, " +
           std::to_string(skipped_) + " skipped" +
           (notIn866_ > 0 ? ", " + LeftAloneCount(notIn866_, readAs_) : std::string());
}

std::string Summary::InterruptedText() const
{
    return "interrupted: " + std::to_string(converted_) + " converted, " + std::to_string(failed_) + " failed";
}

int Summary::Status() const
{
    return failed_ == 0 ? ExitStatus::AllConverted : ExitStatus::SomeFailed;
}

} // namespace kirilon::cli
