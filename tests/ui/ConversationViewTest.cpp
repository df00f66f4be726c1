// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "VirtualPhone.h"
#include "conversations/ConversationListModel.h"
#include "conversations/ConversationReplyBox.h"
#include "conversations/ConversationThreadModel.h"
#include "conversations/ConversationsPane.h"
#include "link/operations/DeliveryLog.h"
#include "phone/PduBuilder.h"
#include "profile/StoreLock.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>

namespace {

using Mark = ConversationThreadModel::Mark;

const QString kAnn = QStringLiteral("+6281234567890");
const QString kBob = QStringLiteral("+4915112345678");

CSMS From(const QString& number, const QString& text, const char* day, const char* hour,
          int read = 0) {
    CSMS r = UiSms("Inbox", number, text, QLatin1String(day), QLatin1String(hour), read);
    r.m_strFromNumber = number;
    r.m_strToNumber.clear();
    r.m_strToName.clear();
    return r;
}

CSMS To(const QString& folder, const QString& number, const QString& text, const char* day,
        const char* hour) {
    CSMS r = UiSms(folder, QString(), text, QLatin1String(day), QLatin1String(hour), 1);
    r.m_strFromNumber.clear();
    r.m_strToNumber = number;
    r.m_strToName = number;
    return r;
}

class ConversationView : public UiTest {
protected:
    // Ann writes with the user over two days (her number in the address book in its national
    // form); Bob wrote once; a status report is no message of anyone's.
    void SeedConversations() {
        SeedStore({
            From(kAnn, "Are you coming tonight?", "20", "09"),
            To("Sent", "081234567890", "Yes, at eight", "20", "10"),
            From(kBob, "Meeting moved", "20", "11", 1),
            To("Sent", "081234567890", "Running late\nten minutes", "21", "08"),
            To("Outbox", "081234567890", "See you there", "21", "08"),
            From(kAnn, "No problem", "21", "07"),
            From(QString(), "SMS STATUS REPORT. Recipient:081234567890. DateTime:x", "21", "09"),
        });
        ASSERT_TRUE(profile.Write("contacts.vcf", "BEGIN:VCARD\nVERSION:3.0\nFN:Ann\n"
                                                  "TEL;TYPE=CELL:081234567890\nEND:VCARD\n"));
        // The first Sent message was delivered, the second not.
        DeliveryLog log;
        const auto part = [](const char* stamp, const char* text, int status) {
            DeliveryLog::Part p;
            p.stamp = QLatin1String(stamp);
            p.text = QLatin1String(text);
            p.recipient = QStringLiteral("081234567890");
            p.reference = 7;
            p.sent = QDateTime(QDate(2026, 12, 20), QTime(3, 30), Qt::UTC);
            p.status = status;
            p.reported = p.sent.addSecs(60);
            return p;
        };
        log.parts = {part("261220103000", "Yes, at eight", 0x00),
                     part("261221083000", "Running late\nten minutes", 0x46)};
        ASSERT_TRUE(log.Save(profile.File(DeliveryLog::FileName()), nullptr));
    }

    ConversationsPane* Pane() const { return View()->Conversations(); }
    QListView* Conversations() const { return Find<QListView>("lstConversations"); }
    QListView* Thread() const { return Find<QListView>("lstConversation"); }
    QPlainTextEdit* Reply() const { return Find<QPlainTextEdit>("edtReply"); }

    void OpenView() {
        QTest::mouseClick(Find<QToolButton>("m_chkConversations"), Qt::LeftButton);
        QApplication::processEvents();
    }
    void Pick(int row) {
        const QRect r = Conversations()->visualRect(Conversations()->model()->index(row, 0));
        QTest::mouseClick(Conversations()->viewport(), Qt::LeftButton, {}, r.center());
    }
    int RowOf(const QString& title) const {
        QAbstractItemModel* m = Conversations()->model();
        for (int row = 0; row < m->rowCount(); ++row) {
            if (m->index(row, 0).data().toString() == title) {
                return row;
            }
        }
        return -1;
    }
    // The thread as "text|R" (received) or "text|S" with its mark, day rows as "--".
    QStringList Shown() const {
        QStringList shown;
        QAbstractItemModel* m = Thread()->model();
        for (int row = 0; row < m->rowCount(); ++row) {
            const QModelIndex i = m->index(row, 0);
            if (i.data(ConversationThreadModel::SeparatorRole).toBool()) {
                shown << QStringLiteral("--");
                continue;
            }
            const bool received = i.data(ConversationThreadModel::ReceivedRole).toBool();
            shown << i.data().toString() + (received ? QStringLiteral("|R") : QStringLiteral("|S"));
        }
        return shown;
    }
    QModelIndex ThreadRowOf(const QString& text) const {
        QAbstractItemModel* m = Thread()->model();
        for (int row = 0; row < m->rowCount(); ++row) {
            if (m->index(row, 0).data().toString() == text) {
                return m->index(row, 0);
            }
        }
        return QModelIndex();
    }
    bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }
    std::vector<CSMS> InFolder(const QString& folder) const {
        std::vector<CSMS> found;
        for (const CSMS& r : OnDisk()) {
            if (r.IsInFolder(folder)) {
                found.push_back(r);
            }
        }
        return found;
    }
};

// The fifth tab shows the conversations in the place of the list; the folder tabs bring the
// list back as it was.
TEST_F(ConversationView, ListsConversationsNewestFirstWithNamesAndUnreadCounts) {
    SeedConversations();
    Start();
    OpenView();
    EXPECT_TRUE(Pane()->isVisible());
    EXPECT_FALSE(List()->isVisible());
    EXPECT_EQ(View()->CurrentFolder(), QString());
    QAbstractItemModel* m = Conversations()->model();
    ASSERT_EQ(m->rowCount(), 2);
    // Ann's newest is the message stored last but the Outbox one of 08:30 on the 21st.
    EXPECT_EQ(m->index(0, 0).data().toString(), "Ann");
    EXPECT_EQ(m->index(1, 0).data().toString(), kBob);
    EXPECT_EQ(m->index(1, 0).data(ConversationListModel::LastTextRole), "Meeting moved");
    EXPECT_EQ(m->index(1, 0).data(ConversationListModel::TimeRole), "20/12/26 11:30");
    EXPECT_EQ(m->index(1, 0).data(ConversationListModel::UnreadRole), 0);
    // The top one was opened, so read.
    EXPECT_EQ(m->index(0, 0).data(ConversationListModel::UnreadRole), 0);
    EXPECT_EQ(m->index(0, 0).data(ConversationListModel::CountRole), 5);

    QTest::mouseClick(Find<QToolButton>("m_chkInbox"), Qt::LeftButton);
    EXPECT_FALSE(Pane()->isVisible());
    EXPECT_TRUE(List()->isVisible());
    EXPECT_EQ(List()->model()->rowCount(), 4);
    QTest::keyClick(Frame(), Qt::Key_5, Qt::ControlModifier);
    EXPECT_TRUE(Pane()->isVisible());
}

// A message deleted in its folder leaves its conversation; the last one takes the
// conversation with it.
TEST_F(ConversationView, DeletingInAFolderUpdatesTheConversations) {
    SeedConversations();
    Settings().SetIsConfirmDelSms(0);
    Start();
    OpenView();
    ASSERT_EQ(Conversations()->model()->rowCount(), 2);
    QTest::mouseClick(Find<QToolButton>("m_chkInbox"), Qt::LeftButton);
    for (int row = 0; row < List()->model()->rowCount(); ++row) {
        if (Text(row) == "Meeting moved") {
            ClickRow(row);
        }
    }
    ASSERT_EQ(View()->Model()->Item(List()->SelectedRow()).m_strText, "Meeting moved");
    View()->DeleteSelected();
    OpenView();
    ASSERT_TRUE(WaitFor([&] { return Conversations()->model()->rowCount() == 1; }, 3000));
    EXPECT_EQ(Conversations()->model()->index(0, 0).data().toString(), "Ann");
}

// The tool bar's filter narrows the conversations as one types (name, number or newest
// message); the one open stays open and no other is opened, or read, meanwhile.
TEST_F(ConversationView, TheFilterNarrowsTheConversationsAndLeavesTheOpenOneOpen) {
    SeedConversations();
    SeedStore({From(kBob, "Second from Bob", "19", "10")});
    Start();
    OpenView();
    Pick(RowOf("Ann"));
    auto* filter = Find<QLineEdit>("m_edtFilter");
    QTest::keyClicks(filter, "4915");
    ASSERT_EQ(Conversations()->model()->rowCount(), 1);
    EXPECT_EQ(Conversations()->model()->index(0, 0).data().toString(), kBob);
    EXPECT_EQ(Find<QLabel>("m_lblFiltered")->text(), "filtered: 1 of 2");
    EXPECT_EQ(Pane()->CurrentKey(), "234567890") << "Ann's stays open";
    EXPECT_EQ(Conversations()->model()->index(0, 0).data(ConversationListModel::UnreadRole), 1)
        << "Bob's was not opened";
    filter->clear();
    QTest::keyClicks(filter, "COMING");
    EXPECT_EQ(Conversations()->model()->rowCount(), 0) << "only the newest message's text counts";
    filter->clear();
    QTest::keyClicks(filter, "ann");
    ASSERT_EQ(Conversations()->model()->rowCount(), 1);
    EXPECT_TRUE(Conversations()->currentIndex().isValid()) << "the open one is chosen again";
}

// Opened while another program holds the store, the view fills once the store could be read.
TEST_F(ConversationView, ShownBeforeTheStoreIsReadItFillsOnceItIs) {
    SeedConversations();
    auto other = std::make_unique<StoreLock>(profile.Paths(), QStringLiteral("mrsms-cli"));
    ASSERT_TRUE(other->Acquire(0).Held());
    Start();
    ASSERT_FALSE(Session().HasStore());
    OpenView();
    EXPECT_EQ(Conversations()->model()->rowCount(), 0);
    other.reset();
    ASSERT_TRUE(WaitFor([&] { return Session().HasStore(); }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(Conversations()->model()->rowCount(), 2);
    EXPECT_EQ(Pane()->CurrentKey(), "234567890") << "the newest is opened";
}

// A conversation shows its messages in time order, received ones apart from the user's own,
// a row for each day, and what became of each sent one; reading it marks it read on disk.
TEST_F(ConversationView, ShowsMessagesInTimeOrderWithTheirMarksAndReadsThem) {
    SeedConversations();
    Start();
    OpenView();
    Pick(RowOf("Ann"));
    EXPECT_EQ(Find<QLabel>("lblConversationTitle")->text(), "Ann  081234567890");
    EXPECT_EQ(Shown(),
              (QStringList{"--", "Are you coming tonight?|R", "Yes, at eight|S", "--",
                           "No problem|R", "Running late\nten minutes|S", "See you there|S"}));
    const struct {
        const char* text;
        Mark mark;
        const char* state;
    } marks[] = {
        {"Are you coming tonight?", Mark::None, ""},
        {"Yes, at eight", Mark::Delivered, "Delivered"},
        {"Running late\nten minutes", Mark::Failed, "Not delivered"},
        {"See you there", Mark::Queued, "Waiting in the Outbox"},
    };
    for (const auto& c : marks) {
        const QModelIndex i = ThreadRowOf(QString::fromUtf8(c.text));
        ASSERT_TRUE(i.isValid()) << c.text;
        EXPECT_EQ(Mark(i.data(ConversationThreadModel::MarkRole).toInt()), c.mark) << c.text;
        EXPECT_EQ(i.data(ConversationThreadModel::StateRole).toString(), c.state) << c.text;
    }
    EXPECT_TRUE(ThreadRowOf("Running late\nten minutes")
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith("Not delivered: "));
    // Received on one side, sent on the other.
    const QRect in = Thread()->visualRect(ThreadRowOf("No problem"));
    const QRect out = Thread()->visualRect(ThreadRowOf("See you there"));
    EXPECT_LT(in.top(), out.top());
    EXPECT_GT(Thread()->visualRect(ThreadRowOf("Running late\nten minutes")).height(),
              Thread()->visualRect(ThreadRowOf("Yes, at eight")).height())
        << "two lines take more room";

    ASSERT_TRUE(Session().SaveStoreNow());
    for (const CSMS& r : OnDisk()) {
        if (r.m_strFromNumber == kAnn) {
            EXPECT_EQ(r.m_bRead, 1) << r.m_strText.toStdString();
        }
    }
    // A click on the chosen message opens its text for selecting and copying.
    const QModelIndex first = ThreadRowOf("Are you coming tonight?");
    const QPoint at = Thread()->visualRect(first).center();
    QTest::mouseClick(Thread()->viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(Thread()->viewport(), Qt::LeftButton, {}, at);
    auto* text = Thread()->findChild<QPlainTextEdit*>("edtMessageText");
    ASSERT_TRUE(WaitFor(
        [&] {
            text = Thread()->findChild<QPlainTextEdit*>("edtMessageText");
            return text != nullptr;
        },
        3000));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->textCursor().selectedText(), "Are you coming tonight?");
}

// A message to several people shows in each one's conversation with that person's own state
// and how many got it.
TEST_F(ConversationView, AMessageToSeveralShowsEachOnesStateAndTheCount) {
    SeedConversations();
    SeedStore({To("Sent", "081234567890;+4915112345678", "To you both", "21", "09")});
    DeliveryLog log;
    ASSERT_TRUE(log.Load(profile.File(DeliveryLog::FileName()), nullptr));
    for (const char* number : {"081234567890", "+4915112345678"}) {
        DeliveryLog::Part p;
        p.stamp = QStringLiteral("261221093000");
        p.text = QStringLiteral("To you both");
        p.recipient = QLatin1String(number);
        p.reference = 9;
        p.sent = QDateTime(QDate(2026, 12, 21), QTime(2, 30), Qt::UTC);
        p.status = p.recipient == "081234567890" ? 0x00 : 0x20;
        p.reported = p.sent.addSecs(30);
        log.parts.append(p);
    }
    ASSERT_TRUE(log.Save(profile.File(DeliveryLog::FileName()), nullptr));
    Start();
    OpenView();
    const struct {
        QString who;
        Mark mark;
        const char* state;
    } cases[] = {
        {"Ann", Mark::Delivered, "Delivered \u00B7 delivered to 1 of 2"},
        {kBob, Mark::Pending, "Waiting for delivery \u00B7 delivered to 1 of 2"},
    };
    for (const auto& c : cases) {
        Pick(RowOf(c.who));
        const QModelIndex i = ThreadRowOf("To you both");
        ASSERT_TRUE(i.isValid()) << c.who.toStdString();
        EXPECT_EQ(Mark(i.data(ConversationThreadModel::MarkRole).toInt()), c.mark);
        EXPECT_EQ(i.data(ConversationThreadModel::StateRole).toString(),
                  QString::fromUtf8(c.state));
    }
}

// Enter sends (Shift+Enter a new line) through the worker, filed as a compose send: the box
// empties and the message is shown in the conversation.
TEST_F(ConversationView, EnterSendsTheReplyAndShiftEnterStartsANewLine) {
    SeedConversations();
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    OpenView();
    Pick(RowOf(kBob));
    QPlainTextEdit* reply = Reply();
    reply->setFocus();
    QTest::keyClicks(reply, "On my way");
    QTest::keyClick(reply, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(reply, "bye");
    EXPECT_EQ(Find<QLabel>("lblReplyCounter")->text(), "13/1 SMS, GSM, 147 left");
    QTest::keyClick(reply, Qt::Key_Return);
    EXPECT_TRUE(Pane()->ReplyBox()->IsSending());
    ASSERT_TRUE(WaitFor([&] { return !Pane()->ReplyBox()->IsSending(); }));
    EXPECT_EQ(reply->toPlainText(), QString());
    EXPECT_EQ(Frame()->focusWidget(), reply) << "the end of the send leaves the focus there";
    EXPECT_EQ(phone.SentPdus().size(), 1);
    const std::vector<CSMS> sent = InFolder(Folder::Sent());
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent.back().m_strText, "On my way\nbye");
    EXPECT_EQ(sent.back().m_strToNumber, kBob);
    EXPECT_EQ(InFolder(Folder::Outbox()).size(), 1u) << "only the one that waited before";
    EXPECT_EQ(Shown().mid(Shown().size() - 2), (QStringList{"--", "On my way\nbye|S"}))
        << "the reply is shown, under the day it went";
    EXPECT_EQ(Conversations()->model()->index(0, 0).data().toString(), kBob)
        << "the conversation replied to goes to the top";

    // Ctrl+Return sends too.
    QTest::keyClicks(reply, "again");
    QTest::keyClick(reply, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return !Pane()->ReplyBox()->IsSending(); }));
    EXPECT_EQ(phone.SentPdus().size(), 2);
}

// A send that fails keeps what was typed, to send again.
TEST_F(ConversationView, AFailedSendKeepsTheText) {
    SeedConversations();
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--cms-error", "500:AT+CMGS"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    OpenView();
    Pick(RowOf(kBob));
    QTest::keyClicks(Reply(), "Will it go?");
    QTest::keyClick(Reply(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(WaitFor([&] { return !Pane()->ReplyBox()->IsSending(); }));
    EXPECT_EQ(Reply()->toPlainText(), "Will it go?");
    EXPECT_FALSE(boxes.BoxTexts().isEmpty()) << "the routine said why";
    EXPECT_TRUE(Find<QLabel>("lblReplyStatus")->text().startsWith("Not sent"));
    EXPECT_TRUE(InFolder(Folder::Sent()).size() == 2u) << "nothing new went to Sent";
}

// A message that a retrieval brings shows in its open conversation at once, from the window's
// own copy of the records (the store is the worker's meanwhile), and is read there.
TEST_F(ConversationView, AMessageThatComesShowsInItsConversationAtOnce) {
    PduBuilder::Deliver d;
    d.smsc = QStringLiteral("+6281100000");
    d.sender = kBob;
    d.text = QStringLiteral("Room 4 now");
    d.timestamp.date = QDate(2026, 12, 22);
    d.timestamp.time = QTime(9, 15);
    VirtualPhone phone(
        VirtualPhone::State(
            {VirtualPhone::Message(1, 0, QString::fromLatin1(PduBuilder::BuildDeliver(d)))}, {}),
        {QStringLiteral("--slow"), QStringLiteral("600")});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    SeedConversations();
    Start(phone.Device());
    Frame()->show();
    Frame()->activateWindow();
    (void)QTest::qWaitForWindowActive(Frame());
    OpenView();
    Pick(RowOf(kBob));
    ASSERT_EQ(Shown(), (QStringList{"--", "Meeting moved|R"}));
    QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
    // Another conversation opens while the worker holds the store.
    ASSERT_TRUE(Session().Worker().IsBusy());
    Pick(RowOf("Ann"));
    EXPECT_EQ(Shown().size(), 7);
    Pick(RowOf(kBob));
    EXPECT_TRUE(Session().Worker().IsBusy()) << "the retrieval ended too soon to test this";
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Shown(), (QStringList{"--", "Meeting moved|R", "--", "Room 4 now|R"}));
    EXPECT_EQ(Session().StoreReadsWhileBusy(), 0);
    const QModelIndex top = Conversations()->model()->index(0, 0);
    EXPECT_EQ(top.data().toString(), kBob);
    EXPECT_EQ(top.data(ConversationListModel::LastTextRole), "Room 4 now");
    EXPECT_EQ(top.data(ConversationListModel::UnreadRole), 0) << "read as it came, in front";
    EXPECT_EQ(Find<QLabel>("lblConversationTitle")->text(), kBob);
}

// A script's send on the same profile shows in the open conversation within seconds, with the
// rest of the conversation still there.
TEST_F(ConversationView, AMessageSentByTheCommandLineShowsInItsConversation) {
    SeedConversations();
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start();
    OpenView();
    Pick(RowOf(kBob));
    QProcess cli;
    cli.start(QStringLiteral(MRSMS_CLI_BIN),
              {"--data-dir", profile.Dir(), "--device", phone.Device(), "send", "--to", kBob,
               "--text", "sent by a script"});
    ASSERT_TRUE(WaitFor([&] { return cli.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Shown().contains("sent by a script|S"); }, 15000))
        << Shown().join(", ").toStdString();
    EXPECT_TRUE(Shown().contains("Meeting moved|R"));
    EXPECT_EQ(Conversations()->model()->index(0, 0).data().toString(), kBob);
}

// A long conversation opens with its newest messages; scrolled to the top, the earlier ones
// come above, the message in view staying in view.
TEST_F(ConversationView, EarlierMessagesComeWhenScrolledToTheTop) {
    const int count = ConversationThreadModel::kBatch + 30;
    std::vector<CSMS> records;
    for (int i = 0; i < count; ++i) {
        CSMS r = From(kBob, QStringLiteral("message %1").arg(i), "20", "09", 1);
        r.m_strMinute = QStringLiteral("%1").arg(i / 60 % 60, 2, 10, QLatin1Char('0'));
        r.m_strSecond = QStringLiteral("%1").arg(i % 60, 2, 10, QLatin1Char('0'));
        r.m_strHour = QStringLiteral("%1").arg(i / 3600 + 9, 2, 10, QLatin1Char('0'));
        records.push_back(r);
    }
    SeedStore(records);
    Start();
    OpenView();
    ASSERT_EQ(Conversations()->model()->rowCount(), 1);
    ASSERT_EQ(Shown().size(), ConversationThreadModel::kBatch + 1); // and the day's row
    EXPECT_EQ(Shown().last(), QStringLiteral("message %1|R").arg(count - 1));
    EXPECT_EQ(Shown()[1], QStringLiteral("message 30|R"));
    QScrollBar* bar = Thread()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "opened at the newest";
    bar->setValue(bar->minimum());
    ASSERT_TRUE(WaitFor([&] { return Shown().size() == count + 1; }, 3000)) << Shown().size();
    EXPECT_EQ(Shown().mid(0, 2), (QStringList{"--", "message 0|R"})) << "one day, one day's row";
    const QModelIndex top = Thread()->indexAt(QPoint(4, 1));
    EXPECT_EQ(top.data().toString(), "message 30") << "the message in view stays in view";
}

} // namespace
