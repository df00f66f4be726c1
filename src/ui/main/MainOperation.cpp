// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/MainOperation.h"

#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "main/CMarvosa_smsView.h"

// Runs work on the session's worker, one operation at a time, and turns its signals into what the
// view shows. The constructor listens to status and box signals for the object's whole life; Start
// resets what they recorded, and the finish callback reads it through ShowFailure before it ends
// the busy display.
MainOperation::MainOperation(DesktopSession& session, CMarvosa_smsView& view, QObject* parent)
    : QObject(parent), m_session(session), m_view(view) {
    connect(&session.Ui(), &WindowUserInterface::statusChanged, this, [this] {
        m_statusSeen = true;
        m_boxAfterStatus.clear();
    });
    connect(&session.Ui(), &WindowUserInterface::boxShown, this, [this](const QString& text) {
        if (m_watching) {
            m_boxAfterStatus = text;
        }
    });
}

bool MainOperation::Start(const QString& name, Work work) {
    if (!m_session.StoreFree()) {
        m_view.SetStatus(tr("busy: %1 is still running").arg(m_session.Worker().CurrentName()));
        return false;
    }
    m_view.SetBusy(true);
    m_watching = true;
    // Start from a clean record, or a box left from the previous run could be shown as this one's
    // failure.
    m_statusSeen = false;
    m_boxAfterStatus.clear();
    return m_session.Worker().Start(name, std::move(work), this, [this, name](bool ok) {
        m_watching = false;
        if (!ok) {
            ShowFailure(name);
        }
        m_view.SetBusy(false);
    });
}

void MainOperation::ShowFailure(const QString& name) {
    if (!m_boxAfterStatus.isEmpty()) {
        // simplified() turns line breaks and runs of spaces into single spaces, so a box of
        // several lines fits the status line.
        m_view.SetStatus(m_boxAfterStatus.simplified());
    } else if (!m_statusSeen) {
        m_view.SetStatus(tr("%1 failed").arg(name));
    }
}
