#pragma once

#include <QString>

#include <string>
#include <vector>

class QByteArray;

namespace kirilon {

// A drive of the drive selector: on Windows a drive letter, its root "C:\"
// and its volume label; on a system without drive letters, a mounted file
// system that a person browses, named by its mount path and its volume label
// or network share. The root is a path in the file system's bytes.
struct DriveEntry {
    std::string root;
    QString label;
};

// The drive letters present, in letter order; on a system without them, the
// mounted file systems worth browsing (the root, disks, removable media,
// network shares), each once, in path order.
std::vector<DriveEntry> MountedDrives();

// Whether a mount is one a person browses, not a kernel interface (proc,
// sysfs, cgroup, devpts...), a run-time tmpfs under /run or /dev, the inside
// of a container's overlay or a single file bound in place.
bool IsBrowsableMount(const QString &root, const QByteArray &fileSystemType, bool isFolder);

// The index of the root that holds the folder, the longest that does;
// -1 when none does. "/media/usb" holds "/media/usb/a", not "/media/usb2";
// on Windows "C:\" holds "c:\reports".
int DriveIndexHolding(const std::vector<std::string> &roots, const std::string &folder);

} // namespace kirilon
