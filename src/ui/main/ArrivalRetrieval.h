// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

class CMarvosa_smsView;
class DesktopSession;
class MmMessageWatcher;

// With an "mm:" device the window stores a message the moment ModemManager has received it:
// each one starts the retrieval the scheduler starts (with its sound, LED, tray and
// notification), at once, or as soon as the operation under way has ended. Listening costs
// nothing while the device is another one.
class ArrivalRetrieval : public QObject {
    Q_OBJECT
public:
    ArrivalRetrieval(DesktopSession& session, CMarvosa_smsView& view, QObject* parent = nullptr);
    ~ArrivalRetrieval() override;

    void Start();
    // ModemManager's signals reach it (the bus took the match).
    bool Listening() const { return m_listening; }
    // How many retrievals arrivals started.
    int Started() const { return m_started; }

private:
    void OnArrived();
    void RunIfFree();

    DesktopSession& m_session;
    CMarvosa_smsView& m_view;
    std::unique_ptr<MmMessageWatcher> m_watcher;
    bool m_pending = false;
    bool m_listening = false;
    int m_started = 0;
};
