// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/WakeUpRetrieval.h"

#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "services/Clock.h"
#include "services/OperationControl.h"
#include "services/UserInterface.h"
#include "settings/CNotify.h"

bool WakeUpRetrieval::IsWakeUpCommandLine(const QStringList& arguments) {
    // The arguments are joined first, so any extra one, as in "WakeUp now", prevents a match.
    return arguments.join(QLatin1Char(' ')).compare(QLatin1String("WakeUp"), Qt::CaseInsensitive) ==
           0;
}

WakeUpRetrieval::WakeUpRetrieval(const DataPaths& paths, UserInterface& ui, Clock& clock)
    : m_paths(paths), m_ui(ui), m_clock(clock) {}

bool WakeUpRetrieval::WaitStep() {
    constexpr int kStepMs = 1000;
    for (int waited = 0; waited < kStepMs; waited += CIrdaPort::kWaitSliceMs) {
        if (m_control && m_control->Cancelled()) {
            return false;
        }
        // The last slice is cut to what remains, so the requested sleeps add up to exactly 1000
        // ms.
        m_clock.SleepMs(qMin(CIrdaPort::kWaitSliceMs, kStepMs - waited));
    }
    // Catches a cancel that came during the last slice.
    return !(m_control && m_control->Cancelled());
}

bool WakeUpRetrieval::Run(CMarvosa_smsDoc& store, int* newCount) {
    m_ui.SetWaitCursor(true);
    if (m_notify) {
        m_notify->DisplayOn();
    }
    for (int p = 10; p <= 100; p += 10) {
        QString text = QStringLiteral("preparing connection  ##%");
        text.replace(QLatin1String("##"), QString::number(p));
        m_ui.SetStatus(text);
        if (m_control) {
            m_control->Progress(QStringLiteral("preparing connection"), p / 10, 10);
        }
        if (!WaitStep()) {
            m_ui.SetStatus(QStringLiteral("Cancelled"));
            m_ui.SetWaitCursor(false);
            return false;
        }
    }
    // Made only after the wait, so a cancelled run never creates a connection.
    const std::unique_ptr<CSMSConnection> link =
        m_connect ? m_connect() : std::make_unique<CSMSConnection>(m_paths, m_ui, m_clock);
    if (m_control) {
        link->SetControl(m_control);
    }
    const bool ok = link->ReadMessages(store, newCount);
    m_ui.SetWaitCursor(false);
    return ok;
}
