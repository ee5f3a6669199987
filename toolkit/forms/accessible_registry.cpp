/*
 * Keeps one list of makers behind a single factory installed with Qt, which asks them in order of
 * registration and returns the first interface made.
 */
#include "accessible_registry.h"

#include <QAccessible>

#include <algorithm>
#include <vector>

namespace kirilon {

namespace {

std::vector<AccessibleInterfaceMaker> &Makers()
{
    static std::vector<AccessibleInterfaceMaker> makers;
    return makers;
}

QAccessibleInterface *MakeAccessibleControl(const QString &, QObject *object)
{
    for (const AccessibleInterfaceMaker maker : Makers()) {
        if (QAccessibleInterface *accessible = maker(object))
            return accessible;
    }
    return nullptr;
}

} // namespace

void RegisterAccessibleInterface(AccessibleInterfaceMaker maker)
{
    auto &makers = Makers();
    if (std::ranges::find(makers, maker) != makers.end())
        return;
    // Only the first maker finds the list empty, so Qt gets the factory once however many follow.
    if (makers.empty())
        QAccessible::installFactory(MakeAccessibleControl);
    makers.push_back(maker);
}

} // namespace kirilon
