#pragma once

#include "test_files.h"

#include <string>

namespace kirilon::test {

// What iconv makes of the file `from` in `codePage`: its UTF-8, also left in `to`.
Bytes IconvToUtf8(const std::string &codePage, const std::string &from, const std::string &to);

} // namespace kirilon::test
