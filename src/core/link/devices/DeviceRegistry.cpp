// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/devices/DeviceRegistry.h"

#include <QVector>
#include <mutex>

namespace DeviceRegistry {

namespace {

struct Entry {
    QString prefix;
    Factory factory;
    bool listed = true;
};

// Created on first use, so registering during static initialization works whatever the order of
// the source files.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

QVector<Entry>& Entries() {
    static QVector<Entry> entries;
    return entries;
}

// The caller must already hold Lock(), which is not recursive.
int IndexOf(const QString& prefix) {
    const QVector<Entry>& entries = Entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).prefix.compare(prefix, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

void Register(const QString& prefix, Factory factory, bool listed) {
    const std::lock_guard<std::mutex> hold(Lock());
    const int at = IndexOf(prefix);
    if (at >= 0) {
        // Replacing in place keeps the position, and with it the order in ListedNames and the
        // precedence in Find.
        Entries()[at] = Entry{prefix, std::move(factory), listed};
    } else {
        Entries().append(Entry{prefix, std::move(factory), listed});
    }
}

void Unregister(const QString& prefix) {
    const std::lock_guard<std::mutex> hold(Lock());
    const int at = IndexOf(prefix);
    if (at >= 0) {
        Entries().remove(at);
    }
}

// The earliest registered match wins. The factory is returned as a copy, so the caller runs it
// after the lock is released and it may use the registry itself.
Factory Find(const QString& name) {
    const std::lock_guard<std::mutex> hold(Lock());
    for (const Entry& e : Entries()) {
        if (name.startsWith(e.prefix, Qt::CaseInsensitive)) {
            return e.factory;
        }
    }
    return {};
}

QStringList ListedNames() {
    const std::lock_guard<std::mutex> hold(Lock());
    QStringList names;
    for (const Entry& e : Entries()) {
        if (e.listed) {
            names.append(e.prefix);
        }
    }
    return names;
}

} // namespace DeviceRegistry
