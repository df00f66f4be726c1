#include "link/operations/SendRoutine.h"

#include "app/CMarvosa_smsDoc.h"
#include "app/CTextFile.h"
#include "link/at/AtArgument.h"
#include "link/operations/RecipientParser.h"
#include "link/operations/SendRoutineLink.h"
#include "pdu/MessageSplitter.h"
#include "services/Clock.h"
#include "services/UserInterface.h"
#include "settings/CSetting.h"

#include <QRandomGenerator>

namespace {

const QString kSending = QStringLiteral("sending SMS");
const QString kCaptionConfirm = QStringLiteral("Confirmation");
const QString kCaptionError = QStringLiteral("Error");
const QString kFillTo = QStringLiteral("Please fill the 'TO' field !");
const QString kNoMessage =
    QStringLiteral("This sms doesn't have a message, are you sure you wan to "
                   "send this sms  ?");
const QString kHasBeenSent = QStringLiteral("SMS has been sent");
// A linked part numbers itself and its message in one octet each.
constexpr int kMaxParts = 255;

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

struct SendRoutine::Addressee {
    QString entry;
    QString name;
    QString number; // checked: digits, a leading "+" at most
};

namespace {

using Stamp = SendRoutine::Stamp;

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
    run.toText = compose.toText;
    run.toText.remove(QLatin1Char('+'));
    run.text = compose.text;
    run.flash = compose.flash;
    run.hasSource = compose.source != nullptr;
    if (run.hasSource) {
        run.source = *compose.source;
    }
    run.mode = compose.mode;
    Progress(kSending);
    if (run.toText.trimmed().isEmpty()) {
        m_ui.MessageBox(kFillTo, kCaptionConfirm, MsgButtons::Ok);
        return false;
    }
    if (run.text.isEmpty() && m_ui.MessageBox(kNoMessage, kCaptionConfirm, MsgButtons::YesNo,
                                              MsgIcon::Warning) != MsgAnswer::Yes) {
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
    Progress(kSending);
    if (ParseRecipients(run.toText).isEmpty()) {
        m_ui.MessageBox(kFillTo, kCaptionConfirm, MsgButtons::Ok);
        return false;
    }
    return Execute(run);
}

int SendRoutine::DrawReference() {
    for (;;) {
        const quint32 r = m_random ? m_random() : QRandomGenerator::global()->generate();
        if (r % 65 >= 10) {
            return static_cast<int>(r % 65);
        }
    }
}

bool SendRoutine::Execute(const Run& run) {
    StartLinkedLog();
    const Stamp stamp = MakeStamp(m_clock.Now());
    QVector<Addressee> addressees;
    QStringList parts;
    if (!CheckRecipients(run.toText, addressees) || !SplitParts(run.text, parts)) {
        return false;
    }

    Progress(QStringLiteral("Log:checking connection"));
    if (!m_link.Open()) {
        return false;
    }
    Progress(QStringLiteral("Log:sending sms"));
    QStringList history = LoadHistory();
    QStringList sentNames;
    QStringList sentNumbers;
    for (const Addressee& a : addressees) {
        sentNames.append(a.name);
        sentNumbers.append(a.number);
        if (!SendToRecipient(a, parts, stamp, run.flash)) {
            m_link.Close();
            return false;
        }
        AddToHistory(history, a.entry);
    }
    SaveHistory(history);

    CSMS filed;
    ApplyStamp(filed, stamp);
    filed.m_strText = TextToFile(run.text);
    filed.m_strToNumber = sentNumbers.join(QLatin1Char(';'));
    filed.m_strToName = sentNames.join(QLatin1Char(';'));
    filed.m_strFolder = Folder::Sent();
    filed.m_bRead = 1;
    File(run, filed);

    Progress(QStringLiteral("Log:closing connection"));
    m_link.Close();
    m_ui.SetStatus(kHasBeenSent);
    if (m_sentHook) {
        m_sentHook();
    }
    return true;
}

// Every recipient is checked before the phone is asked anything, so that a bad entry cannot
// leave the message sent to some recipients and not filed.
bool SendRoutine::CheckRecipients(const QString& toText, QVector<Addressee>& out) {
    for (const Recipient& r : ParseRecipients(toText)) {
        Addressee a{r.entry, r.name, QString()};
        QString reason;
        if (!NormalizeSendNumber(r.number, a.number, reason)) {
            m_ui.MessageBox(QStringLiteral("Cannot send to \"%1\": %2.")
                                .arg(AtArgument::Printable(r.entry), reason),
                            kCaptionError, MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        out.append(a);
    }
    if (out.isEmpty()) {
        m_ui.MessageBox(kFillTo, kCaptionConfirm, MsgButtons::Ok);
        return false;
    }
    return true;
}

bool SendRoutine::SplitParts(const QString& text, QStringList& parts) {
    parts = SplitMessageText(text);
    if (parts.isEmpty()) {
        parts.append(text);
    }
    if (parts.size() > kMaxParts) {
        m_ui.MessageBox(QStringLiteral("The message is too long: it would need %1 SMS, at most "
                                       "%2 can be linked.")
                            .arg(parts.size())
                            .arg(kMaxParts),
                        kCaptionError, MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    return true;
}

bool SendRoutine::SendToRecipient(const Addressee& a, const QStringList& parts, const Stamp& stamp,
                                  bool flash) {
    CSMS work;
    ApplyStamp(work, stamp);
    work.m_strFolder = Folder::Sent();
    work.m_strToNumber = a.number;
    work.m_strToName = a.name;
    work.m_bRead = 1;
    work.m_bFlash = flash ? 1 : 0;
    const int reference = DrawReference();
    const bool linked = parts.size() > 1;
    for (int i = 0; i < parts.size(); ++i) {
        const QString line = linked ? QStringLiteral("sending linked %1").arg(i + 1)
                                    : QStringLiteral("sending single sms");
        Progress(line);
        AppendLinkedLog(line + QStringLiteral("\n\r"));
        AppendLinkedLog(QStringLiteral("Message:%1\n\r").arg(parts.at(i)));
        work.m_strText = parts.at(i);
        const bool ok = linked ? m_link.SendPart(work, true, i + 1, reference, parts.size())
                               : m_link.SendPart(work, false, 0, 0, 0);
        if (!ok) {
            return false;
        }
    }
    return true;
}

void SendRoutine::File(const Run& run, const CSMS& filed) {
    const bool keep = CSetting(m_paths).GetIsSaveToSent() != 0;
    if (run.hasSource && IsKeptMode(run.mode)) {
        if (keep) {
            if (const CSMS* stored =
                    m_store.FindRecord(CMarvosa_smsDoc::FindRule::MessageAndTime, run.source)) {
                CSMS replacement = filed;
                replacement.SetKey();
                m_store.ReplaceRecord(stored->m_nId, replacement);
            }
            return;
        }
        while (const CSMS* stored =
                   m_store.FindRecord(CMarvosa_smsDoc::FindRule::MessageAndTime, run.source)) {
            m_store.RemoveRecord(stored);
        }
        return;
    }
    if (keep) {
        CSMS keyed = filed;
        keyed.SetKey();
        m_store.AddRecord(keyed);
    }
}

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

void SendRoutine::StartLinkedLog() {
    CTextFile(&m_ui).WriteText(m_paths.LinkedLogPath(), QStringLiteral("linksms"), false);
}

void SendRoutine::AppendLinkedLog(const QString& text) {
    CTextFile(&m_ui).WriteText(m_paths.LinkedLogPath(), text, true);
}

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

void SendRoutine::AddToHistory(QStringList& history, const QString& entry) const {
    if (history.contains(entry, Qt::CaseInsensitive)) {
        return;
    }
    if (history.size() >= CSetting::kHistorySlots) {
        history.removeFirst();
    }
    history.append(entry);
}

void SendRoutine::SaveHistory(const QStringList& history) const {
    CSetting setting(m_paths);
    // Slots past the end are cleared so that the stored history stays compact.
    for (int slot = 0; slot < CSetting::kHistorySlots; ++slot) {
        setting.SetHistory(slot, history.value(slot));
    }
}
