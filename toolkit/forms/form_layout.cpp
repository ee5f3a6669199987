#include "form_layout.h"

#include <algorithm>
#include <utility>

namespace kirilon {

std::vector<QWidget *> InTabOrder(const std::vector<QWidget *> &controls,
                                  const std::vector<std::optional<int>> &declaredPlaces)
{
    // Controls without a place of their own keep their declaration order;
    // then each control with one is put at that place, lowest place first.
    std::vector<QWidget *> order;
    std::vector<std::pair<int, QWidget *>> placed;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (declaredPlaces[i])
            placed.emplace_back(*declaredPlaces[i], controls[i]);
        else
            order.push_back(controls[i]);
    }
    std::ranges::stable_sort(placed, {}, &std::pair<int, QWidget *>::first);
    for (const auto &[place, control] : placed) {
        const auto at = std::clamp<std::ptrdiff_t>(place, 0, std::ssize(order));
        order.insert(order.begin() + at, control);
    }
    return order;
}

} // namespace kirilon
