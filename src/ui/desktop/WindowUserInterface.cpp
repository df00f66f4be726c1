// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WindowUserInterface.h"

#include "desktop/WorkerMailbox.h"

#include <QDebug>
#include <QThread>

// Carries the core's calls from whatever thread they are made on to the thread this object lives
// on, where they become signals or a box shown by m_boxes. Calls made there run at once; calls
// from elsewhere go through the mailbox if it serves their thread, else as queued calls. Only a
// question makes the calling thread wait. m_boxes is held by reference and must outlive this
// object.
WindowUserInterface::WindowUserInterface(UserInterface& boxes, QObject* parent)
    : QObject(parent), m_boxes(boxes) {}

MsgAnswer WindowUserInterface::DeclineAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
}

bool WindowUserInterface::OnInterfaceThread() const {
    return QThread::currentThread() == thread();
}

// The mailbox is used only by the thread it serves, and Post keeps the call's place among that
// thread's queued calls. The call may run after the caller has returned, so it must hold its
// values by copy.
void WindowUserInterface::ToWindow(std::function<void()> call) {
    if (OnInterfaceThread()) {
        call();
    } else if (m_mailbox && m_mailbox->Serves()) {
        m_mailbox->Post(this, std::move(call));
    } else {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    }
}

MsgAnswer WindowUserInterface::MessageBox(const QString& text, const QString& caption,
                                          MsgButtons buttons, MsgIcon icon) {
    // Sent before any of the branches below, so boxShown also comes for boxes that are only logged
    // or declined.
    ToWindow([this, text] { Q_EMIT boxShown(text); }); // in order with the status
    if (m_unattended) {
        // Line breaks become spaces to keep each box on one log line. Both texts go into a single
        // arg call, so a "%2" within the caption is not taken for a placeholder.
        qWarning().noquote() << QStringLiteral("mrsms: %1: %2")
                                    .arg(
                                        caption.isEmpty() ? QStringLiteral("Marvosa SMS") : caption,
                                        QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return DeclineAnswer(buttons);
    }
    // Boxes with only OK are still shown while closing; they ask nothing.
    if (m_closing && buttons != MsgButtons::Ok) {
        return DeclineAnswer(buttons);
    }
    if (OnInterfaceThread()) {
        return m_boxes.MessageBox(text, caption, buttons, icon);
    }
    // The answer can only be Ok, so it is returned before the box has been seen.
    if (buttons == MsgButtons::Ok) {
        ToWindow([this, text, caption, icon] {
            m_boxes.MessageBox(text, caption, MsgButtons::Ok, icon);
        });
        return MsgAnswer::Ok;
    }
    // Starts as the declining answer, which stands if closing begins between the check above and
    // the queued call: a Yes/No question then returns No. Holding answer by reference works
    // because this thread is blocked until the call has ended. A blocking call to one's own thread
    // would deadlock, hence the earlier return for the interface thread.
    MsgAnswer answer = DeclineAnswer(buttons);
    QMetaObject::invokeMethod(
        this,
        [this, text, caption, buttons, icon, &answer] {
            if (!m_closing) {
                answer = m_boxes.MessageBox(text, caption, buttons, icon);
            }
        },
        Qt::BlockingQueuedConnection);
    return answer;
}

// The worker's texts follow one another faster than anyone reads them: the newest is shown.
void WindowUserInterface::SetStatus(const QString& text) {
    // PostLatest replaces a status text still waiting, but not one from before the last call in
    // order.
    if (m_mailbox && m_mailbox->Serves()) {
        m_mailbox->PostLatest(WorkerMailbox::StatusSlot, this,
                              [this, text] { Q_EMIT statusChanged(text); });
        return;
    }
    Q_EMIT statusChanged(text); // queued when emitted from the worker
}

void WindowUserInterface::SetWaitCursor(bool on) {
    // Sent as a call in order, not as a latest value: on and off both arrive, in the order given.
    ToWindow([this, on] { Q_EMIT waitCursorChanged(on); });
}

void WindowUserInterface::RefreshFolder() {
    ToWindow([this] { Q_EMIT refreshRequested(); });
}

void WindowUserInterface::ShowFolder(const QString& folder) {
    ToWindow([this, folder] { Q_EMIT folderRequested(folder); });
}
