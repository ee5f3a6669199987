#pragma once

class QAccessibleInterface;
class QObject;

namespace kirilon {

// How screen readers see a TProgressBar: a progress bar with its range and
// position, read out as the filled share ("40%"). Other objects get nullptr.
QAccessibleInterface *MakeAccessibleProgressBar(QObject *object);

} // namespace kirilon
