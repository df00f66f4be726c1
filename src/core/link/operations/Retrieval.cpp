// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/Retrieval.h"

#include "app/CMarvosa_smsDoc.h"
#include "link/at/AtError.h"
#include "link/at/AtReply.h"
#include "link/at/CIrdaPort.h"
#include "link/mm/MmDeviceName.h"
#include "link/operations/DeliveryLog.h"
#include "link/operations/MmRetrieval.h"
#include "link/operations/RetrievalFiling.h"
#include "services/Clock.h"
#include "services/OperationControl.h"
#include "services/UserInterface.h"
#include "settings/CSetting.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

namespace {

// ListAll and DeleteSafe both walk this table in order. The same strings are compared with the
// memory of each listed message, so an entry must match that spelling exactly.
const QString kMemories[] = {QStringLiteral("ME"), QStringLiteral("SM")};
constexpr int kDeleteLineMs = 5000;
const QString kStoreError = QStringLiteral("Error while reading from mobilephone Message Store");

// The notice hooks are optional, and calling an empty std::function would throw.
void Call(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

} // namespace

// The name callers know; the work is the Retrieval's.
bool CSMSConnection::ReadMessages(CMarvosa_smsDoc& store, int* newCount) {
    // A ModemManager device has its own retrieval class. This branch does not assign the byte
    // counts, only the failure text and the result.
    if (MmDeviceName::IsModemManager(DeviceName())) {
        MmRetrieval retrieval(*this);
        retrieval.SetNameLookup(m_lookup);
        retrieval.SetNotices(m_notices);
        const bool ok = retrieval.Run(store, newCount);
        m_lastFailure = retrieval.Failure();
        return ok;
    }
    Retrieval retrieval(*this);
    retrieval.SetNameLookup(m_lookup);
    retrieval.SetNotices(m_notices);
    const bool ok = retrieval.Run(store, newCount);
    // The counts are valid only after Run has returned, because Run fills them in a destructor on
    // its way out.
    m_bytesIn = retrieval.BytesReceived();
    m_bytesOut = retrieval.BytesSent();
    m_lastFailure = retrieval.Failure();
    return ok;
}

Retrieval::Retrieval(CSMSConnection& link) : m_link(link) {}

QString Retrieval::MemoryName(const QString& memory) {
    if (memory == QLatin1String("ME")) {
        return QStringLiteral("the phone memory (ME)");
    }
    if (memory == QLatin1String("SM")) {
        return QStringLiteral("the SIM (SM)");
    }
    return memory;
}

void Retrieval::Progress(const QString& step, int done, int total) {
    if (OperationControl* control = m_link.Control()) {
        control->Progress(step, done, total);
    }
}

// A connection without an OperationControl can never be cancelled.
bool Retrieval::Cancelled() const {
    const OperationControl* control = m_link.Control();
    return control && control->Cancelled();
}

// Opens the link, checks that the phone answers, detects the model and asks for PDU mode, in that
// order, stopping at the first step that fails. It does not call Fail: Run takes the reason from
// the link's LastFailure instead.
bool Retrieval::Connect(CIrdaPort& port) {
    UserInterface& ui = m_link.Ui();
    Progress(QStringLiteral("Connecting to ") + m_link.DeviceName());
    if (!m_link.OpenLink(port)) {
        return false;
    }
    ui.SetStatus(QCoreApplication::translate("Retrieval", "checking connection"));
    m_link.WriteLog(QStringLiteral("Send AT Command"), true);
    if (!m_link.Exchange(port, QStringLiteral("AT"), nullptr, true)) {
        return false;
    }
    ui.SetStatus(QCoreApplication::translate("Retrieval", "checking mobilephone type"));
    QString manufacturer;
    QString model;
    if (!m_link.DetectModel(port, manufacturer, model)) {
        return false;
    }
    ui.SetStatus(QCoreApplication::translate("Retrieval", "setting SMS mode"));
    // No result is used here; whether the exchange broke the link is read from the port
    // afterwards.
    m_link.SetMessageFormat(port, true);
    if (!port.IsOpen()) {
        // The exchange failed and said so; the storages cannot be read now.
        return false;
    }
    ui.SetStatus(QCoreApplication::translate("Retrieval", "setting SMS storage mode"));
    return true;
}

// Reasons add up, while the box text is kept from the first failure that has one. "A" followed by
// "B" makes the failure "A; B" but shows the box of A. Run shows that box once, right after
// filing, so a failure noted later passes an empty box and is told through the log and the status
// line.
void Retrieval::Fail(const QString& why, const QString& box) {
    m_failure += (m_failure.isEmpty() ? QString() : QStringLiteral("; ")) + why;
    if (m_box.isEmpty()) {
        m_box = box;
    }
}

// Turns the outcome for one storage into a failure text and decides whether the line can still be
// used. Only a refusal leaves m_lineTrusted as it was, since the phone did answer; the other
// failures named here clear it, which makes ListAll stop and keeps Run from deleting. Outcomes
// without a case, such as Listed, add nothing.
void Retrieval::NoteStorageFailure(const QString& memory, const RetrievalStorage::Result& result) {
    using Outcome = RetrievalStorage::Outcome;
    const QString what = QStringLiteral("Reading %1 failed: ").arg(MemoryName(memory));
    const QString box = QStringLiteral("%1,respon:%2").arg(kStoreError, result.reply);
    switch (result.outcome) {
    case Outcome::Refused: {
        // "Invalid memory index" after a count above 0 is no empty memory: say both.
        const AtReply::Reply refusal = AtReply::Classify(result.reply);
        // With three messages announced and CMS error 321 the text says that the phone counted 3
        // message(s) but refused the listing. With a count of 0, or without one, the plain refusal
        // is used.
        const QString refused =
            refusal.kind == AtReply::Kind::CmsError && refusal.code == 321 && result.announced > 0
                ? QStringLiteral("the phone counted %1 message(s) but refused the listing: ")
                      .arg(result.announced)
                : QStringLiteral("the phone refused the listing: ");
        Fail(what + refused + AtError::Describe(result.reply), box);
        return;
    }
    case Outcome::BadAnswer:
        m_lineTrusted = false;
        Fail(what + QStringLiteral("the phone answered the storage selection with ") + result.reply,
             box);
        return;
    case Outcome::Silent:
        m_lineTrusted = false;
        Fail(what + QStringLiteral("the phone did not answer ") + result.reply,
             QStringLiteral("%1,respon:%2").arg(kStoreError, QStringLiteral("no answer")));
        return;
    case Outcome::TimedOut: {
        m_lineTrusted = false;
        // A negative announced count means that no total is known: 4 listed of 10 reads "4 of 10",
        // but only "4" without the total.
        QString read = QString::number(result.listed);
        if (result.announced >= 0) {
            read += QStringLiteral(" of %1").arg(result.announced);
        }
        Fail(what + QStringLiteral("the listing stopped without its OK after %1 messages (%2)")
                        .arg(read, result.reply),
             QStringLiteral("%1,respon:%2").arg(kStoreError, QStringLiteral("no answer")));
        return;
    }
    case Outcome::TextMode:
        // A phone that does not keep the PDU mode is not one to delete from.
        m_lineTrusted = false;
        Fail(what + QStringLiteral("the phone did not stay in PDU mode: ") + result.reply,
             QStringLiteral("%1,respon:%2").arg(kStoreError, result.reply));
        return;
    case Outcome::Lost:
        m_lineTrusted = false;
        // The link's own report: the box says the connection was lost (or the phone kept
        // sending, or the user cancelled); this names the storage.
        Fail(what + result.reply, QString());
        return;
    default:
        return;
    }
}

// Collects the messages of both storages in m_read. A failure does not empty it, so what was
// listed before is still filed by StoreNew.
void Retrieval::ListAll(RetrievalStorage& storages) {
    using Outcome = RetrievalStorage::Outcome;
    int selected = 0;
    QStringList refusals;
    QString lastReply;
    // The phone memory always before the SIM.
    for (const QString& memory : kMemories) {
        if (Cancelled()) {
            // Between two waits: the port has not seen it yet.
            m_lineTrusted = false;
            Fail(QStringLiteral("Reading %1 failed: cancelled").arg(MemoryName(memory)), QString());
            return;
        }
        const QString step = QStringLiteral("Reading ") + MemoryName(memory);
        Progress(step);
        RetrievalStorage::Result result = storages.Select(memory);
        // A storage the phone does not offer is no failure by itself. It is only remembered, in
        // case the other one cannot be selected either.
        if (result.outcome == Outcome::Unsupported) {
            refusals.append(QStringLiteral("%1 (%2)").arg(memory, result.reply));
            lastReply = result.reply;
            continue;
        }
        // Listed from Select means only that the storage can be listed now. The result of List
        // replaces it, so the checks below judge the listing and not the selection.
        if (result.outcome == Outcome::Listed) {
            Progress(step, 0, result.announced);
            result = storages.List(memory, result.announced, m_read);
            Progress(step, result.listed, result.announced);
        }
        if (result.outcome != Outcome::Lost && result.outcome != Outcome::TimedOut &&
            result.outcome != Outcome::BadAnswer && result.outcome != Outcome::Silent) {
            ++selected;
        }
        NoteStorageFailure(memory, result);
        if (!m_lineTrusted) {
            return;
        }
    }
    // The outcomes left out of the count above also clear m_lineTrusted and return early. Zero
    // here therefore means that both storages were unsupported; one that was selected but refused
    // its listing has been reported already. The box shows the reply for the last one tried.
    if (selected == 0) {
        Fail(
            QStringLiteral("No message storage could be selected: the phone refused AT+CPMS for ") +
                refusals.join(QStringLiteral(" and ")),
            QStringLiteral("%1,respon:%2").arg(kStoreError, lastReply));
    }
}

// Takes the reports straight from the decoded PDUs of this retrieval, whether or not the store
// already holds their records. A report without a reference (below 0) cannot be tied to a sent
// part and is left out.
void Retrieval::NoteReports() {
    QVector<ReportFields> reports;
    for (const ListedMessage& m : m_read) {
        // Not by the store's record: reports of parts sent in one second read the same there.
        if (m.decode.ok && m.decode.type == PduType::StatusReport &&
            m.decode.report.reference >= 0) {
            reports.append(m.decode.report);
        }
    }
    DeliveryLog::ApplyToFile(m_link.Paths().File(DeliveryLog::FileName()), reports,
                             [this](const QString& text) { m_link.WriteLog(text, true); });
}

// Files what was read and gives the number of records added. The order matters: load the index,
// file the messages, save the index, and only then file the linked parts. The store itself is
// changed in memory here; Run saves it afterwards.
int Retrieval::StoreNew(CMarvosa_smsDoc& store) {
    NoteReports();
    const QString path = m_link.Paths().File(PartsIndex::FileName());
    PartsIndex parts;
    QString why;
    if (!parts.Load(path, &why)) {
        m_link.WriteLog(QStringLiteral("The parts index starts anew: ") + why, true);
    }
    // This must be asked before Save, which may create the file. An existing file is rewritten
    // even when no group is left, so that dropped groups vanish from it too, while a user without
    // linked messages gets no index file.
    const bool hadFile = QFileInfo::exists(path);
    RetrievalFiling filing(store, parts);
    RetrievalFiling::Result filed = filing.File(m_read);
    // The index is written before the linked parts go into the store: a part the store file
    // holds is then always known to the index, and a later retrieval never files it a second
    // time. Without the index they stay on the phone, out of the store, until it can be written.
    if ((hadFile || !parts.groups.isEmpty()) && !parts.Save(path, &why)) {
        const QString failure = QStringLiteral("The parts index could not be written (") + why +
                                QStringLiteral("); linked messages stay on the phone");
        m_link.WriteLog(failure, true);
        Fail(failure, QString());
    } else {
        filing.FileLinked(filed);
    }
    // The flags match m_read by position, and DeleteSafe relies on that. When the index could not
    // be saved, the linked parts are still false here and so stay on the phone.
    m_safe = filed.held;
    return filed.added;
}

// Works through each memory in turn: gathers the indexes that may go, selects the storage again
// and deletes them one by one. Run must have saved the store before. Whatever stays against the
// user's wish is gathered in m_notDeleted for Finish, except after a cancel.
void Retrieval::DeleteSafe(CIrdaPort& port, RetrievalStorage& storages) {
    UserInterface& ui = m_link.Ui();
    for (const QString& memory : kMemories) {
        // An index the listing gave two entries (" 9 " and "9") names one place: deleting it
        // for the entry that was stored would take the other with it.
        QHash<int, int> entriesAt;
        // Every entry with an index counts, also one that is not safe: an unreadable message
        // sharing the index of a stored one would be lost with it.
        for (const ListedMessage& m : m_read) {
            if (m.memory == memory && !m.index.isEmpty()) {
                ++entriesAt[m.index.toInt()];
            }
        }
        QStringList indexes;
        QStringList shared;
        for (int i = 0; i < m_read.size(); ++i) {
            const ListedMessage& m = m_read.at(i);
            if (!m_safe.at(i) || m.memory != memory || m.index.isEmpty()) {
                continue;
            }
            // A shared index is only reported, never deleted. The check for duplicates keeps the
            // same spelling from being named twice.
            QStringList& list = entriesAt.value(m.index.toInt()) > 1 ? shared : indexes;
            if (!list.contains(m.index)) {
                list.append(m.index);
            }
        }
        for (const QString& index : shared) {
            m_notDeleted.append(QStringLiteral("SMS %1 in %2 (the listing gave that index to "
                                               "more than one message)")
                                    .arg(index, memory));
        }
        if (indexes.isEmpty()) {
            continue;
        }
        // Notes the indexes from "from" up to but not including "to", all with the same reason.
        const auto notDeleted = [&](int from, int to, const QString& why) {
            for (int k = from; k < to; ++k) {
                m_notDeleted.append(
                    QStringLiteral("SMS %1 in %2 (%3)").arg(indexes.at(k), memory, why));
            }
        };
        if (!m_lineTrusted) {
            notDeleted(0, indexes.size(), QStringLiteral("the line failed before"));
            continue;
        }
        // AT+CMGD works on the storage selected now, and the SIM was selected last.
        const AtAnswer selected = storages.SelectAgain(memory);
        if (selected.kind != AtAnswer::Kind::Ok) {
            // A refusal concerns this storage only, so the next one is still tried. After any
            // other answer the loop goes on just to note the next storage's messages as not
            // deleted.
            m_lineTrusted = selected.kind == AtAnswer::Kind::Refused;
            notDeleted(0, indexes.size(),
                       QStringLiteral("selecting it again: ") + AtError::Describe(selected.final));
            m_link.ReportIfLost(port);
            continue;
        }
        for (int k = 0; k < indexes.size(); ++k) {
            // Checked before each command, so a cancel takes effect between two deletes. Messages
            // deleted so far are already in the saved store file.
            if (Cancelled()) {
                // The user asked for it: said once, without a list of what stays.
                m_lineTrusted = false;
                return;
            }
            Progress(QStringLiteral("Deleting from ") + MemoryName(memory), k, indexes.size());
            ui.SetStatus(QStringLiteral("%1%2").arg(QStringLiteral("deleting SMS :")).arg(k + 1));
            const AtAnswer a = RetrievalStorage::Ask(
                m_link, port, QStringLiteral("AT+CMGD=") + indexes.at(k), kDeleteLineMs, 2);
            if (a.kind == AtAnswer::Kind::Ok) {
                continue;
            }
            if (a.kind == AtAnswer::Kind::Refused) {
                // One refusal says nothing of the next index: go on.
                notDeleted(k, k + 1, AtError::Describe(a.final));
                continue;
            }
            // A silent or lost line: the rest cannot be deleted now.
            m_lineTrusted = false;
            // The failed index is included: a line lost at k = 2 of 5 notes the entries 2, 3 and
            // 4. The break leaves only this storage; the next one is noted by the test of
            // m_lineTrusted above.
            notDeleted(k, indexes.size(), a.final);
            m_link.ReportIfLost(port);
            break;
        }
    }
}

// Builds one sentence for all messages that failed to decode, each with its index, its memory and
// the decoder's reason. A message without an index is still counted, though it cannot be named by
// one.
QString Retrieval::Unreadable() const {
    QStringList named;
    for (const ListedMessage& m : m_read) {
        if (m.decode.ok) {
            continue;
        }
        const QString which = m.index.isEmpty() ? QStringLiteral("an SMS without a usable index")
                                                : QStringLiteral("SMS ") + m.index;
        named.append(QStringLiteral("%1 in %2 (%3)").arg(which, m.memory, m.decode.error));
    }
    if (named.isEmpty()) {
        return QString();
    }
    const QString count =
        named.size() == 1 ? QStringLiteral("1 message could not be read and stays on the phone")
                          : QStringLiteral("%1 messages could not be read and stay on the phone")
                                .arg(named.size());
    return count + QStringLiteral(": ") + named.join(QStringLiteral(", "));
}

// Adds the last failures before Run decides on its result, so it must come after DeleteSafe. The
// count shown here is replaced on the status line when Run has a failure to report.
void Retrieval::Finish(int added) {
    QString status = QCoreApplication::translate("Retrieval", "there's ## new SMS");
    status.replace(QLatin1String("##"), QString::number(added));
    m_link.Ui().SetStatus(status);
    // A message left unread is no success, whatever else went well.
    const QString unreadable = Unreadable();
    if (!unreadable.isEmpty()) {
        Fail(unreadable, QString());
    }
    // m_deleting limits this to a cancel during the delete step; an earlier one has been reported
    // where it stopped the work. The cancel also takes the place of the list of messages not
    // deleted, so no error box appears for what the user asked for.
    if (m_deleting && Cancelled()) {
        Fail(QStringLiteral("Cancelled: nothing more was deleted from the phone"), QString());
    } else if (!m_notDeleted.isEmpty()) {
        const QString why = QStringLiteral("Not deleted from the phone: ") +
                            m_notDeleted.join(QStringLiteral(", "));
        Fail(why, QString());
        m_link.Ui().MessageBox(why, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    }
}

// Connects, lists, files, saves, deletes and reports. Only a failed connection ends it early;
// later failures gather in m_failure while the remaining steps still do what they can. A false
// result can therefore come with new messages in the store and a count above 0.
bool Retrieval::Run(CMarvosa_smsDoc& store, int* newCount) {
    UserInterface& ui = m_link.Ui();
    // The object can be run again, so nothing of an earlier run may remain: m_safe has to match
    // the new m_read, and an old failure text would make a good run return false.
    m_read.clear();
    m_safe.clear();
    m_failure.clear();
    m_box.clear();
    m_notDeleted.clear();
    m_lineTrusted = true;
    m_deleting = false;
    if (newCount) {
        *newCount = 0;
    }
    ui.SetStatus(QCoreApplication::translate("Retrieval", "receiving SMS from mobilephone"));
    Call(m_notices.playRecSound);
    m_link.WriteLog(QStringLiteral("Open connection=") + m_link.DeviceName(), false);

    CIrdaPort port(m_link.GetClock());
    // Keeps the byte counts of this retrieval on every way out.
    struct Counts {
        CIrdaPort& port;
        qint64& in;
        qint64& out;
        // The struct is declared after the port and so is destroyed before it, while the counts
        // can still be read.
        ~Counts() {
            in = port.BytesReceived();
            out = port.BytesSent();
        }
    } counts{port, m_bytesIn, m_bytesOut};
    if (!Connect(port)) {
        port.Close();
        // The link's own reason comes first. "Cancelled" is used only when the link gave none.
        m_failure = m_link.LastFailure();
        if (m_failure.isEmpty() && Cancelled()) {
            m_failure = QStringLiteral("Cancelled");
        }
        return false;
    }
    // The time is taken once, so both storages work with the same moment.
    RetrievalStorage storages(m_link, port, m_lookup, m_link.GetClock().Now());
    ListAll(storages);

    const int added = StoreNew(store);
    if (newCount) {
        *newCount = added;
    }
    if (!m_box.isEmpty()) {
        ui.MessageBox(m_box, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    }
    if (port.Lost()) {
        m_link.ReportIfLost(port);
    }
    // The store is saved when something was added, and also before a delete when nothing was
    // added, because the messages about to go count as held by the store. A failed save skips the
    // deletes.
    const bool deleting = CSetting(m_link.Paths()).GetIsHapus() != 0;
    // Nothing leaves the phone before it is safe in the store file.
    if ((added > 0 || deleting) && !store.SaveStore()) {
        Fail(QStringLiteral("The store could not be saved; nothing was deleted"), QString());
    } else if (deleting && m_lineTrusted) {
        // After a silent or lost line the failure says why nothing was deleted.
        m_deleting = true;
        DeleteSafe(port, storages);
    }
    Finish(added);
    port.Close();

    // The user is told of new messages even when another step failed; m_failure is looked at only
    // afterwards.
    if (added > 0) {
        if (CSetting(m_link.Paths()).GetIsLedOnNewSms() != 0) {
            Call(m_notices.ledBlink);
        }
        Call(m_notices.playNewMsgSound);
        ui.RefreshFolder();
    }
    if (!m_failure.isEmpty()) {
        m_link.WriteLog(m_failure, true);
        ui.SetStatus(m_failure);
        return false;
    }
    m_link.WriteLog(QStringLiteral("Read SMS successfull"), true);
    return true;
}
