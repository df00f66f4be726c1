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

// The file's document; a missing file is an empty registry. Null with error when the file
// cannot be read or is not a registry file.
DocumentPtr Load(const QString& path, QString* error = nullptr);

// Runs edit on the current document and writes the result when edit reports a change. False
// when the file cannot be read, parsed, locked or written; a file that is not a registry file
// is never overwritten.
bool Modify(const QString& path, const std::function<bool(RegDocument&)>& edit,
            QString* error = nullptr);

} // namespace RegistryFile
