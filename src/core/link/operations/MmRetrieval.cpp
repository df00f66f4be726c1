// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/MmRetrieval.h"

#include "app/CMarvosa_smsDoc.h"
#include "link/mm/MmSession.h"
#include "link/mm/MmSms.h"
#include "link/operations/DeliveryLog.h"
#include "link/operations/PartsIndex.h"
#include "link/operations/RetrievalFiling.h"
#include "services/Clock.h"
#include "services/OperationControl.h"
#include "services/UserInterface.h"
#include "settings/CSetting.h"

#include <QCoreApplication>

namespace {

// Runs a notice that may not have been set: calling an empty std::function would throw.
void Call(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

// The value indexes the table, so 1 gives "SM"; a value past its end, such as 7, is shown as the
// plain number instead of reading outside it.
QString StorageName(uint storage) {
    static const char* const kNames[] = {"", "SM", "ME", "MT", "SR", "BM", "TA"};
    return storage < sizeof kNames / sizeof kNames[0] ? QString::fromLatin1(kNames[storage])
                                                      : QString::number(storage);
}

} // namespace

MmRetrieval::MmRetrieval(CSMSConnection& link) : m_link(link) {}

// Collects reasons, joined by "; ", without stopping anything. Run returns false at its end when
// at least one was noted, even if messages were filed.
void MmRetrieval::Fail(const QString& why) {
    m_failure += (m_failure.isEmpty() ? QString() : QStringLiteral("; ")) + why;
}

// Fills m_read and notes deliveries. False means the list failed or the user cancelled; messages
// read before a cancel stay in m_read and are still filed by Run, but none is then deleted. A
// single unreadable SMS object is noted through Fail and does not make this false.
bool MmRetrieval::ReadAll(MmSession& session) {
    QStringList paths;
    MmError error;
    OperationControl* control = m_link.Control();
    if (control) {
        control->Progress(QStringLiteral("Reading the messages of ") + session.What());
    }
    if (!session.Client().ListSms(session.Modem().path, paths, error)) {
        Fail(QStringLiteral("Listing the messages failed: ") + session.Fail(error));
        return false;
    }
    const QDateTime now = m_link.GetClock().Now();
    QVector<MmSms> sent;
    for (int i = 0; i < paths.size(); ++i) {
        if (control && control->Cancelled()) {
            Fail(QStringLiteral("Cancelled"));
            return false;
        }
        if (control) {
            control->Progress(QStringLiteral("Reading the messages of ") + session.What(), i,
                              int(paths.size()));
        }
        QVariantMap properties;
        if (!session.Client().SmsProperties(paths.at(i), properties, error)) {
            if (error.Gone()) {
                continue; // deleted meanwhile by someone else
            }
            Fail(QStringLiteral("Reading %1 failed: %2").arg(paths.at(i), session.Fail(error)));
            continue;
        }
        const MmSms sms = MmSms::FromProperties(paths.at(i), properties);
        const MmMapped mapped = MapMmSms(sms, m_lookup, now);
        switch (mapped.use) {
        // Left out of m_read, the message can be neither filed nor deleted, so a later retrieval
        // can take it once it is whole.
        case MmMapped::Use::Incomplete:
            m_link.WriteLog(paths.at(i) + QStringLiteral(" is still being received; left alone"),
                            true);
            continue;
        case MmMapped::Use::NotListed:
            sent.append(sms);
            continue;
        default:
            break;
        }
        ListedMessage listed;
        listed.record = mapped.record;
        listed.decode = mapped.decode;
        listed.memory = StorageName(sms.storage);
        // DeleteSaved later hands this path back to ModemManager to delete the message.
        listed.index = sms.path;
        m_link.WriteLog(QStringLiteral("SMS %1 (%2): %3")
                            .arg(sms.path, listed.memory, listed.record.m_strText.left(40)),
                        true);
        m_read.append(listed);
    }
    // Must follow the loop, since it searches the finished m_read for status reports as well as
    // using sent.
    NoteDelivery(sent);
    return true;
}

// Status reports listed as messages, and the delivery ModemManager noted on the messages it
// sent, both by reference and recipient, as the serial retrieval notes reports.
void MmRetrieval::NoteDelivery(const QVector<MmSms>& sent) {
    QVector<ReportFields> reports;
    for (const ListedMessage& m : m_read) {
        if (m.decode.ok && m.decode.type == PduType::StatusReport &&
            m.decode.report.reference >= 0) {
            reports.append(m.decode.report);
        }
    }
    for (const MmSms& s : sent) {
        // Takes submitted messages whose delivery state is below kDeliveryUnknown; the others have
        // no outcome to note.
        if (s.pduType != MmSms::kSubmit || s.deliveryState >= MmSms::kDeliveryUnknown) {
            continue;
        }
        ReportFields r;
        // The reference is cut to one byte, the range in which references repeat in the log: 300
        // becomes 44.
        r.reference = int(s.messageReference & 0xFF);
        r.recipient = s.number.startsWith(QLatin1Char('+')) ? s.number.mid(1) : s.number;
        r.status = int(s.deliveryState);
        MmTimeStamp done;
        MmTimeStamp stamp;
        r.discharged = MmTimeStamp::Parse(s.dischargeTimestamp, done) ? done.utc : QDateTime();
        // DeliveryLog::Match measures its time window from this stamp, so it must be filled: first
        // the message's own time, then the discharge time, and at last the present.
        r.submitted = MmTimeStamp::Parse(s.timestamp, stamp) ? stamp.utc
                      : r.discharged.isValid()               ? r.discharged
                                                             : m_link.GetClock().Now().toUTC();
        reports.append(r);
    }
    DeliveryLog::ApplyToFile(m_link.Paths().File(DeliveryLog::FileName()), reports,
                             [this](const QString& text) { m_link.WriteLog(text, true); });
}

// held runs parallel to m_read, so neither may be reordered between filing and this call. An index
// beyond held reads as false, which keeps that message on the phone.
void MmRetrieval::DeleteSaved(MmSession& session, const QVector<bool>& held) {
    QStringList notDeleted;
    OperationControl* control = m_link.Control();
    for (int i = 0; i < m_read.size(); ++i) {
        if (!held.value(i)) {
            continue;
        }
        if (control && control->Cancelled()) {
            Fail(QStringLiteral("Cancelled: nothing more was deleted from the phone"));
            return;
        }
        m_link.Ui().SetStatus(QStringLiteral("deleting SMS :%1").arg(i + 1));
        MmError error;
        // A message that is already gone counts as deleted, since the aim is reached.
        if (!session.Client().DeleteSms(session.Modem().path, m_read.at(i).index, error) &&
            !error.Gone()) {
            notDeleted.append(
                QStringLiteral("%1 (%2)").arg(m_read.at(i).index, session.Fail(error)));
        }
    }
    if (!notDeleted.isEmpty()) {
        const QString why =
            QStringLiteral("Not deleted from the phone: ") + notDeleted.join(QStringLiteral(", "));
        Fail(why);
        m_link.Ui().MessageBox(why, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    }
}

// Goes through open, read, file, save and delete in that order. After a failed or cancelled read
// it still files what was read; just a failed open ends it early, with a count of 0.
bool MmRetrieval::Run(CMarvosa_smsDoc& store, int* newCount) {
    UserInterface& ui = m_link.Ui();
    m_read.clear();
    m_failure.clear();
    if (newCount) {
        *newCount = 0;
    }
    ui.SetStatus(QStringLiteral("receiving SMS from mobilephone"));
    Call(m_notices.playRecSound);
    m_link.WriteLog(QStringLiteral("Open connection=") + m_link.DeviceName(), false);

    MmSession session(ui);
    if (!session.Open(m_link.DeviceName())) {
        m_failure = session.Failure();
        m_link.WriteLog(m_failure, true);
        ui.SetStatus(m_failure);
        ui.MessageBox(m_failure, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    const bool listed = ReadAll(session);

    PartsIndex noParts; // ModemManager gives linked messages joined
    RetrievalFiling filing(store, noParts);
    RetrievalFiling::Result filed = filing.File(m_read);
    filing.FileLinked(filed);
    QStringList unreadable;
    for (const ListedMessage& m : m_read) {
        if (!m.decode.ok) {
            unreadable.append(QStringLiteral("%1 (%2)").arg(m.index, m.decode.error));
        }
    }
    if (!unreadable.isEmpty()) {
        // A message left unread is no success, as on a serial line.
        Fail(QStringLiteral("%1 message(s) could not be read and stay on the phone: %2")
                 .arg(unreadable.size())
                 .arg(unreadable.join(QStringLiteral(", "))));
    }
    if (newCount) {
        *newCount = filed.added;
    }
    const bool deleting = CSetting(m_link.Paths()).GetIsHapus() != 0;
    // Saving comes before deleting, because a message removed from the phone while the store is
    // unsaved could be lost. With deletion on, the store is saved even if nothing was added, as
    // messages held from earlier may be deleted too.
    if ((filed.added > 0 || deleting) && !store.SaveStore()) {
        Fail(QStringLiteral("The store could not be saved; nothing was deleted"));
    } else if (deleting && listed) {
        DeleteSaved(session, filed.held);
    }
    QString status = QCoreApplication::translate("Retrieval", "there's ## new SMS");
    // The translated sentence must keep the "##" mark, or the count is not shown: 3 gives "there's
    // 3 new SMS".
    status.replace(QLatin1String("##"), QString::number(filed.added));
    ui.SetStatus(status);
    // Depends on what was added, not on success, so new messages are announced and the folder
    // refreshed even if saving or deleting failed.
    if (filed.added > 0) {
        if (CSetting(m_link.Paths()).GetIsLedOnNewSms() != 0) {
            Call(m_notices.ledBlink);
        }
        Call(m_notices.playNewMsgSound);
        ui.RefreshFolder();
    }
    if (!m_failure.isEmpty()) {
        m_link.WriteLog(m_failure, true);
        ui.SetStatus(m_failure);
        // A box appears here when reading broke off; failed deletions have already shown their own
        // in DeleteSaved, and other failures go to the log and the status line.
        if (!listed) {
            ui.MessageBox(m_failure, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        }
        return false;
    }
    m_link.WriteLog(QStringLiteral("Read SMS successfull"), true);
    return true;
}
