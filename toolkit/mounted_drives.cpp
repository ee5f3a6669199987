/*
 * Lists the mounted volumes a user can browse and tells which of them a folder lies on.
 * MountedDrives filters what Qt reports through IsBrowsableMount, labels what is left and sorts it
 * by root path. DriveIndexHolding works on a plain list of roots in any order, and its result is
 * an index into that list.
 */
#include "mounted_drives.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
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

bool IsNetworkShare(const QByteArray &type)
{
    return type.startsWith("nfs") || type == "cifs" || type == "smb3" || type == "smbfs"
        || type.startsWith("fuse.sshfs") || type == "9p" || type == "afs";
}

// The slash keeps the match to whole path parts: "/run" holds "/run/user" but not "/runtime". The
// root "/" already ends in one; a second would make "//", which begins no ordinary path.
bool Holds(const QString &root, const QString &folder)
{
    if (root == folder)
        return true;
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return folder.startsWith(prefix);
}

bool Holds(const std::string &root, const std::string &folder)
{
    if (root == folder)
        return true;
    return folder.starts_with(root.ends_with('/') ? root : root + '/');
}

QString LabelOf(const QStorageInfo &volume)
{
    if (IsNetworkShare(volume.fileSystemType()))
        return QString::fromLocal8Bit(volume.device());
    return volume.name();
}

} // namespace

bool IsBrowsableMount(const QString &root, const QByteArray &fileSystemType, bool isFolder)
{
    if (!isFolder || IsKernelInterface(fileSystemType))
        return false;
    if (Holds(QStringLiteral("/proc"), root) || Holds(QStringLiteral("/sys"), root))
        return false;
    // Only these two trees are barred, so a tmpfs on "/tmp" is still listed.
    if (fileSystemType == "tmpfs"
        && (Holds(QStringLiteral("/run"), root) || Holds(QStringLiteral("/dev"), root)))
        return false;
    if (fileSystemType == "overlay" && root != u"/")
        return false;
    return true;
}

std::vector<DriveEntry> MountedDrives()
{
    std::vector<DriveEntry> drives;
    QSet<QString> seen;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // A root counts as seen only once it is accepted, so an autofs entry that is passed over
        // does not hide an nfs volume mounted on the same root.
        if (seen.contains(root)
            || !IsBrowsableMount(root, volume.fileSystemType(), QFileInfo(root).isDir()))
            continue;
        seen.insert(root);
        drives.push_back({QFile::encodeName(root).toStdString(), LabelOf(volume)});
    }
    std::sort(drives.begin(), drives.end(),
              [](const DriveEntry &a, const DriveEntry &b) { return a.root < b.root; });
    return drives;
}

int DriveIndexHolding(const std::vector<std::string> &roots, const std::string &folder)
{
    int best = -1;
    for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
        // Roots nest, so the longest match wins: for "/home/docs", "/home" beats "/". With equal
        // roots the first stays, and -1 means that none holds the folder.
        if (Holds(roots[i], folder) && (best < 0 || roots[i].size() > roots[best].size()))
            best = i;
    }
    return best;
}

} // namespace kirilon
