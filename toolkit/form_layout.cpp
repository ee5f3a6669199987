/*
 * Orders controls for tabbing by their declared places, with a control's own index standing in
 * where none is declared.
 */
#include "form_layout.h"

#include <algorithm>
#include <numeric>

namespace kirilon {

std::vector<QWidget *> InTabOrder(const std::vector<QWidget *> &controls,
                                  const std::vector<std::optional<int>> &declaredPlaces)
{
    std::vector<std::size_t> order(controls.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto placeOf = [&](std::size_t i) {
        // Needs an entry for each control: places {2, none, 0} give keys 2, 1, 0 and reverse the
        // three.
        return declaredPlaces[i].value_or(static_cast<int>(i));
    };
    // Stable, so controls with equal places keep their given order.
    std::ranges::stable_sort(order, {}, placeOf);

    std::vector<QWidget *> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order)
        sorted.push_back(controls[i]);
    return sorted;
}

} // namespace kirilon
