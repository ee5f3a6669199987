#pragma once

class QAccessibleInterface;
class QObject;

namespace kirilon {

// Makes the interface a screen reader sees for `object`, or returns nullptr
// when the object is not of the maker's kind of control.
using AccessibleInterfaceMaker = QAccessibleInterface *(*)(QObject *object);

// Lets screen readers see a toolkit control for what it is. Each kind of
// control registers its maker when one is created; registering the same
// maker again does nothing. Our controls declare no meta-object of their own,
// so Qt asks for them by the class name "QWidget": each maker tells by the
// object itself.
void RegisterAccessibleInterface(AccessibleInterfaceMaker maker);

} // namespace kirilon
