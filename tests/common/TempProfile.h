// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A throw-away data folder (store, registry, logs) for one test.
class TempProfile {
public:
    // m_paths is built from m_dir's path, so m_dir has to stay declared first.
    TempProfile() : m_paths(DataPaths::InFolder(m_dir.path())) { m_paths.EnsureFolders(); }

    const DataPaths& Paths() const { return m_paths; }
    QString Dir() const { return m_dir.path(); }
    QString File(const QString& name) const { return m_paths.File(name); }

    // A missing file and an empty one both give an empty array.
    QByteArray Read(const QString& name) const {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces what the file held. A write that takes fewer bytes than given counts as failure.
    bool Write(const QString& name, const QByteArray& bytes) const {
        QFile f(File(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir m_dir;
    DataPaths m_paths;
};
