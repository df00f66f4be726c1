#include "link/operations/WakeUpRetrieval.h"

#include "services/Clock.h"
#include "services/UserInterface.h"
#include "settings/CNotify.h"

bool WakeUpRetrieval::IsWakeUpCommandLine(const QStringList& arguments) {
    return arguments.join(QLatin1Char(' ')).compare(QLatin1String("WakeUp"), Qt::CaseInsensitive) ==
           0;
}

WakeUpRetrieval::WakeUpRetrieval(const DataPaths& paths, UserInterface& ui, Clock& clock)
    : m_paths(paths), m_ui(ui), m_clock(clock) {}

bool WakeUpRetrieval::Run(CMarvosa_smsDoc& store, int* newCount) {
    m_ui.SetWaitCursor(true);
    if (m_notify) {
        m_notify->DisplayOn();
    }
    for (int p = 10; p <= 100; p += 10) {
        QString text = QStringLiteral("preparing connection  ##%");
        text.replace(QLatin1String("##"), QString::number(p));
        m_ui.SetStatus(text);
        m_clock.SleepMs(1000);
    }
    const std::unique_ptr<CSMSConnection> link =
        m_connect ? m_connect() : std::make_unique<CSMSConnection>(m_paths, m_ui, m_clock);
    const bool ok = link->ReadMessages(store, newCount);
    m_ui.SetWaitCursor(false);
    return ok;
}
