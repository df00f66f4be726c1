// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/SkinFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace SkinFiles {

// Finds skin pictures and loads them with checks. The order of the folders is the order of
// precedence: the data folder comes before the shared one, and both List and PathOf keep to it. A
// name from List can be given to PathOf to get a path, and Load turns a path into an image.
QStringList Folders(const QString& dataDir, const QString& shareDir) {
    return {dataDir + QStringLiteral("/skins"), shareDir + QStringLiteral("/skins")};
}

QList<Skin> List(const QStringList& folders) {
    QList<Skin> skins;
    for (const QString& folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name);
        // completeBaseName drops only the last suffix, so "a.b.gif" is listed as "a.b" and PathOf
        // can rebuild the file name.
        for (const QFileInfo& f : files)
            skins.append({f.completeBaseName(), f.absoluteFilePath()});
    }
    return skins;
}

// The lists show "Night" for "Night.GIF" as for "Night.gif": the file is found the same way.
QString PathOf(const QStringList& folders, const QString& name) {
    const QString file = name + QStringLiteral(".gif");
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + file;
        // The exact name is tried first. Where file names are case-sensitive, "Night.GIF" is
        // missed here and found by the scan below, before the next folder is tried.
        if (QFileInfo(path).isFile())
            return path;
        const QFileInfoList gifs =
            QDir(folder).entryInfoList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name);
        for (const QFileInfo& f : gifs) {
            if (f.fileName().compare(file, Qt::CaseInsensitive) == 0)
                return f.absoluteFilePath();
        }
    }
    // Nothing was found: the result names a file in the first folder that need not exist. value(0)
    // also copes with an empty list of folders.
    return folders.value(0) + QLatin1Char('/') + file;
}

QImage Load(const QString& path, QString* why) {
    // The reason is optional; callers recognize a failure by the null image.
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QImage();
    };
    // The content decides nothing: a skin is a GIF or it is refused.
    QImageReader reader(path, "gif");
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    // Never the memory a forged header asks for.
    reader.setAllocationLimit(400); // megabytes: the largest picture allowed, in 32 bits
    if (!reader.canRead())
        return fail(QCoreApplication::translate("SkinFiles", "%1 is not a GIF picture (%2)")
                        .arg(path, reader.errorString()));
    // The size comes from the header, so an oversized picture is refused before its pixels are
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        return fail(QCoreApplication::translate(
                        "SkinFiles", "%1 is %2 x %3 pixels; a skin may have at most %4 each way")
                        .arg(path)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(kMaxSide));
    QImage image = reader.read();
    if (image.isNull())
        return fail(QCoreApplication::translate("SkinFiles", "%1 cannot be decoded (%2)")
                        .arg(path, reader.errorString()));
    // One fixed format without an alpha channel, whatever the decoder delivered.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace SkinFiles
