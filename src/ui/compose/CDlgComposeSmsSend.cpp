// SPDX-License-Identifier: GPL-3.0-or-later
// Send of the compose dialog: the core's send routine on the session's worker.

#include "compose/CDlgComposeSms.h"

#include "app/CMarvosa_smsDoc.h"
#include "compose/CChoiceComboBox.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/SendOnWorker.h"
#include "desktop/WindowUserInterface.h"
#include "link/operations/RecipientParser.h"
#include "link/operations/SendRoutine.h"
#include "link/operations/SendRoutineLink.h"
#include "profile/ProfileContext.h"
#include "settings/CNotify.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <memory>

void CDlgComposeSms::SetSending(bool sending) {
    m_bSending = sending;
    // Whatever would change the boxes rests while they are read-only for the send.
    for (QWidget* w : {static_cast<QWidget*>(m_btnSend), static_cast<QWidget*>(m_btnDrafts),
                       static_cast<QWidget*>(m_btnOutbox), static_cast<QWidget*>(m_btnContact),
                       static_cast<QWidget*>(m_cmbHistory), static_cast<QWidget*>(m_cmbTemplate),
                       static_cast<QWidget*>(m_btnSmiley), static_cast<QWidget*>(m_pnlSmiley),
                       static_cast<QWidget*>(m_btnCut), static_cast<QWidget*>(m_btnPaste)}) {
        w->setEnabled(!sending && (w != m_btnContact || bool(m_picker)));
    }
    if (sending) {
        m_pnlSmiley->hide();
    }
    m_edtTo->setReadOnly(sending);
    m_edtMessage->setReadOnly(sending);
    m_btnStop->setVisible(sending);
    m_btnStop->setEnabled(sending);
    if (sending) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void CDlgComposeSms::OnSend() {
    if (m_bSending) {
        return; // one send at a time: a second click does nothing
    }
    m_session.Notify().PlayTapSound();
    if (m_session.Worker().IsBusy() || !m_session.HasStore()) {
        m_lblStatus->setText(
            m_session.HasStore()
                ? tr("Busy: %1 is still running").arg(m_session.Worker().CurrentName())
                : tr("Busy: the messages are still being read"));
        return;
    }
    m_chkFlash->hide(); // its row shows the send's progress now
    SendRoutine::Compose compose;
    compose.toText = m_edtTo->text();
    compose.text = m_edtMessage->toPlainText();
    compose.flash = m_chkFlash->isChecked();
    compose.mode = m_strMode;
    SetSending(true);
    const bool started = SendOnWorker::Start(
        m_session, compose, m_hasSource ? std::optional<CSMS>(m_source) : std::nullopt, m_lblStatus,
        this, [this](const SendOnWorker::Outcome& outcome) {
            SendEnded(outcome.ok, outcome.kept, outcome.keptRecord);
        });
    if (!started) {
        SetSending(false);
        m_lblStatus->setText(tr("Busy: another operation is running"));
    }
}

void CDlgComposeSms::OnStop() {
    if (!m_bSending) {
        return;
    }
    m_session.Worker().RequestStop();
    m_btnStop->setEnabled(false);
    m_lblStatus->setText(tr("stopping at the next wait ..."));
}

// Success closes the dialog with SentNow. A failure leaves it open: with no kept record the boxes
// stay as they were for another try, otherwise the dialog moves over to the kept record.
void CDlgComposeSms::SendEnded(bool ok, bool kept, const CSMS& keptRecord) {
    SetSending(false);
    if (ok) {
        m_bEnding = true;
        // Calls the base class directly, because accept() is overridden to ask about saving to
        // Drafts.
        QDialog::done(SentNow);
        return;
    }
    if (kept) {
        // Some recipients have it: what is left is the Outbox record the routine kept, and a
        // new send or save goes on with that one.
        m_source = keptRecord;
        m_hasSource = true;
        // The next OnSend passes this mode together with the new m_source. Only the To box is
        // rewritten; the message box keeps its text.
        m_strMode = QStringLiteral("RubahDraft");
        m_edtTo->setText(BuildRecipientText(keptRecord.m_strToName, keptRecord.m_strToNumber));
    }
}
