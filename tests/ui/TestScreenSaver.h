// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>

// A screen saver for the tests (org.freedesktop.ScreenSaver): it records who held it off and
// gave it back, and can take Inhibit without ever answering, as one that hangs.
class TestScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    using QObject::QObject;
    bool Register(QDBusConnection bus);

    bool hang = false;
    QList<uint> inhibited;
    QList<uint> released;

public Q_SLOTS:
    uint Inhibit(const QString& application, const QString& reason);
    void UnInhibit(uint cookie);

private:
    uint m_next = 41;
};
