#include "cli/translation/translation.h"

namespace kirilon::cli {

// Windows has no gettext of its own, and none is shipped yet: the command
// speaks English there.
void StartTranslation() {}

const char *Translated(const char *english)
{
    return english;
}

} // namespace kirilon::cli
