#pragma once

#include "codepages/code_page.h"
#include "conversion/conversion_options.h"
#include "verdict/code_page_verdict.h"

#include <optional>

namespace kirilon {

// The code page a file with this verdict is read as when each file is read
// as its own: the one the verdict names (866 for one with no Cyrillic to go
// by), none for one that no code page here reads (binary, UTF-16 or UTF-32,
// or text that is not Cyrillic).
std::optional<CodePage> PageOfVerdict(CodePageVerdict verdict) noexcept;

// Whether a judged source is left alone: one plainly in another code page
// than the one it is read as; when each file is read as its own, one in no
// code page here, or in the target already.
bool LeavesAlone(const ConversionOptions &conversion, bool sourceFromVerdict, CodePageVerdict verdict) noexcept;

// The options with the source read as its own code page, as its verdict names
// it (866 where it names none).
ConversionOptions WithSourceOf(ConversionOptions conversion, CodePageVerdict verdict) noexcept;

} // namespace kirilon
