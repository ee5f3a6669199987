/*
 * Makes the bytes the command tests convert and pictures what a run left on disk. A report is a
 * prefix of one endlessly repeated pattern, so equal lengths give equal bytes and a test can
 * rebuild its source to compare.
 */
#include "cli_test_files.h"

#include <filesystem>

namespace kirilon::test {

Bytes SampleReport(std::size_t length)
{
    static const Bytes pattern = [] {
        Bytes bytes;
        for (int value = 0; value < 256; ++value) {
            bytes.push_back(static_cast<std::uint8_t>(value));
            // Every seventh value is followed by one to five spaces: 7 gets 7 % 5 + 1 = 3 of them,
            // 14 gets 5.
            if (value % 7 == 0)
                bytes.insert(bytes.end(), static_cast<std::size_t>(value % 5 + 1), ' ');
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
