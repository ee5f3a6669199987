#pragma once

namespace kirilon {

// The character that separates folders in a path on this platform.
char PathSeparator() noexcept;

} // namespace kirilon
