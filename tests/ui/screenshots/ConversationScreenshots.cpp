// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConversationScreenshots.h"

#include "app/CMarvosa_smsDoc.h"
#include "app/ConversationList.h"
#include "app/PartyKey.h"
#include "conversations/ConversationReplyBox.h"
#include "conversations/ConversationsPane.h"
#include "desktop/DesktopSession.h"
#include "link/operations/DeliveryLog.h"
#include "link/operations/DeliveryState.h"
#include "main/CMainFrame.h"
#include "main/CMarvosa_smsView.h"
#include "settings/CColourPicker.h"
#include "settings/CSetting.h"

#include <QApplication>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QToolButton>
#include <optional>

namespace {

// Makes up a conversation with the sender of the newest suitable Inbox message and takes three
// pictures of the main window showing it. The invented messages get times counted from that
// sender's message and go into the store. Matching entries go into the delivery log on disk, and
// only then is the conversation opened. A missing sender or an unwritable log ends the work early
// with 1; after that each picture that cannot be written adds one to the result.
bool Save(QWidget* w, const QString& outDir, const QString& name) {
    QApplication::processEvents();
    const QString path = outDir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w->grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

// The record keeps its year in two digits, counted from 2000: "24" becomes 2024. An empty field
// reads as 0, which for month or day gives an invalid date.
QDateTime TimeOf(const CSMS& r) {
    return QDateTime(QDate(2000 + r.m_strYear.toInt(), r.m_strMonth.toInt(), r.m_strDay.toInt()),
                     QTime(r.m_strHour.toInt(), r.m_strMinute.toInt(), r.m_strSecond.toInt()));
}

// The reverse of TimeOf: each field is written as two digits, so 2024 becomes "24" and the month 3
// becomes "03".
void SetTime(CSMS& r, const QDateTime& t) {
    const auto two = [](int n) {
        return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
    };
    r.m_strYear = two(t.date().year()), r.m_strMonth = two(t.date().month());
    r.m_strDay = two(t.date().day()), r.m_strHour = two(t.time().hour());
    r.m_strMinute = two(t.time().minute()), r.m_strSecond = two(t.time().second());
}

// The newest received message that has a number: its sender is the one talked with.
std::optional<CSMS> NewestSender(const CMarvosa_smsDoc& store) {
    std::optional<CSMS> newest;
    for (const CSMS& r : store.Records()) {
        // Status reports sit among the received messages but are nobody's talk, so they are passed
        // over. With >= the later one in the store's order wins when two stamps are equal.
        if (r.IsInFolder(Folder::Inbox()) && !r.m_strFromNumber.isEmpty() &&
            !ConversationList::IsStatusReport(r.m_strText) &&
            (!newest || ConversationList::StampOf(r) >= ConversationList::StampOf(*newest))) {
            newest = r;
        }
    }
    return newest;
}

} // namespace

int SaveConversations(CMainFrame* frame, DesktopSession& session, const QString& outDir) {
    CMarvosa_smsDoc& store = session.Store();
    const std::optional<CSMS> sender = NewestSender(store);
    if (!sender) {
        QTextStream(stderr) << "no received message to talk about in the conversation pictures\n";
        return 1;
    }
    const CSMS first = *sender;
    const QDateTime start = TimeOf(first);
    // Builds one message of the talk, the given minutes after the sender's own. The folder decides
    // the side: Inbox fills the "from" fields with the other party, the others fill the "to"
    // fields.
    const auto message = [&](const QString& folder, const QString& text, qint64 minutes) {
        CSMS r;
        r.m_strFolder = folder;
        r.m_strText = text;
        r.m_bRead = 1;
        if (folder == Folder::Inbox()) {
            r.m_strFrom = first.m_strFrom, r.m_strFromNumber = first.m_strFromNumber;
        } else {
            r.m_strToNumber = first.m_strFromNumber, r.m_strToName = first.m_strFrom;
        }
        SetTime(r, start.addSecs(minutes * 60));
        return r;
    };
    // The places in this list matter: 0, 2 and 3 are the sent messages that get a delivery entry
    // below. An offset such as 24 * 60 + 2 is one day and two minutes after the start, so the talk
    // runs over two days.
    const std::vector<CSMS> talk = {
        message(Folder::Sent(), QStringLiteral("Thanks! I'll be there at seven."), 3),
        message(Folder::Inbox(),
                QStringLiteral("Great, see you then. Bring the photos from last weekend if you "
                               "can, everyone keeps asking about them and I promised you would."),
                11),
        message(Folder::Sent(),
                QStringLiteral("Running a little late, the train is stuck "
                               "outside the station."),
                24 * 60 + 2),
        message(Folder::Sent(), QStringLiteral("Here now, at the front entrance."), 24 * 60 + 31),
        message(Folder::Outbox(), QStringLiteral("Did you get my messages?"), 24 * 60 + 40),
    };
    store.AddRecords(talk);
    // The first reply was delivered, the second was not; the third is sent with no word yet.
    DeliveryLog log;
    // What the log already holds is read first, so that saving adds to it instead of replacing it.
    log.Load(session.Paths().File(DeliveryLog::FileName()), nullptr);
    // One log entry for a sent message, carrying the stamp, text and recipient of its record. A
    // negative status means that no report has come, so the report times stay unset; otherwise the
    // report is dated 75 seconds after sending.
    const auto part = [&](const CSMS& r, int status) {
        DeliveryLog::Part p;
        p.stamp = DeliveryState::RecordStamp(r);
        p.text = r.m_strText;
        p.recipient = r.m_strToNumber;
        // Grows with the log, so the three entries get different references: 40, 41 and 42 if the
        // log was empty.
        p.reference = 40 + int(log.parts.size());
        p.sent = TimeOf(r).toUTC();
        p.status = status;
        if (status >= 0) {
            p.reported = p.sent.addSecs(75);
            p.noted = p.reported;
        }
        return p;
    };
    log.parts.append(part(talk[0], 0x00));
    log.parts.append(part(talk[2], 0x46));
    log.parts.append(part(talk[3], -1));
    QString why;
    if (!log.Save(session.Paths().File(DeliveryLog::FileName()), &why)) {
        QTextStream(stderr) << "cannot write the delivery log: " << why << "\n";
        return 1;
    }

    frame->findChild<QToolButton*>(QStringLiteral("m_chkConversations"))->setChecked(true);
    ConversationsPane* pane = frame->View()->Conversations();
    pane->Open(PartyKey::Of(first.m_strFromNumber));
    // Save gives true on success, so the negation counts 1 for a picture that failed.
    int failures = !Save(frame, outDir, QStringLiteral("main-conversations"));
    pane->ReplyBox()->Editor()->setPlainText(QStringLiteral("On my way, see you in ten minutes"));
    pane->ReplyBox()->Editor()->setFocus();
    failures += !Save(frame, outDir, QStringLiteral("main-conversation-reply"));
    // "Automatic": the desktop's own colours (a dark desktop's too).
    const int theme = CSetting(session.Paths()).GetBgColor();
    // The setting belongs to the profile, so it is changed for one picture only. The old value is
    // put back and applied again afterwards.
    CSetting(session.Paths()).SetBgColor(CColourPicker::kAutomatic);
    frame->View()->ApplyBackground();
    failures += !Save(frame, outDir, QStringLiteral("main-conversations-automatic"));
    CSetting(session.Paths()).SetBgColor(theme);
    frame->View()->ApplyBackground();
    return failures;
}
