#pragma once

namespace kirilon {

// What the output's line ends become: as the source stores them, LF alone
// (each CR LF written as LF), or CR LF (each LF that no CR comes before
// written as CR LF). A CR that no LF follows is kept either way: it is no
// line end on any system the output goes to.
enum class LineEnds { AsStored, Lf, Crlf };

} // namespace kirilon
