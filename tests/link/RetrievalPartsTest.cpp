// SPDX-License-Identifier: GPL-3.0-or-later
// Linked parts that arrive in different retrievals: joined with what the store holds, known
// when they are left on the phone, and the index of parts beside the store.
#include "RetrievalFixture.h"
#include "link/operations/PartsIndex.h"
#include "phone/PduBuilder.h"
#include "services/SecureFile.h"

#include <QFileInfo>

using namespace LinkPdus;

namespace {

// Part `sequence` of `total` from +6281398765432, reference `reference`, received on `day` of
// December 2026 at 11:00:sequence.
QString Part(int sequence, int total, const QString& text, int day = 21, int reference = 77) {
    PduBuilder::Deliver d;
    d.smsc = QStringLiteral("+6281100000");
    d.sender = QStringLiteral("+6281398765432");
    d.text = text;
    d.timestamp.date = QDate(2026, 12, day);
    d.timestamp.time = QTime(11, 0, sequence);
    d.timestamp.zoneQuarters = 28;
    d.concat = PduBuilder::Concat{reference, total, sequence, false};
    return QString::fromLatin1(PduBuilder::BuildDeliver(d));
}

QJsonArray OnPhone(std::initializer_list<std::pair<int, QString>> list) {
    QJsonArray a;
    for (const auto& [index, pdu] : list) {
        a.append(VirtualPhone::Message(index, 1, pdu));
    }
    return a;
}

class RetrievalParts : public RetrievalTest {
protected:
    // One retrieval from a phone holding these messages in its memory; gives the new count.
    int ReceiveFromPhone(const QJsonArray& me, const QStringList& faults = {},
                         const QJsonArray& sm = {}) {
        phone = std::make_unique<VirtualPhone>(VirtualPhone::State(me, sm), faults);
        EXPECT_TRUE(phone->Start()) << phone->Error().toStdString();
        int n = -1;
        Receive(*phone, &n);
        return n;
    }
    std::unique_ptr<VirtualPhone> phone;
};

// The order parts arrive in does not decide the text: 3, then 1, then 2.
TEST_F(RetrievalParts, ArrivingInDifferentRetrievalsAreJoinedInSequenceOrder) {
    SetHapus();
    EXPECT_EQ(ReceiveFromPhone(OnPhone({{4, Part(3, 3, "three.")}})), 1);
    EXPECT_EQ(Texts(), QStringList{"three."});
    EXPECT_EQ(ReceiveFromPhone(OnPhone({{1, Part(1, 3, "One, ")}})), 1);
    EXPECT_EQ(Texts(), QStringList{"One, three."});
    EXPECT_EQ(ReceiveFromPhone(OnPhone({{2, Part(2, 3, "two, ")}})), 1);
    ASSERT_EQ(store.Count(), 1);
    const CSMS& joined = store.Records().front();
    EXPECT_EQ(joined.m_strText, QStringLiteral("One, two, three."));
    // The fields of the last part, as when all parts come at once.
    EXPECT_EQ(joined.m_nLinkSeq, 3);
    EXPECT_EQ(joined.m_strSecond, QStringLiteral("03"));
    EXPECT_EQ(joined.m_bRead, 0);
    EXPECT_TRUE(phone->MessageIndexes("ME").isEmpty());
    // Saved as it is shown.
    CMarvosa_smsDoc reloaded(profile.Paths(), ui);
    ASSERT_TRUE(reloaded.LoadStore());
    ASSERT_EQ(reloaded.Count(), 1);
    EXPECT_EQ(reloaded.Records().front().m_strText, QStringLiteral("One, two, three."));
    const QFileInfo index(profile.File(PartsIndex::FileName()));
    EXPECT_TRUE(index.exists());
    EXPECT_EQ(index.permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// A delete that stopped part-way used to leave parts that the next retrieval joined into a new
// record: the message was stored twice.
TEST_F(RetrievalParts, PartLeftOnThePhoneIsKnownAsStoredAndDeletedThen) {
    SetHapus();
    const QJsonArray three =
        OnPhone({{1, Part(1, 3, "One, ")}, {2, Part(2, 3, "two, ")}, {3, Part(3, 3, "three.")}});
    ReceiveFromPhone(three, {"--error", "AT+CMGD=2"});
    EXPECT_EQ(phone->MessageIndexes("ME"), QList<int>{2});
    ASSERT_EQ(Texts(), QStringList{"One, two, three."});
    // The part still on the phone comes again, alone.
    const QJsonArray left = OnPhone({{2, Part(2, 3, "two, ")}});
    EXPECT_EQ(ReceiveFromPhone(left), 0);
    EXPECT_EQ(Texts(), QStringList{"One, two, three."});
    EXPECT_TRUE(phone->MessageIndexes("ME").isEmpty());
}

// A store file that cannot be written.
class RefusingSink : public ByteSink {
public:
    bool Write(const char*, qint64) override { return false; }
};

// The index is written before the store: a run that ends between the two (a kill, a full disk)
// leaves an index that knows a part the store file lacks. The next run puts the part's text
// into the record before the part leaves the phone.
TEST_F(RetrievalParts, APartTheIndexKnowsButTheStoreFileLacksIsFiledBeforeItIsDeleted) {
    SetHapus();
    ReceiveFromPhone(OnPhone({{1, Part(1, 3, "One, ")}, {2, Part(2, 3, "two, ")}}));
    ASSERT_EQ(Texts(), QStringList{"One, two, "});
    store.SetSaveFilter([](ByteSink&) { return std::make_unique<RefusingSink>(); });
    EXPECT_EQ(ReceiveFromPhone(OnPhone({{3, Part(3, 3, "three.")}})), 1);
    EXPECT_EQ(phone->MessageIndexes("ME"), QList<int>{3});
    // What a later run finds: the store file as it was before, the index with part 3.
    store.SetSaveFilter(nullptr);
    store.RemoveAllRecords();
    ASSERT_TRUE(store.LoadStore());
    ASSERT_EQ(Texts(), QStringList{"One, two, "});
    EXPECT_EQ(ReceiveFromPhone(OnPhone({{3, Part(3, 3, "three.")}})), 1);
    EXPECT_EQ(Texts(), QStringList{"One, two, three."});
    EXPECT_TRUE(phone->MessageIndexes("ME").isEmpty());
    CMarvosa_smsDoc reloaded(profile.Paths(), ui);
    ASSERT_TRUE(reloaded.LoadStore());
    EXPECT_EQ(reloaded.Count(), 1);
}

// The index is written whole, a new record only appended to the store file: a disk can have
// room for the record but not for the index. A part filed then without the index knowing it
// was joined into a record of its own by the next retrieval, beside the record that held it.
TEST_F(RetrievalParts, APartTheIndexCannotTakeStaysOutOfTheStoreAndOnThePhone) {
    SetHapus();
    const QString a(140, QLatin1Char('a'));
    const QString b(140, QLatin1Char('b'));
    ReceiveFromPhone(OnPhone({{1, Part(1, 2, a)}, {2, Part(2, 2, b)}}));
    ASSERT_EQ(Texts(), QStringList{a + b});
    // The disk fills as the listing ends: room for the index as it is, not with one part more.
    const qint64 room = QFileInfo(profile.File(PartsIndex::FileName())).size();
    OperationControl fills([room](const OperationProgress& p) {
        if (p.total > 0 && p.done == p.total) {
            SecureFile::SetSpaceLeftForTesting(room);
        }
    });
    control = &fills;
    EXPECT_EQ(ReceiveFromPhone({}, {}, OnPhone({{1, Part(2, 2, "dos", 22, 78)}})), 0);
    SecureFile::SetSpaceLeftForTesting(-1);
    control = nullptr;
    EXPECT_TRUE(failure.contains(QStringLiteral("The parts index could not be written")))
        << failure.toStdString();
    EXPECT_EQ(phone->MessageIndexes("SM"), QList<int>{1});
    EXPECT_EQ(Texts(), QStringList{a + b});

    EXPECT_EQ(ReceiveFromPhone(OnPhone({{1, Part(1, 2, "Uno ", 22, 78)}}), {},
                               OnPhone({{1, Part(2, 2, "dos", 22, 78)}})),
              1);
    EXPECT_EQ(Texts(), (QStringList{a + b, "Uno dos"}));
    EXPECT_TRUE(phone->MessageIndexes("ME").isEmpty());
    EXPECT_TRUE(phone->MessageIndexes("SM").isEmpty());
    CMarvosa_smsDoc reloaded(profile.Paths(), ui);
    ASSERT_TRUE(reloaded.LoadStore());
    EXPECT_EQ(reloaded.Count(), 2);
}

TEST_F(RetrievalParts, JoinOnlyIntoARecordOfTheSameTotalLackingTheSequenceAndAWeekNear) {
    SetHapus();
    ReceiveFromPhone(OnPhone({{1, Part(1, 2, "First ")}}));
    // Eight days later, the same sender and reference: another message.
    ReceiveFromPhone(OnPhone({{1, Part(2, 2, "late", 29)}}));
    // The same sequence again, at another time: another message too.
    ReceiveFromPhone(OnPhone({{1, Part(1, 2, "Again ", 22)}}));
    // Another total: another message.
    ReceiveFromPhone(OnPhone({{1, Part(2, 3, "three", 22)}}));
    EXPECT_EQ(Texts(), (QStringList{"First ", "late", "Again ", "three"}));
    // Five days after "Again " and six after "First ": joined with the nearer one.
    ReceiveFromPhone(OnPhone({{1, Part(2, 2, "second", 27)}}));
    EXPECT_TRUE(Texts().contains(QStringLiteral("Again second")))
        << Texts().join('|').toStdString();
    EXPECT_EQ(store.Count(), 4);
}

// The index is our own file and never needed: without it the store reads the same, and a
// damaged one starts anew.
TEST_F(RetrievalParts, AMissingOrDamagedIndexStartsAnew) {
    SetHapus();
    ReceiveFromPhone(OnPhone({{1, Part(1, 2, "One ")}}));
    ASSERT_TRUE(profile.Write(PartsIndex::FileName(), "not an index\n"));
    ReceiveFromPhone(OnPhone({{1, Part(2, 2, "two")}}));
    EXPECT_EQ(Texts(), (QStringList{"One ", "two"}));
    EXPECT_TRUE(Log().contains(QStringLiteral("The parts index starts anew: ")));
    ReceiveFromPhone(OnPhone({{1, Part(1, 2, "Uno ", 22, 78)}}));
    QFile::remove(profile.File(PartsIndex::FileName()));
    ReceiveFromPhone(OnPhone({{1, Part(2, 2, "dos", 22, 78)}}));
    EXPECT_EQ(Texts(), (QStringList{"One ", "two", "Uno ", "dos"}));
}

TEST(PartsIndexText, ReadsBackWhatItWroteAndRefusesWhatItDidNot) {
    QVector<PartsIndex::Group> groups(2);
    groups[0].sender = QStringLiteral("+6281398765432");
    groups[0].reference = 300;
    groups[0].total = 3;
    groups[0].Add({3, QStringLiteral("261221110003"), QStringLiteral("tab\there\nand a line")});
    groups[0].Add({1, QStringLiteral("261221110001"), QStringLiteral("first ")});
    groups[1].sender = QStringLiteral("Bank\tInfo");
    groups[1].reference = 7;
    groups[1].total = 2;
    groups[1].Add({2, QStringLiteral("261221110002"), QString()});
    EXPECT_EQ(groups[0].JoinedText(), QStringLiteral("first tab\there\nand a line"));

    const QByteArray text = PartsIndex::Serialize(groups);
    QVector<PartsIndex::Group> back;
    QString error;
    ASSERT_TRUE(PartsIndex::Parse(text, back, &error)) << error.toStdString();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].sender, groups[0].sender);
    EXPECT_EQ(back[0].parts.size(), 2);
    EXPECT_EQ(back[0].JoinedText(), groups[0].JoinedText());
    EXPECT_EQ(back[1].sender, QStringLiteral("Bank\tInfo"));
    EXPECT_EQ(PartsIndex::Serialize(back), text);

    const struct {
        QByteArray text;
        const char* error;
    } bad[] = {
        {"", "line 1"},
        {"MarvosaSms.parts 1\n0\tKzYy\t1\t2\t1\t261221110001\n", "line 2: not 7 fields"},
        {"MarvosaSms.parts 1\n1\tKzYy\t1\t2\t1\t261221110001\tYQ==\n", "line 2: group number"},
        {"MarvosaSms.parts "
         "1\n0\tKzYy\t1\t2\t3\t261221110001\tYQ==\n0\tKzYy\t1\t9\t1\t261221110001\tYQ==\n",
         "line 3: a part that differs"},
        {"MarvosaSms.parts 1\n0\tKzYy\t1\t2\t0\t261221110001\tYQ==\n", "line 2: sender"},
        {"MarvosaSms.parts 1\n0\tKzYy\t1\t2\t1\t261399110001\tYQ==\n", "line 2: time stamp"},
        {"MarvosaSms.parts 1\n0\t*\t1\t2\t1\t261221110001\tYQ==\n", "line 2: sender"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(PartsIndex::Parse(b.text, back, &error)) << b.text.toStdString();
        EXPECT_TRUE(error.startsWith(QLatin1String(b.error))) << error.toStdString();
        EXPECT_TRUE(back.isEmpty());
    }
}

TEST(PartsIndexText, AWeekIsNearEightDaysAreNot) {
    EXPECT_TRUE(PartsIndex::Near(QStringLiteral("261221110000"), QStringLiteral("261228110000")));
    EXPECT_FALSE(PartsIndex::Near(QStringLiteral("261221110000"), QStringLiteral("261228110001")));
    EXPECT_TRUE(PartsIndex::Near(QStringLiteral("261228110000"), QStringLiteral("261221110000")));
    // Across the turn of the year.
    EXPECT_TRUE(PartsIndex::Near(QStringLiteral("261230235959"), QStringLiteral("270102000000")));
}

} // namespace
