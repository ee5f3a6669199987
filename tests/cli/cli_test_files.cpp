#include "cli_test_files.h"

#include <filesystem>

namespace kirilon::test {

namespace {

// The control bytes no text holds: a file with them is judged binary and
// left alone, so a report has none.
bool HoldsNoText(std::uint8_t byte)
{
    const bool textControl = byte == '\b' || (byte >= '\t' && byte <= 0x0F) || (byte >= 0x11 && byte <= 0x14) ||
                             byte == 0x18 || byte == 0x1A || byte == 0x1B;
    return byte == 0x7F || (byte < 0x20 && !textControl);
}

} // namespace

Bytes SampleReport(std::size_t length)
{
    static const Bytes pattern = [] {
        // Words of a Russian text between the values, so that the verdict
        // reads it as code page 866 however short it is cut.
        const Bytes words = BytesOf("\xa2\xa5\xe7\xa5\xe0\xae\xac \xac\xeb \xa4\xae\xab\xa3\xae "
                                    "\xe1\xa8\xa4\xa5\xab\xa8 \xe3 \xae\xaa\xad\xa0 ");
        Bytes bytes;
        for (int value = 0; value < 256; ++value) {
            if (HoldsNoText(static_cast<std::uint8_t>(value)))
                continue;
            bytes.push_back(static_cast<std::uint8_t>(value));
            if (value % 7 == 0)
                bytes.insert(bytes.end(), static_cast<std::size_t>(value % 5 + 1), ' ');
            if (value % 4 == 3)
                bytes.insert(bytes.end(), words.begin(), words.end());
        }
        const Bytes line = BytesOf("\x8f\xe0\xa8\xa2\xa5\xe2   \xcd\xcd\t \xf0\xf1  \r\n");
        bytes.insert(bytes.end(), line.begin(), line.end());
        return bytes;
    }();
    Bytes report;
    report.reserve(length);
    while (report.size() < length)
        report.push_back(pattern[report.size() % pattern.size()]);
    return report;
}

std::set<std::pair<std::string, Bytes>> TreeOf(const std::string &folder)
{
    namespace fs = std::filesystem;
    std::set<std::pair<std::string, Bytes>> tree;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator();
         ++entry) {
        const std::string relative = fs::relative(entry->path(), folder).string();
        // Folders, links and special files count by name alone; opening a FIFO here would wait for
        // a writer.
        if (entry->is_symlink() || !entry->is_regular_file())
            tree.insert({relative, {}});
        else
            tree.insert({relative, ReadFile(entry->path().string())});
    }
    return tree;
}

} // namespace kirilon::test
