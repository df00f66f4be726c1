#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>

// Runs phone work and long store work beside the window, one operation at a time, on one
// thread. The work gets a stop flag it hands to the core; the result comes back on the
// interface thread, and is dropped when the context object is gone.
class PhoneWorker : public QObject {
    Q_OBJECT
public:
    using Work = std::function<bool(const std::atomic<bool>& stop)>;
    using Done = std::function<void(bool ok)>;

    explicit PhoneWorker(QObject* parent = nullptr);
    ~PhoneWorker() override;

    // Starts work unless another operation runs (then false and nothing starts). done runs on
    // the interface thread when it ends, as long as context lives.
    bool Start(const QString& name, Work work, QObject* context, Done done);
    bool IsBusy() const { return m_busy; }
    QString CurrentName() const { return m_name; }
    // Asks the running operation to end at its next wait.
    void RequestStop() { m_stop = true; }
    bool StopRequested() const { return m_stop; }
    // Asks it to stop and keeps the interface running until it has ended.
    void StopAndWait();

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    QThread m_thread;
    QObject* m_runner = nullptr; // lives on m_thread
    std::atomic<bool> m_stop{false};
    bool m_busy = false;
    QString m_name;
};
