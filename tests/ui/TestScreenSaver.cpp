// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestScreenSaver.h"

// Plays a screen saver on D-Bus: Inhibit logs and returns a new cookie, or never answers with hang
// set, and UnInhibit logs the cookie given back.
bool TestScreenSaver::Register(QDBusConnection bus) {
    return bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this,
                              QDBusConnection::ExportAllSlots) &&
           bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

uint TestScreenSaver::Inhibit(const QString&, const QString&) {
    if (hang) {
        setDelayedReply(true);
        return 0;
    }
    // Counts up before use, so the first cookie is 42, in the list and in the reply alike.
    inhibited.append(++m_next);
    return m_next;
}

void TestScreenSaver::UnInhibit(uint cookie) {
    released.append(cookie);
}
