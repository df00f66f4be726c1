// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversations/ConversationReplyBox.h"

#include "compose/ComposeRules.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/SendOnWorker.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

bool IsEnter(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

ConversationReplyBox::ConversationReplyBox(DesktopSession& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("replyBox"));
    m_edtReply = new QPlainTextEdit(this);
    m_edtReply->setObjectName(QStringLiteral("edtReply"));
    m_edtReply->setAccessibleName(tr("Reply"));
    m_edtReply->setPlaceholderText(tr("Write a reply"));
    m_edtReply->setTabChangesFocus(true);
    m_edtReply->installEventFilter(this);
    m_btnSend = new QPushButton(tr("Send"), this);
    m_btnSend->setObjectName(QStringLiteral("btnReplySend"));
    m_btnSend->setToolTip(tr("Send the reply (Enter)"));
    m_lblCounter = new QLabel(this);
    m_lblCounter->setObjectName(QStringLiteral("lblReplyCounter"));
    // Value labels are read by their value; what they are is their description.
    m_lblCounter->setAccessibleDescription(tr("Characters and parts"));
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblReplyStatus"));
    m_lblStatus->setAccessibleDescription(tr("Send status"));
    m_lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ShowKeys();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 2, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_edtReply, 0, 0, 1, 2);
    grid->addWidget(m_btnSend, 0, 2, Qt::AlignBottom);
    grid->addWidget(m_lblCounter, 1, 0);
    grid->addWidget(m_lblStatus, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // About three lines: enough for a short message, the conversation keeps the rest.
    m_edtReply->setFixedHeight(m_edtReply->fontMetrics().lineSpacing() * 3 + 12);

    connect(m_edtReply, &QPlainTextEdit::textChanged, this, &ConversationReplyBox::UpdateCounter);
    connect(m_btnSend, &QPushButton::clicked, this, &ConversationReplyBox::Send);
    connect(&m_session.Worker(), &PhoneWorker::busyChanged, this,
            &ConversationReplyBox::UpdateEnabled);
    UpdateCounter();
    UpdateEnabled();
}

void ConversationReplyBox::SetRecipient(const QString& toText) {
    if (toText != m_toText) {
        m_source.reset();
        ShowKeys();
    }
    m_toText = toText;
    UpdateEnabled();
}

void ConversationReplyBox::ShowKeys() {
    m_lblStatus->setText(tr("Enter sends, Shift+Enter starts a new line"));
}

void ConversationReplyBox::UpdateCounter() {
    m_lblCounter->setText(ComposeRules::CounterText(m_edtReply->toPlainText()));
}

void ConversationReplyBox::UpdateEnabled() {
    m_edtReply->setEnabled(!m_toText.isEmpty());
    m_btnSend->setEnabled(!m_toText.isEmpty() && !m_sending);
}

void ConversationReplyBox::SetSending(bool sending) {
    m_sending = sending;
    m_edtReply->setReadOnly(sending);
    UpdateEnabled();
}

void ConversationReplyBox::Send() {
    const QString text = m_edtReply->toPlainText();
    if (m_sending || m_toText.isEmpty() || text.trimmed().isEmpty()) {
        return;
    }
    if (m_session.Worker().IsBusy() || !m_session.HasStore()) {
        m_lblStatus->setText(
            m_session.HasStore()
                ? tr("Busy: %1 is still running").arg(m_session.Worker().CurrentName())
                : tr("Busy: the messages are still being read"));
        return;
    }
    SendRoutine::Compose compose;
    compose.toText = m_toText;
    compose.text = text;
    compose.mode = m_source ? QStringLiteral("RubahDraft") : QStringLiteral("Baru");
    const QString sentTo = m_toText;
    SetSending(true);
    const bool started = SendOnWorker::Start(
        m_session, compose, m_source, m_lblStatus, this,
        [this, sentTo, text](const SendOnWorker::Outcome& outcome) {
            SetSending(false);
            const bool same = sentTo == m_toText;
            if (outcome.ok) {
                m_source.reset();
                // What was typed meanwhile in another conversation's box stays.
                if (same && m_edtReply->toPlainText() == text) {
                    m_edtReply->clear();
                }
                m_lblStatus->setText(tr("Sent"));
            } else {
                if (same && outcome.kept) {
                    m_source = outcome.keptRecord;
                }
                m_lblStatus->setText(tr("Not sent: the text is kept here to send again"));
            }
            Q_EMIT sendEnded(outcome.ok);
        });
    if (!started) {
        SetSending(false);
        m_lblStatus->setText(tr("Busy: another operation is running"));
    }
}

bool ConversationReplyBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched != m_edtReply) {
        return QWidget::eventFilter(watched, e);
    }
    // Enter belongs to the box, before any shortcut of the window takes it.
    if (e->type() == QEvent::ShortcutOverride && IsEnter(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return false;
    }
    if (e->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent*>(e))) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & Qt::ShiftModifier) {
            if (!m_edtReply->isReadOnly()) {
                m_edtReply->textCursor().insertText(QStringLiteral("\n"));
                m_edtReply->ensureCursorVisible();
            }
        } else {
            Send();
        }
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
