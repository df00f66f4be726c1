// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryBatch.h"

// Runs an edit up to twice: Apply tries it at once on an in-memory copy of the file, and Commit
// replays the kept ones in order on the document RegistryFile::Modify loads.
RegistryBatch::RegistryBatch(const QString& registryFile) : m_path(registryFile) {}

RegistryFile::DocumentPtr RegistryBatch::View(QString* error) {
    if (!m_view) {
        const RegistryFile::DocumentPtr current = RegistryFile::Load(m_path, error);
        if (!current)
            return nullptr;
        m_view = std::make_shared<RegDocument>(*current);
    }
    return m_view;
}

bool RegistryBatch::Apply(const Edit& edit, QString* error) {
    if (!View(error))
        return false;
    // A reader may still hold the view as a const document: change a copy then.
    std::shared_ptr<RegDocument> target =
        m_view.use_count() == 1 ? m_view : std::make_shared<RegDocument>(*m_view);
    // An edit returning false is not kept for Commit, so it must leave the document untouched:
    // target may be the view itself.
    if (!edit(*target))
        return true;
    m_view = std::move(target);
    m_edits.push_back(edit);
    return true;
}

bool RegistryBatch::Commit(QString* error) {
    const std::vector<Edit> edits = std::move(m_edits);
    Discard();
    if (edits.empty())
        return true;
    return RegistryFile::Modify(
        m_path,
        [&edits](RegDocument& doc) {
            bool changed = false;
            // e(doc) stands left of || so that each edit runs even after one has reported a
            // change.
            for (const Edit& e : edits)
                changed = e(doc) || changed;
            return changed;
        },
        error);
}

void RegistryBatch::Discard() {
    m_edits.clear();
    m_view.reset();
}
