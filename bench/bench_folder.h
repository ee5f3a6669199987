#pragma once

#include <cstdlib>
#include <string>

namespace kirilon::bench {

// The folder a benchmark writes its files into: the first argument, else
// $TMPDIR, else /tmp. Put it on a real disk to see what users see.
inline std::string BenchFolder(int argc, char **argv)
{
    if (argc > 1)
        return argv[1];
    const char *temporary = std::getenv("TMPDIR");
    return temporary ? temporary : "/tmp";
}

} // namespace kirilon::bench
