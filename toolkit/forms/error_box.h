#pragma once

class QString;

namespace kirilon {

// A failure's message as the error box shows it: a "." is added unless the
// text is empty or its last character code is at most that of "." itself, so
// "File not found" gets one and "Done." or "Stop!" stay as they are.
QString WithFullStop(const QString &message);

// The application's error box: the error icon, one OK button, modal for the
// whole application. Returns when the user has closed it; the window that was
// active before is active again.
void ShowErrorBox(const QString &caption, const QString &text);

} // namespace kirilon
