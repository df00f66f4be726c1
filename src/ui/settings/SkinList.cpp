// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SkinList.h"

#include <QDir>
#include <QFileInfo>

namespace SkinList {

QStringList Names(const QStringList& folders) {
    QStringList names;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QFileInfo& file :
             dir.entryInfoList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name)) {
            const QString name = file.completeBaseName();
            // Blue.gif in the first folder hides blue.gif in a later one, because case is ignored.
            if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) {
                names.append(name);
            }
        }
    }
    return names;
}

int IndexOf(const QStringList& names, const QString& skin) {
    for (int i = int(names.size()) - 1; i >= 0; --i) {
        if (names[i].compare(skin, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return names.isEmpty() ? -1 : 0;
}

} // namespace SkinList
