/*
 * Builds the list of drives offered to the user and finds which of them holds a folder. Without
 * drive letters, each mounted volume passes IsBrowsableMount before it gets a label and an entry;
 * on Windows the drive letters are taken as they come. Both variants sort by root, while
 * DriveIndexHolding works on any order of roots.
 */
#include "mounted_drives.h"

#include "folder_path.h"
#include "io/directory.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace kirilon {

namespace {

bool IsKernelInterface(const QByteArray &type)
{
    static const QSet<QByteArray> kernelTypes = {
        "proc", "sysfs", "cgroup", "cgroup2", "devpts", "devtmpfs", "mqueue",
        "debugfs", "tracefs", "securityfs", "pstore", "bpf", "configfs",
        "fusectl", "hugetlbfs", "binfmt_misc", "autofs", "nsfs", "rpc_pipefs",
        "efivarfs", "selinuxfs", "ramfs",
    };
    return kernelTypes.contains(type);
}

bool Holds(const QString &root, const QString &folder)
{
    if (root == folder)
        return true;
    // The closing separator keeps "/proc" from holding "/process"; a root of "/" already ends in
    // one and must not get a second.
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return folder.startsWith(prefix);
}

#ifndef Q_OS_WIN
bool IsNetworkShare(const QByteArray &type)
{
    return type.startsWith("nfs") || type == "cifs" || type == "smb3" || type == "smbfs"
        || type.startsWith("fuse.sshfs") || type == "9p" || type == "afs";
}

// A network share is labelled by its source, the device field of the mount, and other volumes by
// their own name.
QString LabelOf(const QStorageInfo &volume)
{
    if (IsNetworkShare(volume.fileSystemType()))
        return QString::fromLocal8Bit(volume.device());
    return volume.name();
}
#endif

} // namespace

bool IsBrowsableMount(const QString &root, const QByteArray &fileSystemType, bool isFolder)
{
    if (!isFolder || IsKernelInterface(fileSystemType))
        return false;
    if (Holds(QStringLiteral("/proc"), root) || Holds(QStringLiteral("/sys"), root))
        return false;
    // Only a tmpfs in these two places is dropped: one on "/run/lock" goes, one on "/tmp" stays.
    if (fileSystemType == "tmpfs"
        && (Holds(QStringLiteral("/run"), root) || Holds(QStringLiteral("/dev"), root)))
        return false;
    // Inside a container the root itself may be an overlay, so "/" has to stay listed.
    if (fileSystemType == "overlay" && root != u"/")
        return false;
    return true;
}

#ifdef Q_OS_WIN
// Every drive letter present, with the volume label of a fixed drive that
// holds a medium; a removable drive is shown by its letter alone, since
// reading its label would touch the medium. A drive without a medium is
// listed too, and choosing it reports that it is not ready.
std::vector<DriveEntry> MountedDrives()
{
    std::vector<DriveEntry> drives;
    for (const QFileInfo &drive : QDir::drives()) {
        const QString root = drive.absoluteFilePath();
        const std::string path = PathFromQt(root);
        if (IsRemovableDrive(path)) {
            drives.push_back({path, QString()});
            continue;
        }
        // A volume that is not ready still gets its entry, with an empty label.
        const QStorageInfo volume(root);
        drives.push_back({path, volume.isReady() ? volume.name() : QString()});
    }
    std::sort(drives.begin(), drives.end(),
              [](const DriveEntry &a, const DriveEntry &b) { return a.root < b.root; });
    return drives;
}
#else
std::vector<DriveEntry> MountedDrives()
{
    std::vector<DriveEntry> drives;
    QSet<QString> seen;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Only accepted paths enter the set. When an autofs mount and the nfs volume mounted over
        // it share a path, the rejected first one does not block the second. The folder check runs
        // only for paths not yet accepted.
        if (seen.contains(root)
            || !IsBrowsableMount(root, volume.fileSystemType(), QFileInfo(root).isDir()))
            continue;
        seen.insert(root);
        drives.push_back({PathFromQt(root), LabelOf(volume)});
    }
    std::sort(drives.begin(), drives.end(),
              [](const DriveEntry &a, const DriveEntry &b) { return a.root < b.root; });
    return drives;
}
#endif

int DriveIndexHolding(const std::vector<std::string> &roots, const std::string &folder)
{
    int best = -1;
    for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
        // Roots can nest, so the longest match wins: for "/media/usb/a", "/" matches first and
        // "/media/usb" then replaces it, 10 characters against 1. Between equal lengths the
        // earlier root stays. The test of best comes first because -1 is no index.
        if (FolderHolds(roots[i], folder) && (best < 0 || roots[i].size() > roots[best].size()))
            best = i;
    }
    return best;
}

} // namespace kirilon
