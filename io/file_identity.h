#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kirilon {

// Which file a path leads to, however it is spelt or reached: the device (the
// volume on Windows) and the file's number on it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The file `path` names, links followed; nothing when there is none or it
// cannot be looked at.
std::optional<FileIdentity> IdentityOf(const std::string &path) noexcept;

} // namespace kirilon

template <>
struct std::hash<kirilon::FileIdentity> {
    std::size_t operator()(const kirilon::FileIdentity &identity) const noexcept
    {
        return std::hash<std::uint64_t>()(identity.index * 0x9E3779B97F4A7C15ull ^ identity.device);
    }
};
