#pragma once

#include "in_out_error.h"

namespace kirilon {

// Maps a Windows system error code of a file operation onto the code an
// EInOutError carries. Windows' own numbers are the codes: 2 (file not
// found), 3 (path not found), 4 (no handle left) and 5 (access denied) pass
// as they are. A bad name, a bad path, a name that is no folder and a name
// too long (123, 161, 267, 206) are "path not found" (3). Every other number is passed on as it is.
int InOutCodeFromWinError(unsigned long error);

// The same for a failed write, where a full disk or quota (39, 112, 1295) is
// "disk full" (101): the write took less than one byte.
int InOutCodeFromWriteWinError(unsigned long error);

// The EInOutError for a Windows error code (of a write with the second). A
// number passed on as it is gets the general text "I/O error N", also where
// it equals one of the run's own codes (100, 101).
EInOutError InOutErrorFromWinError(unsigned long error);
EInOutError InOutErrorFromWriteWinError(unsigned long error);

// The same for the calling thread's last error (GetLastError).
EInOutError InOutErrorFromLastError();
EInOutError InOutErrorFromLastWriteError();

} // namespace kirilon
