// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The dialer's skins: GIF pictures in the data folder's "skins" (the user's own, listed first)
// and in the shared files' "skins".
namespace SkinFiles {

struct Skin {
    QString name; // the file name without ".gif"
    QString path;
};

// Every skin of the folders, in folder order, each folder's files by name.
QList<Skin> List(const QStringList& folders);
// The folders of a profile: its data folder's "skins", then the shared one.
QStringList Folders(const QString& dataDir, const QString& shareDir);
// The path of the skin called name: the first folder that has it, else a path in the first
// folder (which does not exist).
QString PathOf(const QStringList& folders, const QString& name);

// The largest picture decoded, each side.
constexpr int kMaxSide = 10000;
// Decodes a GIF skin at its natural size. Anything else (another format, a damaged file, a
// picture over the limit) gives a null image and why.
QImage Load(const QString& path, QString* why);

} // namespace SkinFiles
