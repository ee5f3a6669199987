#pragma once

class QString;

namespace kirilon {

// The process's current directory in the toolkit's own strings. Names cross
// to the file layer as the platform's local 8-bit file names; a failure to
// change raises EInOutError with the operating system's code.
void ChangeCurrentFolder(const QString &folder);
QString CurrentFolder();

// Whether two folder paths name the same folder as file names do on this
// platform: letter case counts, "a/b/" and "a/b" are the same.
bool SameFolderName(const QString &a, const QString &b);

} // namespace kirilon
