#pragma once

class QAccessibleInterface;
class QObject;

namespace kirilon {

// How screen readers see a window of the toolkit: a window with a sizeable
// frame is a frame (the main window), one with a dialog frame is a dialog;
// either is named by its caption. Other objects get nullptr.
QAccessibleInterface *MakeAccessibleForm(QObject *object);

// How screen readers see the error box: a dialog named by its caption, the
// message its description, as the system's own message boxes are.
QAccessibleInterface *MakeAccessibleErrorBox(QObject *object);

} // namespace kirilon
