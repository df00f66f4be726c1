// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"
#include "services/FileLock.h"

// The lock of a profile's message store, "MarvosaSms.dat.lock" beside it: two programs that
// both load and later save the store (a cron retrieval, the desktop program, a send from a
// script) would otherwise lose the records of one.
class StoreLock : public FileLock {
public:
    explicit StoreLock(const DataPaths& paths, const QString& appName = QString())
        : FileLock(PathFor(paths), appName) {}
    static QString PathFor(const DataPaths& paths) {
        return paths.StorePath() + QStringLiteral(".lock");
    }
};
