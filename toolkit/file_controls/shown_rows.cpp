/*
 * Turns raw entry names into sorted rows, then splits them into the texts to show and the bytes to
 * build paths from. Both lists follow row order, so a row number is valid in either.
 */
#include "shown_rows.h"

#include "text/shown_name.h"

#include <algorithm>
#include <numeric>

namespace kirilon {

// Members are initialized in the order they are declared, each from the one before; reordering the
// fields in the struct would read a member not yet built.
ShownRow::ShownRow(std::string rawName)
    : raw(std::move(rawName)),
      shownUtf8(ShownName(raw)),
      text(QString::fromStdString(shownUtf8))
{
}

void SortAlphabetically(std::vector<ShownRow> &rows)
{
    // Each key is folded once, not at every comparison: a folder may hold
    // 100,000 entries.
    std::vector<QString> keys;
    keys.reserve(rows.size());
    for (const ShownRow &row : rows)
        keys.push_back(row.text.toLower());
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Equal keys fall back to the exact text, then to the raw bytes, because std::sort may swap
    // equal elements: "A.prn" comes before "a.prn" on every read.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (const int byKey = QString::compare(keys[a], keys[b]); byKey != 0)
            return byKey < 0;
        if (const int byText = QString::compare(rows[a].text, rows[b].text); byText != 0)
            return byText < 0;
        return rows[a].raw < rows[b].raw;
    });
    std::vector<ShownRow> sorted;
    sorted.reserve(rows.size());
    // Rows move only after sorting, since the comparison reads them by their original index.
    for (const std::size_t index : order)
        sorted.push_back(std::move(rows[index]));
    rows = std::move(sorted);
}

QStringList ShownTexts(const std::vector<ShownRow> &rows)
{
    QStringList texts;
    texts.reserve(qsizetype(rows.size()));
    for (const ShownRow &row : rows)
        texts.push_back(row.text);
    return texts;
}

std::vector<std::string> RawNames(std::vector<ShownRow> &&rows)
{
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (ShownRow &row : rows)
        names.push_back(std::move(row.raw));
    return names;
}

} // namespace kirilon
