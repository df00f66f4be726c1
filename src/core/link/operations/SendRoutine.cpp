// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/SendRoutine.h"

#include "app/CMarvosa_smsDoc.h"
#include "app/CTextFile.h"
#include "link/at/AtArgument.h"
#include "link/mm/MmTextSplit.h"
#include "link/operations/DeliveryLog.h"
#include "link/operations/RecipientParser.h"
#include "link/operations/SendRoutineFiling.h"
#include "link/operations/SendRoutineLink.h"
#include "link/operations/SendRoutineRules.h"
#include "pdu/MessageSplitter.h"
#include "services/Clock.h"
#include "services/OperationControl.h"
#include "services/UserInterface.h"
#include "settings/CSetting.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

// The window shows these translated; the command line, which loads no translation, in English.
QString Tr(const char* text) {
    return QCoreApplication::translate("SendRoutine", text);
}
const char* const kSending = QT_TRANSLATE_NOOP("SendRoutine", "sending SMS");
const char* const kCaptionConfirm = QT_TRANSLATE_NOOP("SendRoutine", "Confirmation");
const char* const kCaptionError = QT_TRANSLATE_NOOP("SendRoutine", "Error");
const char* const kFillTo = QT_TRANSLATE_NOOP("SendRoutine", "Please fill the 'TO' field !");
const char* const kNoMessage = QT_TRANSLATE_NOOP(
    "SendRoutine", "This sms doesn't have a message, are you sure you wan to send this sms  ?");
const char* const kHasBeenSent = QT_TRANSLATE_NOOP("SendRoutine", "SMS has been sent");
constexpr int kMaxHistoryEntry = 1000;

// True when the source is the message being sent itself, so that the filing is told of it. The
// three words mean that the source only served as a starting point for another message. Case does
// not matter, and an empty mode, the default of SendSilent, counts as kept.
bool IsKeptMode(const QString& mode) {
    for (const char* word : {"Forward", "Reply", "ReCompose"}) {
        if (mode.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

struct SendRoutine::Stamp {
    QString day, month, year, hour, minute, second;
};

// The entry is what the history and the error messages use, the name is for records and reports,
// and the number is what the link gets.
struct SendRoutine::Addressee {
    QString entry;
    QString name;
    QString number; // checked: digits, a leading "+" at most
};

// How far one recipient's parts got.
struct SendRoutine::Delivery {
    int accepted = 0;
    QVector<DeliveryLog::Part> parts; // those accepted that the phone gave a reference
    bool unanswered = false;          // the first part not accepted may have gone all the same
    bool cancelled = false;           // stopped before the next part
};

// How far the run got: the first `complete` recipients got every part; last is the delivery
// of the recipient where it stopped (or of the last one).
struct SendRoutine::Reach {
    int complete = 0;
    Delivery last;
    bool anythingWent = false;
    QVector<DeliveryLog::Part> parts; // of the complete recipients
};

namespace {

using Stamp = SendRoutine::Stamp;

// Each field has two digits with a leading zero: hour 9 becomes "09" and the year 2031 becomes
// "31".
Stamp MakeStamp(const QDateTime& now) {
    return {now.toString(QStringLiteral("dd")), now.toString(QStringLiteral("MM")),
            now.toString(QStringLiteral("yy")), now.toString(QStringLiteral("HH")),
            now.toString(QStringLiteral("mm")), now.toString(QStringLiteral("ss"))};
}

void ApplyStamp(CSMS& r, const Stamp& s) {
    r.m_strDay = s.day;
    r.m_strMonth = s.month;
    r.m_strYear = s.year;
    r.m_strHour = s.hour;
    r.m_strMinute = s.minute;
    r.m_strSecond = s.second;
}

} // namespace

SendRoutine::SendRoutine(CMarvosa_smsDoc& store, UserInterface& ui, Clock& clock,
                         SendRoutineLink& link)
    : m_store(store), m_ui(ui), m_clock(clock), m_link(link), m_paths(store.Paths()) {}

bool SendRoutine::SendInteractive(const Compose& compose) {
    Run run;
    // A "+" stays: it sends the number as an international one.
    run.toText = compose.toText;
    run.text = compose.text;
    run.flash = compose.flash;
    run.hasSource = compose.source != nullptr;
    if (run.hasSource) {
        run.source = *compose.source;
    }
    run.mode = compose.mode;
    Progress(Tr(kSending));
    if (QString(run.toText).remove(QLatin1Char('+')).trimmed().isEmpty()) {
        m_ui.MessageBox(Tr(kFillTo), Tr(kCaptionConfirm), MsgButtons::Ok);
        return false;
    }
    if (run.text.isEmpty() &&
        m_ui.MessageBox(Tr(kNoMessage), Tr(kCaptionConfirm), MsgButtons::YesNo, MsgIcon::Warning) !=
            MsgAnswer::Yes) {
        m_ui.SetWaitCursor(false);
        return false;
    }
    return Execute(run);
}

bool SendRoutine::SendSilent(const CSMS& source, const QString& mode) {
    Run run;
    run.source = source; // a copy: filing may destroy the stored original
    run.hasSource = true;
    run.mode = mode;
    run.text = source.m_strText;
    run.toText = BuildRecipientText(source.m_strToName, source.m_strToNumber);
    run.flash = source.m_bFlash != 0;
    Progress(Tr(kSending));
    if (ParseRecipients(run.toText).isEmpty()) {
        m_ui.MessageBox(Tr(kFillTo), Tr(kCaptionConfirm), MsgButtons::Ok);
        return false;
    }
    return Execute(run);
}

// May be null: the uses in this class test the pointer first.
void SendRoutine::SetControl(OperationControl* control) {
    m_control = control;
    m_link.SetControl(control);
}

// The remainder of 65 lies between 0 and 64, and values below 10 are drawn again rather than
// shifted, which keeps the others equally likely. A draw of 139 leaves 9 and is repeated; 140
// leaves 10 and is taken. A source set from outside must sooner or later give a remainder of 10 or
// more, or the loop does not end.
int SendRoutine::DrawReference() {
    for (;;) {
        const quint32 r = m_random ? m_random() : QRandomGenerator::global()->generate();
        if (r % 65 >= 10) {
            return static_cast<int>(r % 65);
        }
    }
}

bool SendRoutine::Execute(const Run& run) {
    m_keptId = 0;
    if (!m_link.SplitsItself()) {
        StartLinkedLog();
    }
    const Stamp stamp = MakeStamp(m_clock.Now());
    QVector<Addressee> addressees;
    QStringList parts;
    if (!CheckRecipients(run.toText, addressees)) {
        return false;
    }
    if (m_link.SplitsItself()) {
        // Cut by the link, in parts of its own size: the whole text goes as one.
        const int needed = MmTextSplit::Of(run.text).parts;
        if (needed > SendRoutineRules::kMaxParts) {
            m_ui.MessageBox(QStringLiteral("The message is too long: it would need %1 SMS, at "
                                           "most %2 can be linked.")
                                .arg(needed)
                                .arg(SendRoutineRules::kMaxParts),
                            kCaptionError, MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        parts = QStringList{run.text};
    } else if (!SplitParts(run.text, parts)) {
        return false;
    }

    Progress(QStringLiteral("Log:checking connection"));
    if (!m_link.Open()) {
        return false;
    }
    SendRoutineFiling filing(
        m_store, m_save ? m_save : [this] { return m_store.SaveStore(); });
    const bool keptSource = run.hasSource && IsKeptMode(run.mode);
    if (!filing.Begin(keptSource ? &run.source : nullptr, OutboxCopy(run, addressees, stamp))) {
        // Unrecorded, a send cut short would leave no trace of what the phone took.
        m_link.Close();
        m_ui.MessageBox(QStringLiteral("The SMS was not sent: the store could not be saved, so "
                                       "the message could not wait in the Outbox while it goes."),
                        Tr(kCaptionError), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    Progress(QStringLiteral("Log:sending sms"));
    const Reach reach = SendToAll(addressees, parts, stamp, run.flash, [&](int complete) {
        Reach soFar;
        soFar.complete = complete;
        soFar.anythingWent = true;
        QStringList names;
        filing.Progress(Settle(run, addressees, soFar, stamp, names));
    });
    QStringList sentNames;
    m_unsaved = !filing.End(Settle(run, addressees, reach, stamp, sentNames));
    m_keptId = filing.Kept();
    // Those filed on disk while the run went on are not named.
    const QStringList notFiled = sentNames.mid(filing.ServedOnDisk());
    if (m_unsaved && !notFiled.isEmpty()) {
        // On disk the message still waits in the Outbox; sending it from there sends it twice.
        m_ui.MessageBox(QStringLiteral("The phone took the SMS for %1, but it could not be moved "
                                       "out of the Outbox: the store could not be saved. Do not "
                                       "send it again to them from the Outbox.")
                            .arg(notFiled.join(QStringLiteral(", "))),
                        Tr(kCaptionError), MsgButtons::Ok, MsgIcon::Error);
    }
    const QString deliveryProblem = NoteDelivery(run, reach, stamp);
    const bool allSent = reach.complete == addressees.size();
    if (!allSent) {
        m_link.Close();
        if (reach.last.cancelled) {
            m_ui.SetStatus(Tr(QT_TRANSLATE_NOOP("SendRoutine", "sending SMS cancelled")));
        }
        if (reach.anythingWent) {
            QStringList rest;
            for (int i = reach.complete; i < addressees.size(); ++i) {
                rest.append(addressees.at(i).name);
            }
            ReportPartial(addressees.at(reach.complete), reach.last, int(parts.size()), sentNames,
                          rest);
        }
        return false;
    }
    Progress(QStringLiteral("Log:closing connection"));
    m_link.Close();
    m_ui.SetStatus(Tr(kHasBeenSent));
    if (!deliveryProblem.isEmpty()) {
        m_ui.SetStatus(deliveryProblem);
    }
    if (m_sentHook) {
        m_sentHook();
    }
    return true;
}

// What the run comes to for the store: the recipients who got every part go to Sent (and to
// the history, saved when all did), the others stay in the Outbox.
SendRoutineFiling::Outcome SendRoutine::Settle(const Run& run, const QVector<Addressee>& addressees,
                                               const Reach& reach, const Stamp& stamp,
                                               QStringList& sentNames) const {
    SendRoutineFiling::Outcome outcome;
    outcome.keepSent = CSetting(m_paths).GetIsSaveToSent() != 0;
    outcome.anythingWent = reach.anythingWent;
    QStringList sentNumbers;
    QStringList entries;
    for (int i = 0; i < addressees.size(); ++i) {
        const Addressee& a = addressees.at(i);
        if (i < reach.complete) {
            sentNames.append(a.name);
            sentNumbers.append(a.number);
            entries.append(a.entry);
        } else {
            outcome.restNames.append(a.name);
            outcome.restNumbers.append(a.number);
        }
    }
    if (outcome.restNumbers.isEmpty()) {
        // The recipients of the message as one entry, so that choosing it sends to them all
        // again; a list too long to be worth keeping (a whole address book) is not kept.
        const QString entry = entries.join(QLatin1Char(';'));
        if (entry.size() <= kMaxHistoryEntry) {
            QStringList history = LoadHistory();
            AddToHistory(history, entry);
            SaveHistory(history);
        }
    }
    if (!sentNumbers.isEmpty()) {
        outcome.sent = SentCopy(run, sentNames, sentNumbers, stamp);
    }
    return outcome;
}

// Names and numbers are joined in the same order, so the nth name belongs to the nth number.
// SentCopy keeps to this as well.
CSMS SendRoutine::OutboxCopy(const Run& run, const QVector<Addressee>& addressees,
                             const Stamp& stamp) const {
    QStringList names;
    QStringList numbers;
    for (const Addressee& a : addressees) {
        names.append(a.name);
        numbers.append(a.number);
    }
    CSMS r;
    ApplyStamp(r, stamp);
    r.m_strText = run.text; // as it goes out, so that sending it again sends the same
    r.m_strToNumber = numbers.join(QLatin1Char(';'));
    r.m_strToName = names.join(QLatin1Char(';'));
    r.m_strFolder = Folder::Outbox();
    r.m_bRead = 1;
    r.m_bFlash = run.flash ? 1 : 0;
    return r;
}

CSMS SendRoutine::SentCopy(const Run& run, const QStringList& names, const QStringList& numbers,
                           const Stamp& stamp) const {
    CSMS r;
    ApplyStamp(r, stamp);
    // Unlike the Outbox copy, this one will not be sent from the Outbox again, so the prefix may
    // be cut off as the settings say.
    r.m_strText = TextToFile(run.text);
    r.m_strToNumber = numbers.join(QLatin1Char(';'));
    r.m_strToName = names.join(QLatin1Char(';'));
    r.m_strFolder = Folder::Sent();
    r.m_bRead = 1;
    return r;
}

// The parts of the recipients filed in Sent go to the delivery log, so that their status
// reports can be matched; without a Sent record there is nothing to show them on. Gives what
// went wrong, empty when nothing did.
QString SendRoutine::NoteDelivery(const Run& run, const Reach& reach, const Stamp& stamp) const {
    if (reach.parts.isEmpty() || CSetting(m_paths).GetIsSaveToSent() == 0) {
        return QString();
    }
    const QString path = m_paths.File(DeliveryLog::FileName());
    DeliveryLog log;
    QString why;
    log.Load(path, &why); // a damaged log starts anew
    const QString recordStamp =
        stamp.year + stamp.month + stamp.day + stamp.hour + stamp.minute + stamp.second;
    const QString text = TextToFile(run.text);
    for (DeliveryLog::Part p : reach.parts) {
        p.stamp = recordStamp;
        p.text = text;
        log.parts.append(p);
    }
    if (!log.Save(path, &why)) {
        return QStringLiteral("SMS has been sent, but its delivery cannot be followed: ") + why;
    }
    return QString();
}

// Said once the link has shown why the part failed.
void SendRoutine::ReportPartial(const Addressee& failed, const Delivery& d, int parts,
                                const QStringList& sentTo, const QStringList& rest) {
    // Without a name of its own a recipient has the number in both fields, and it is then shown
    // once.
    const QString who = failed.name == failed.number
                            ? failed.number
                            : QStringLiteral("%1 (%2)").arg(failed.name, failed.number);
    m_ui.MessageBox(
        SendRoutineRules::PartialReport({who, d.accepted, parts, d.unanswered, sentTo, rest}),
        QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
}

// Every recipient is checked before the phone is asked anything, so that a bad entry cannot
// leave the message sent to some recipients and not filed.
bool SendRoutine::CheckRecipients(const QString& toText, QVector<Addressee>& out) {
    for (const Recipient& r : ParseRecipients(toText)) {
        Addressee a{r.entry, r.name, QString()};
        QString reason;
        if (!NormalizeSendNumber(r.number, a.number, reason)) {
            m_ui.MessageBox(SendRoutineRules::CannotSendTo(r.entry, reason), Tr(kCaptionError),
                            MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        out.append(a);
    }
    if (out.isEmpty()) {
        m_ui.MessageBox(Tr(kFillTo), Tr(kCaptionConfirm), MsgButtons::Ok);
        return false;
    }
    return true;
}

bool SendRoutine::SplitParts(const QString& text, QStringList& parts) {
    QString error;
    if (SendRoutineRules::SplitForSending(text, parts, error)) {
        return true;
    }
    m_ui.MessageBox(error, Tr(kCaptionError), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

SendRoutine::Reach SendRoutine::SendToAll(const QVector<Addressee>& addressees,
                                          const QStringList& parts, const Stamp& stamp, bool flash,
                                          const std::function<void(int)>& served) {
    Reach reach;
    for (int i = 0; i < addressees.size(); ++i) {
        reach.last =
            SendToRecipient(addressees.at(i), i, int(addressees.size()), parts, stamp, flash);
        reach.anythingWent = reach.anythingWent || reach.last.accepted > 0 || reach.last.unanswered;
        if (reach.last.accepted < parts.size()) {
            break;
        }
        ++reach.complete;
        reach.parts += reach.last.parts;
        if (reach.complete < addressees.size()) {
            served(reach.complete);
        }
    }
    return reach;
}

SendRoutine::Delivery SendRoutine::SendToRecipient(const Addressee& a, int nth, int recipients,
                                                   const QStringList& parts, const Stamp& stamp,
                                                   bool flash) {
    CSMS work;
    ApplyStamp(work, stamp);
    work.m_strFolder = Folder::Sent();
    work.m_strToNumber = a.number;
    work.m_strToName = a.name;
    work.m_bRead = 1;
    work.m_bFlash = flash ? 1 : 0;
    const int reference = DrawReference();
    const int count = int(parts.size());
    const bool linked = count > 1;
    Delivery d;
    for (int i = 0; i < count; ++i) {
        // Between parts only: a part under way is finished, so the phone is never left
        // waiting in the middle of one.
        if (m_control && m_control->Cancelled()) {
            d.cancelled = true;
            return d;
        }
        if (m_control) {
            m_control->Progress(PartStep(a, i + 1, count, nth + 1, recipients), nth * count + i,
                                recipients * count);
        }
        const QString line = linked ? QStringLiteral("sending linked %1").arg(i + 1)
                                    : QStringLiteral("sending single sms");
        Progress(line);
        if (!m_link.SplitsItself()) {
            AppendLinkedLog(line + QStringLiteral("\n\r"));
            AppendLinkedLog(QStringLiteral("Message:%1\n\r").arg(parts.at(i)));
        }
        work.m_strText = parts.at(i);
        const SendRoutineLink::Part result =
            linked ? m_link.SendPart(work, true, i + 1, reference, count)
                   : m_link.SendPart(work, false, 0, 0, 0);
        if (result != SendRoutineLink::Part::Accepted) {
            d.unanswered = result == SendRoutineLink::Part::Unanswered;
            // A cancel that ended the link's wait before the part was announced.
            d.cancelled = m_control && m_control->Cancelled();
            return d;
        }
        ++d.accepted;
        if (m_link.LastReference() >= 0) {
            DeliveryLog::Part sent;
            sent.recipient = a.number;
            sent.part = i + 1;
            sent.parts = count;
            sent.reference = m_link.LastReference();
            sent.sent = m_clock.Now().toUTC();
            d.parts.append(sent);
        }
    }
    if (m_control && nth + 1 == recipients) {
        m_control->Progress(PartStep(a, count, count, recipients, recipients), recipients * count,
                            recipients * count);
    }
    return d;
}

// Here nth counts from 1, for display, while SendToRecipient counts from 0 and adds one.
QString SendRoutine::PartStep(const Addressee& a, int part, int parts, int nth, int recipients) {
    const QString who = AtArgument::Printable(a.name == a.number ? a.number : a.name);
    if (parts == 1) {
        return QStringLiteral("sending to %1, recipient %2 of %3")
            .arg(who)
            .arg(nth)
            .arg(recipients);
    }
    return QStringLiteral("sending part %1 of %2 to %3, recipient %4 of %5")
        .arg(part)
        .arg(parts)
        .arg(who)
        .arg(nth)
        .arg(recipients);
}

// Gives the text as sent unless both settings are on and it begins with a prefix that is not
// empty, whatever the case of its letters. With the prefix "Hi " the text "hi there" is filed as
// "there".
QString SendRoutine::TextToFile(const QString& sentText) const {
    const CSetting setting(m_paths);
    if (!setting.GetIsSaveSmsPrefix() || !setting.GetIsSmsPrefix()) {
        return sentText;
    }
    const QString prefix = setting.GetSmsPrefix();
    if (prefix.isEmpty() || !sentText.startsWith(prefix, Qt::CaseInsensitive)) {
        return sentText;
    }
    return sentText.mid(prefix.size());
}

void SendRoutine::Progress(const QString& text) {
    if (m_progress) {
        m_progress(text);
    } else {
        m_ui.SetStatus(text);
    }
}

// Execute calls this once, before any part appends to the log.
void SendRoutine::StartLinkedLog() {
    CTextFile(&m_ui).WriteText(m_paths.LinkedLogPath(), QStringLiteral("linksms"), false);
}

void SendRoutine::AppendLinkedLog(const QString& text) {
    CTextFile(&m_ui).WriteText(m_paths.LinkedLogPath(), text, true);
}

// Empty slots are skipped and the order is kept, so the first entry is the one that AddToHistory
// drops when room is needed.
QStringList SendRoutine::LoadHistory() const {
    const CSetting setting(m_paths);
    QStringList history;
    for (int slot = 0; slot < CSetting::kHistorySlots; ++slot) {
        const QString entry = setting.GetHistory(slot);
        if (!entry.isEmpty()) {
            history.append(entry);
        }
    }
    return history;
}

// A known entry keeps its place and its spelling. When all slots are taken, the first entry goes,
// the others move up by one and the new one comes last.
void SendRoutine::AddToHistory(QStringList& history, const QString& entry) const {
    if (history.contains(entry, Qt::CaseInsensitive)) {
        return;
    }
    if (history.size() >= CSetting::kHistorySlots) {
        history.removeFirst();
    }
    history.append(entry);
}

// The list fits the slots: LoadHistory reads no more than there are, and AddToHistory drops an
// entry before it adds to a full list.
void SendRoutine::SaveHistory(const QStringList& history) const {
    // Slots past the end are cleared so that the stored history stays compact; the fifteen
    // slots are one rewrite of the settings file.
    CSetting(m_paths).SetHistoryEntries(history);
}
