/*
 * Translates the failure before finishing it, so that the full stop follows the translated text.
 */
#include "cli/report/failure_line.h"

#include "cli/translation/outside_texts.h"
#include "text/full_stop.h"

namespace kirilon::cli {

std::string FailureLine(const std::string &name, const std::string &failure)
{
    return name + ": " + WithFullStop(TranslatedOutsideText(failure));
}

} // namespace kirilon::cli
