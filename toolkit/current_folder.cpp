#include "current_folder.h"

#include "directory.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace kirilon {

void ChangeCurrentFolder(const QString &folder)
{
    ChangeDirectory(QFile::encodeName(folder).toStdString());
}

QString CurrentFolder()
{
    return QFile::decodeName(QByteArray::fromStdString(CurrentDirectory()));
}

bool SameFolderName(const QString &a, const QString &b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace kirilon
