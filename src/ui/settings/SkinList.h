// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The dialer skins: the GIF pictures of the data folder's "skins" folder, then those of the
// shipped one, each named without ".gif", a name found twice listed once (the data folder's).
namespace SkinList {
QStringList Names(const QStringList& folders);
// The entry to select: the last one equal to skin without regard to case, else 0 (-1 when
// the list is empty).
int IndexOf(const QStringList& names, const QString& skin);
} // namespace SkinList
