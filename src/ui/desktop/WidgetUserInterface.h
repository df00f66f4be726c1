// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/UserInterface.h"

#include <QPointer>

class QWidget;

// The core's message boxes as QMessageBox, with the exact text, caption, buttons and icon.
// Interface thread only; WindowUserInterface brings calls of the worker here.
class WidgetUserInterface : public UserInterface {
public:
    explicit WidgetUserInterface(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParentWidget(QWidget* parent) { m_parent = parent; }

    MsgAnswer MessageBox(const QString& text, const QString& caption,
                         MsgButtons buttons = MsgButtons::Ok,
                         MsgIcon icon = MsgIcon::None) override;
    void SetStatus(const QString&) override {}
    void SetWaitCursor(bool) override {}

private:
    QPointer<QWidget> m_parent;
};
