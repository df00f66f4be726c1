// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegDocument.h"

#include <QString>

#include <functional>
#include <memory>

// The registry file on disk. Reads are served from a copy that is kept while the file's size,
// modification time and inode stay the same, so a change by another process (or an editor) is
// seen at the next read. Changes are made under a lock (FileLock), on the freshest text, and
// written atomically with owner-only permissions.
namespace RegistryFile {

using DocumentPtr = std::shared_ptr<const RegDocument>;

// The file's document; a missing file is an empty registry. A file that cannot be read or
// taken as a registry file (garbage, a folder) is never overwritten: it is moved aside as
// "registry.reg.unreadable-DATE" and the registry starts empty (a new file is written at the
// next change), and TakeNotice says so once. Null with error when the file is not used (it may
// be written by others) or could not be moved aside.
DocumentPtr Load(const QString& path, QString* error = nullptr);

// Runs edit on the current document and writes the result when edit reports a change. False
// when the file cannot be read, locked or written, or is not used.
bool Modify(const QString& path, const std::function<bool(RegDocument&)>& edit,
            QString* error = nullptr);

// What the user must be told about the file since the last call, once: that it could not be
// read and where it was kept (and that the password lock it had switched on is off now), or
// that it could not be moved aside. Empty when nothing happened.
QString TakeNotice(const QString& path);

} // namespace RegistryFile
