#pragma once

#include <string>
#include <string_view>

namespace kirilon {

// How a file name is shown, as UTF-8: the name itself when its bytes are
// valid UTF-8, otherwise its bytes read as code page 866, which is what the
// names of files copied from DOS disks hold ("8E 92 97 85 92" is "ОТЧЕТ").
std::string ShownName(std::string_view rawName);

} // namespace kirilon
