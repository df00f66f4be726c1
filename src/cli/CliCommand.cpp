// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliCommand.h"

#include <algorithm>

// Collects the commands in one list that is built on first use, so a static registrar in another
// file can add to it whatever order the static objects are initialised in.
CliCommandRegistry& CliCommandRegistry::Instance() {
    static CliCommandRegistry registry;
    return registry;
}

void CliCommandRegistry::Add(CliCommand command) {
    m_commands.push_back(std::move(command));
}

// The pointer leads into the vector, so a later Add may leave it dangling.
const CliCommand* CliCommandRegistry::Find(const QString& name) const {
    for (const CliCommand& c : m_commands) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

QStringList CliCommandRegistry::Usages() const {
    QStringList usages;
    for (const CliCommand& c : m_commands)
        usages.append(c.usage);
    std::sort(usages.begin(), usages.end());
    return usages;
}
