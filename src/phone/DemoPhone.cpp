// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/DemoPhone.h"

#include "phone/DemoSeed.h"
#include "phone/FdLine.h"
#include "phone/PhoneSession.h"
#include "phone/StateFile.h"

#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

// Lives on the phone's thread: the session and the current line.
class DemoPhoneWorker {
public:
    DemoPhoneWorker(PhoneEngine engine, const QString& statePath, int bytesPerSecond)
        : m_session(std::move(engine), statePath,
                    [](const QString& text) { qWarning("demo phone: %s", qPrintable(text)); }),
          m_bytesPerSecond(bytesPerSecond) {}

    // Runs on the phone's thread. The old line goes first and the session is told of the new
    // connection before the new FdLine exists, so no byte of the new line can reach the session in
    // its earlier state.
    void Attach(int fd) {
        m_line.reset();
        m_session.NewConnection();
        FdLine::Callbacks cb;
        cb.received = [this](const QByteArray& b) {
            const EngineOutput out = m_session.Input(b);
            m_line->Send(out.bytes);
            if (out.hangUp)
                m_line->CloseWhenFlushed();
        };
        cb.closed = [this] { m_line.reset(); };
        m_line = std::make_unique<FdLine>(fd, m_bytesPerSecond, cb);
    }
    void Detach() { m_line.reset(); }

private:
    PhoneSession m_session;
    int m_bytesPerSecond;
    std::unique_ptr<FdLine> m_line;
};

std::shared_ptr<DemoPhone> DemoPhone::Start(const QString& statePath, QString* error,
                                            FaultPlan faults) {
    if (!QFileInfo::exists(statePath) && !DemoSeed::Write(statePath, error))
        return nullptr;
    PhoneState state;
    if (!StateFile::Load(statePath, &state, error))
        return nullptr;
    std::shared_ptr<DemoPhone> phone(new DemoPhone);
    phone->m_statePath = statePath;
    // Read before the call below moves faults into the engine: the order in which arguments are
    // evaluated is not fixed.
    const int bps = faults.bytesPerSecond;
    phone->m_worker = std::make_unique<DemoPhoneWorker>(
        PhoneEngine(std::move(state), std::move(faults)), statePath, bps);
    phone->m_thread = new QThread;
    phone->m_thread->setObjectName(QStringLiteral("demo phone"));
    // An object living on the phone's thread, used as the target of invokeMethod() so that
    // Attach() and Detach() run in that thread's event loop.
    phone->m_context = new QObject;
    phone->m_context->moveToThread(phone->m_thread);
    phone->m_thread->start();
    return phone;
}

std::shared_ptr<DemoPhone> DemoPhone::Shared(const QString& statePath, QString* error) {
    static QMutex mutex;
    // Weak pointers, so the map keeps no phone running: once the last user lets go, the next call
    // starts a new one from the state file. The mutex stays held through Start(), so two threads
    // cannot start two phones for the same path.
    static QMap<QString, std::weak_ptr<DemoPhone>> phones;
    QMutexLocker lock(&mutex);
    const QString key = QFileInfo(statePath).absoluteFilePath();
    if (auto phone = phones.value(key).lock())
        return phone;
    auto phone = Start(statePath, error);
    if (phone)
        phones.insert(key, phone);
    return phone;
}

// Must not run on the phone's own thread, where the blocking call would wait for itself. An
// Attach() still queued by Connect() runs before this Detach(), while the worker is alive.
DemoPhone::~DemoPhone() {
    DemoPhoneWorker* worker = m_worker.get();
    // Notifiers belong to the phone's thread and must be dropped there.
    QMetaObject::invokeMethod(
        m_context, [worker] { worker->Detach(); }, Qt::BlockingQueuedConnection);
    // The context is deleted only after wait() returns, when its thread can no longer be
    // delivering calls to it.
    m_thread->quit();
    m_thread->wait();
    delete m_context;
    delete m_thread;
}

int DemoPhone::Connect(QString* error) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) {
        *error = QStringLiteral("socketpair: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    DemoPhoneWorker* worker = m_worker.get();
    const int phoneEnd = fds[1];
    // Connect() returns before the phone has attached. What the caller writes meanwhile waits in
    // the socket buffer until the new line reads it.
    QMetaObject::invokeMethod(
        m_context, [worker, phoneEnd] { worker->Attach(phoneEnd); }, Qt::QueuedConnection);
    return fds[0];
}
