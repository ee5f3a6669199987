/*
 * Creates the temporary folder, counts this process's descriptors through /proc and hands paths on
 * byte for byte.
 */
#include "test_files.h"

#include <cstdlib>
#include <stdexcept>

namespace kirilon::test {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kirilon-test-XXXXXX").string();
    // mkdtemp creates the folder itself and writes its name over the six X's, hence the writable
    // string.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

int OpenFileCount()
{
    int count = 0;
    // The iterator's own descriptor is counted too, equally in each call, so two counts still
    // compare.
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

std::filesystem::path NativePath(const std::string &path) { return path; }

} // namespace kirilon::test
