// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class DesktopSession;
class QWidget;

// The dialer with both shipped skins, the feedback form and About, into outDir; the number of
// pictures that could not be written.
int SaveExtrasDialogs(QWidget* frame, DesktopSession& session, const QString& outDir);
