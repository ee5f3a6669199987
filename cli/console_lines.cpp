#include "console_lines.h"

namespace kirilon::cli {

void ConsoleLines::PrintLine(std::FILE *stream, std::string_view line)
{
    const std::lock_guard lock(mutex_);
    if (progress_.empty()) {
        std::fwrite(line.data(), 1, line.size(), stream);
        std::fputc('\n', stream);
        return;
    }
    Erase();
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
    Draw();
}

void ConsoleLines::ShowProgress(std::string_view text)
{
    const std::lock_guard lock(mutex_);
    // Lines waiting in standard output's buffer go first, above the progress line.
    std::fflush(stdout);
    progress_ = text;
    Draw();
}

void ConsoleLines::ClearProgress()
{
    const std::lock_guard lock(mutex_);
    Erase();
    progress_.clear();
}

void ConsoleLines::Erase()
{
    if (drawnLength_ == 0)
        return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(drawnLength_), "");
    std::fflush(stderr);
    drawnLength_ = 0;
}

void ConsoleLines::Draw()
{
    // Spaces cover what is left of a longer line drawn before.
    const std::size_t cover = drawnLength_ > progress_.size() ? drawnLength_ - progress_.size() : 0;
    std::fprintf(stderr, "\r%s%*s", progress_.c_str(), static_cast<int>(cover), "");
    if (cover > 0)
        std::fprintf(stderr, "\r%s", progress_.c_str());
    std::fflush(stderr);
    drawnLength_ = progress_.size();
}

} // namespace kirilon::cli
