// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

// The ends of the program that nobody can answer a question for: SIGTERM, SIGINT and SIGHUP (a
// service manager, kill, a closed terminal) and the end of the desktop session (the session
// manager's request to save, or the application quitting). Each reaches the handler on the
// interface thread, the first one only, with what it was; a second signal while the end runs
// ends the program at once.
class SessionEndWatcher : public QObject {
    Q_OBJECT
public:
    // quitting: the application quits already (its event loop ends by itself).
    using Handler = std::function<void(const QString& what, bool quitting)>;

    // One watcher at a time: it takes the three signals until it is destroyed.
    explicit SessionEndWatcher(Handler handler, QObject* parent = nullptr);
    ~SessionEndWatcher() override;

    bool Ended() const { return m_ended; }

private:
    void End(const QString& what, bool quitting = false);
    void OnSignalByte();
    static void OnSignal(int signo);

    Handler m_handler;
    QSocketNotifier* m_notifier = nullptr;
    bool m_ended = false;
};
