// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class CMarvosa_smsView;
class DesktopSession;
class OperationControl;

// Starts the main screen's long work on the session's worker: the view shows it busy (progress
// bar, Stop) meanwhile, and after a failure the status line says why (the last box the work
// showed after its last status text, else that it failed), never the step it was at.
class MainOperation : public QObject {
    Q_OBJECT
public:
    using Work = std::function<bool(OperationControl& control)>;

    MainOperation(DesktopSession& session, CMarvosa_smsView& view, QObject* parent = nullptr);

    // False (with a status text) when another operation runs.
    bool Start(const QString& name, Work work);

private:
    void ShowFailure(const QString& name);

    DesktopSession& m_session;
    CMarvosa_smsView& m_view;
    bool m_watching = false;
    bool m_statusSeen = false;
    QString m_boxAfterStatus;
};
