// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegistryFile.h"

#include <QString>
#include <functional>
#include <vector>

// Changes to one registry file gathered and written in one rewrite (a settings page, the 15
// slots of the history): each change shows at once in View, and Commit replays them all on the
// file as it is then, under its lock, so that what another program changed meanwhile in other
// values is kept.
class RegistryBatch {
public:
    using Edit = std::function<bool(RegDocument&)>;

    explicit RegistryBatch(const QString& registryFile);
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    const QString& Path() const { return m_path; }
    // The file as first read with the gathered changes applied. Null with error when the
    // file cannot be read or is not a registry file.
    RegistryFile::DocumentPtr View(QString* error = nullptr);
    // Applies edit to the view and keeps it for Commit. False when the file cannot be read.
    bool Apply(const Edit& edit, QString* error = nullptr);

    bool IsEmpty() const { return m_edits.empty(); }
    // Writes the gathered changes in one rewrite and empties the batch, also when it fails
    // (false with error; the file is then as before).
    bool Commit(QString* error = nullptr);
    void Discard();

private:
    QString m_path;
    std::shared_ptr<RegDocument> m_view;
    std::vector<Edit> m_edits;
};
