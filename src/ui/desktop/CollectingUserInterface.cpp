// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/CollectingUserInterface.h"

#include "desktop/WindowUserInterface.h"

// Keeps each box's text under a lock and returns the declining answer at once, so the calling work
// never waits for a user; Boxes returns a copy.
MsgAnswer CollectingUserInterface::MessageBox(const QString& text, const QString&,
                                              MsgButtons buttons, MsgIcon) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_boxes.append(text);
    return WindowUserInterface::DeclineAnswer(buttons);
}

QStringList CollectingUserInterface::Boxes() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_boxes;
}
