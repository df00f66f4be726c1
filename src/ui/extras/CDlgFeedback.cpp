// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/CDlgFeedback.h"

#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "extras/FeedbackMessage.h"
#include "link/operations/SendRoutine.h"
#include "link/operations/SendRoutineLink.h"
#include "profile/ProfileContext.h"
#include "settings/CNotify.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Collects a name, an e-mail address and a comment and hands them to the phone worker as one
// message record. Send refuses to start while another send runs, without a feedback number or with
// an empty field; otherwise it builds the record, locks the buttons through SetSending and starts
// a worker job. The job's result comes back to Sent, which unlocks the form and closes it only on
// success. The flag m_bSending ties these steps together: it blocks a second Send and keeps reject
// from closing the dialog meanwhile.
QString Error() {
    return CDlgFeedback::tr("Error");
}
QString Info() {
    return CDlgFeedback::tr("Info");
}

// Makes the grey remark shown to the right of a field.
QLabel* Note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setEnabled(false); // drawn as a quiet hint
    return l;
}
} // namespace

CDlgFeedback::CDlgFeedback(DesktopSession& session, const QString& number, QWidget* parent)
    : QDialog(parent), m_session(session), m_strNumber(number) {
    setObjectName(QStringLiteral("CDlgFeedback"));
    setWindowTitle(tr("Dialog"));

    m_lblIntro = new QLabel(this);
    m_lblIntro->setObjectName(QStringLiteral("lblIntro"));
    m_lblIntro->setWordWrap(true);
    // IsSetUp reads m_strNumber, which the initializer list has already filled, so the text chosen
    // here agrees with the state of the Send button below.
    m_lblIntro->setText(IsSetUp() ? tr("This form sends your comments to the makers of Marvosa SMS "
                                       "as an SMS through your phone.")
                                  : tr("Feedback is not set up in this build: it has no feedback "
                                       "number, so this form cannot send anything."));

    m_edtName = new QLineEdit(this);
    m_edtName->setObjectName(QStringLiteral("m_edtName"));
    m_edtName->setAccessibleName(tr("Name"));
    // The three limits bound the whole message: 10 + 1 + 30 + 1 + 110 = 152 characters, counting
    // the two colons that join the parts.
    m_edtName->setMaxLength(FeedbackMessage::kNameLimit);
    m_edtEmail = new QLineEdit(this);
    m_edtEmail->setObjectName(QStringLiteral("m_edtEmail"));
    m_edtEmail->setAccessibleName(tr("Email"));
    m_edtEmail->setMaxLength(FeedbackMessage::kEmailLimit);
    m_edtComments = new QPlainTextEdit(this);
    m_edtComments->setObjectName(QStringLiteral("m_edtComments"));
    m_edtComments->setAccessibleName(tr("Comments"));
    // Tab moves on to the next field instead of typing a tab character into the comment.
    m_edtComments->setTabChangesFocus(true);
    m_edtComments->setFixedHeight(m_edtComments->fontMetrics().lineSpacing() * 4 + 12);
    // A multi-line edit has no length limit of its own: cut what goes beyond it.
    connect(m_edtComments, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_edtComments->toPlainText();
        if (text.size() <= FeedbackMessage::kCommentLimit)
            return;
        // Setting the text fires textChanged again; that inner call sees exactly kCommentLimit
        // characters and returns, so the recursion ends after one step. Pasting 150 characters
        // thus leaves the first 110.
        m_edtComments->setPlainText(text.left(FeedbackMessage::kCommentLimit));
        // Replacing the text puts the cursor at the start, so it is moved back to the end for
        // typing to go on there.
        m_edtComments->moveCursor(QTextCursor::End);
    });

    auto* form = new QGridLayout;
    auto addRow = [&](int row, const QString& label, QWidget* field, const QString& note) {
        auto* l = new QLabel(label, this);
        // The buddy makes the label's "&" shortcut, such as Alt+N for the name, move the focus to
        // the field.
        l->setBuddy(field);
        form->addWidget(l, row, 0, Qt::AlignTop);
        form->addWidget(field, row, 1);
        form->addWidget(Note(note, this), row, 2, Qt::AlignTop);
    };
    addRow(0, tr("&Name"), m_edtName, tr("max.10 chars"));
    addRow(1, tr("&Email"), m_edtEmail, tr("max.30 chars"));
    addRow(2, tr("&Comments"), m_edtComments, tr("max.\n110 chars"));
    form->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    auto* question = buttons->addButton(QStringLiteral("?"), QDialogButtonBox::HelpRole);
    question->setObjectName(QStringLiteral("btnQuestion"));
    question->setToolTip(tr("What sending feedback costs"));
    question->setAccessibleName(question->toolTip());
    // AcceptRole only places the button here: the box's accepted signal is not connected, so a
    // click runs Send and the dialog stays open until Sent accepts it.
    m_btnSend = buttons->addButton(tr("Send"), QDialogButtonBox::AcceptRole);
    m_btnSend->setObjectName(QStringLiteral("btnSend"));
    m_btnSend->setEnabled(IsSetUp());
    if (!IsSetUp())
        m_btnSend->setToolTip(m_lblIntro->text());
    m_btnCancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(question, &QPushButton::clicked, this, &CDlgFeedback::ShowInfo);
    connect(m_btnSend, &QPushButton::clicked, this, &CDlgFeedback::Send);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblIntro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(440, sizeHint().height());
    m_edtName->setFocus();
}

void CDlgFeedback::ShowInfo() {
    m_session.Ui().MessageBox(tr("This feature can be used if your operator can send "
                                 "the sms internationally, the charge is international"),
                              Info(), MsgButtons::Ok, MsgIcon::Information);
}

// Reports only the first empty field, in the order of the form, and puts the focus there. With a
// name but neither address nor comment, the user is told about the address alone. A field holding
// just spaces counts as filled.
bool CDlgFeedback::CheckFields() {
    const struct {
        QWidget* field;
        bool empty;
        // Kept untranslated: QT_TR_NOOP only marks the text for the translation tools, and tr()
        // looks it up when the message is shown.
        const char* message;
    } checks[] = {
        {m_edtName, m_edtName->text().isEmpty(), QT_TR_NOOP("Name field is empty")},
        {m_edtEmail, m_edtEmail->text().isEmpty(), QT_TR_NOOP("Email addres is empty")},
        {m_edtComments, m_edtComments->toPlainText().isEmpty(),
         QT_TR_NOOP("Your message is empty")},
    };
    for (const auto& c : checks) {
        if (!c.empty)
            continue;
        m_session.Ui().MessageBox(tr(c.message), Error(), MsgButtons::Ok, MsgIcon::Error);
        c.field->setFocus();
        return false;
    }
    return true;
}

void CDlgFeedback::Send() {
    if (m_bSending)
        return;
    // Send is public, so a caller can get here even though the button is disabled without a
    // number.
    if (!IsSetUp()) {
        // Nobody would get it, and the user would still pay for it.
        m_session.Ui().MessageBox(m_lblIntro->text(), Info(), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (!CheckFields())
        return;
    // The fields are read here, before the job starts, so the worker gets a finished record and
    // touches no widget.
    const CSMS record =
        FeedbackMessage::Record(m_edtName->text(), m_edtEmail->text(), m_edtComments->toPlainText(),
                                m_strNumber, m_session.GetClock().Now());
    // A local reference lets the job capture the session without capturing the dialog.
    DesktopSession& s = m_session;
    s.Ui().SetStatus(tr("sending SMS"));
    // Locked before Start, so the form is already in its sending state when the job begins; a
    // refused start undoes it below.
    SetSending(true);
    const bool started = s.Worker().Start(
        tr("Feedback"),
        [&s, record](OperationControl& control) {
            // The link and the routine live only as long as the job; the routine is declared after
            // the link it uses and is therefore destroyed first.
            PhoneSendLink link(s.Paths(), s.Ui(), s.GetClock(), s.Profile().DeviceOverride());
            SendRoutine routine(s.Store(), s.Ui(), s.GetClock(), link);
            CNotify& notify = s.Notify();
            routine.SetSentHook([&notify] { notify.PlaySentSound(); });
            routine.SetControl(&control);
            return routine.SendSilent(record);
        },
        this, [this](bool ok) { Sent(ok); });
    // A refused start is handled here in full: the form is unlocked and the fields keep their text
    // for another try.
    if (!started) {
        SetSending(false);
        m_session.Ui().MessageBox(
            tr("The phone is busy with another operation; send again when it ends."), Info(),
            MsgButtons::Ok, MsgIcon::Information);
    }
}

// Runs when the job has ended, whether or not the message went. Unlocking, the save and
// sendFinished happen in both cases; the thanks and the closing only after success.
void CDlgFeedback::Sent(bool ok) {
    SetSending(false);
    m_session.ScheduleSave(0);
    Q_EMIT sendFinished(ok);
    if (!ok)
        return; // the send routine has said why; the fields stay for another try
    m_session.Ui().SetStatus(tr("SMS has been sent"));
    m_session.Ui().MessageBox(
        tr("Thank you for your message, we will answer your inquiry shortly."), Info(),
        MsgButtons::Ok, MsgIcon::Information);
    accept();
}

// The one place that changes m_bSending, so flag, buttons and cursor stay in step. Send comes back
// only when a number is set up.
void CDlgFeedback::SetSending(bool sending) {
    m_bSending = sending;
    m_btnSend->setEnabled(!sending && IsSetUp());
    m_btnCancel->setEnabled(!sending);
    if (sending)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Escape and the window's close button also end up here in a QDialog, so this check covers them as
// well as Cancel, whose button is disabled during a send.
void CDlgFeedback::reject() {
    if (!m_bSending)
        QDialog::reject();
}
