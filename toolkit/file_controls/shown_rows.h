#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace kirilon {

// A folder entry as a list box shows it: the name's own bytes, which paths
// are made of, and its text on the screen (ShownName: UTF-8 as it is, other
// bytes read as code page 866).
struct ShownRow {
    explicit ShownRow(std::string rawName);

    std::string raw;
    std::string shownUtf8;
    QString text;
};

// Alphabetical order of the shown texts, letter case ignored; names that
// differ only in case (or in bytes shown alike) keep a fixed order.
void SortAlphabetically(std::vector<ShownRow> &rows);

QStringList ShownTexts(const std::vector<ShownRow> &rows);
std::vector<std::string> RawNames(std::vector<ShownRow> &&rows);

} // namespace kirilon
