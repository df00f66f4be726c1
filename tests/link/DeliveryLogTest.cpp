// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/DeliveryLog.h"
#include "link/operations/DeliveryState.h"
#include "pdu/CSMSDecoder.h"

#include <gtest/gtest.h>

namespace {

// 10:00 UTC is 17:00 at UTC+7, which is the local time written in the stamp of Sent and in the
// fields of SentRecord. The three have to be changed together.
const QDateTime kT0(QDate(2027, 1, 2), QTime(10, 0, 0), Qt::UTC);

// Stamp and text are fixed so that the part belongs to the message SentRecord builds. Status and
// reported keep their defaults, which stand for a part without a report.
DeliveryLog::Part Sent(const char* recipient, int reference, const QDateTime& at, int part = 1,
                       int parts = 1) {
    DeliveryLog::Part p;
    p.stamp = QStringLiteral("270102170000");
    p.text = QStringLiteral("Hello");
    p.recipient = QString::fromLatin1(recipient);
    p.part = part;
    p.parts = parts;
    p.reference = reference;
    p.sent = at;
    return p;
}

ReportFields Report(int reference, const char* recipient, const QDateTime& submitted,
                    int status = 0, const QDateTime& discharged = QDateTime()) {
    ReportFields r;
    r.reference = reference;
    r.recipient = QString::fromLatin1(recipient);
    r.status = status;
    r.submitted = submitted;
    // Without a discharge time the report counts as discharged five seconds after submission, so a
    // caller that only tests matching still gets a valid time.
    r.discharged = discharged.isValid() ? discharged : submitted.addSecs(5);
    return r;
}

} // namespace

TEST(DeliveryLogText, ReadsBackWhatItWroteAndRefusesWhatItDidNot) {
    DeliveryLog log;
    // The first part carries 255, the highest reference accepted (256 is refused below), and the
    // second has a tab in its recipient, the character that separates fields.
    log.parts = {Sent("+6281234567890", 255, kT0, 2, 3), Sent("Info\tDesk", 0, kT0)};
    log.parts[0].text = QStringLiteral("tab\there\nand ü");
    // Only the first part gets a report, so the round trip covers both a filled status and time
    // and the empty form.
    log.parts[0].status = 0x46;
    log.parts[0].reported = kT0.addSecs(60);
    const QByteArray text = DeliveryLog::Serialize(log.parts);
    QVector<DeliveryLog::Part> back;
    QString error;
    ASSERT_TRUE(DeliveryLog::Parse(text, back, &error)) << error.toStdString();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].text, log.parts[0].text);
    EXPECT_EQ(back[0].reported, log.parts[0].reported);
    EXPECT_EQ(back[1].status, -1);
    EXPECT_FALSE(back[1].reported.isValid());
    // Writing the parsed parts again must give the same bytes, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(DeliveryLog::Serialize(back), text);

    // A valid line of ten tab-separated fields. The rows below that use it spoil one thing at a
    // time, on a copy because replace changes its array in place: an eleventh field, a letter in
    // the stamp, part 2 of 1, reference 256, a time without its Z, a status that is no number.
    const QByteArray good = "270102170000\tSGVsbG8=\tMTIz\t1\t1\t7\t2027-01-02T10:00:00Z\t-\t-\t-";
    const struct {
        QByteArray text;
        const char* error;
    } bad[] = {
        {"MarvosaSms.parts 1\n", "line 1"},
        {"MarvosaSms.delivery 1\n" + good + "\t-\n", "line 2: not 10 fields"},
        {"MarvosaSms.delivery 1\n" + QByteArray(good).replace("270102", "27010x") + "\n",
         "line 2: record time"},
        {"MarvosaSms.delivery 1\n" + QByteArray(good).replace("\t1\t1\t7", "\t2\t1\t7") + "\n",
         "line 2: part"},
        {"MarvosaSms.delivery 1\n" + QByteArray(good).replace("\t7\t", "\t256\t") + "\n",
         "line 2: part"},
        {"MarvosaSms.delivery 1\n" + QByteArray(good).replace("10:00:00Z", "10:00:00") + "\n",
         "line 2: a time"},
        {"MarvosaSms.delivery 1\n" + QByteArray(good).replace("Z\t-", "Z\tx") + "\n",
         "line 2: status"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(DeliveryLog::Parse(b.text, back, &error)) << b.text.toStdString();
        EXPECT_TRUE(error.startsWith(QLatin1String(b.error))) << error.toStdString();
        // On the first row back still holds the two parts of the round trip, so this shows that a
        // failed Parse empties its output instead of leaving old parts there.
        EXPECT_TRUE(back.isEmpty());
    }
}

// References come round every 256 parts: a report belongs to the last part of its reference
// and recipient sent up to a day after its time stamp (the service centre's clock and zone
// may be off) and no more than a week before it.
TEST(DeliveryLogMatch, TheLastPartOfItsReferenceAndRecipientInTheWindow) {
    DeliveryLog log;
    log.parts = {
        Sent("+6281234567890", 5, kT0.addDays(-3)), // 0
        Sent("+6281234567890", 5, kT0),             // 1
        Sent("+6281299999999", 5, kT0.addSecs(60)), // 2: another recipient
        Sent("+6281234567890", 6, kT0.addSecs(90)), // 3
    };
    // The rows sit on the edges of the window. Part 3 was sent at kT0 + 90 s: a stamp exactly 24
    // hours earlier still matches, one second more does not. For the stamp at kT0 - 3 days + 20 s,
    // part 1 lies almost three days ahead and is out of reach, so part 0 is taken.
    const struct {
        const char* name;
        ReportFields report;
        // Index into log.parts, or -1 when nothing matches. The first row also expects the
        // national form 0812... to match +62812...
        int part;
    } rows[] = {
        {"latest of the reference", Report(5, "081234567890", kT0.addSecs(30)), 1},
        {"other recipient", Report(5, "+6281299999999", kT0.addSecs(70)), 2},
        {"a clock a day behind", Report(6, "+6281234567890", kT0.addSecs(90 - 24 * 3600)), 3},
        {"more than a day behind", Report(6, "+6281234567890", kT0.addSecs(89 - 24 * 3600)), -1},
        {"before the later one", Report(5, "+6281234567890", kT0.addDays(-3).addSecs(20)), 0},
        {"a week after", Report(5, "+6281234567890", kT0.addDays(7)), 1},
        {"more than a week after", Report(5, "+6281234567890", kT0.addDays(7).addSecs(1)), -1},
        {"unknown reference", Report(7, "+6281234567890", kT0), -1},
        {"unknown recipient", Report(5, "+6281234567891", kT0), -1},
        {"no report", ReportFields(), -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(log.Match(r.report), r.part) << r.name;
}

TEST(DeliveryLogMatch, AnEarlierReportDoesNotTakeTheLaterOnesPlace) {
    DeliveryLog log;
    log.parts = {Sent("+6281234567890", 5, kT0)};
    const ReportFields pending = Report(5, "+6281234567890", kT0, 0x21, kT0.addSecs(10));
    const ReportFields delivered = Report(5, "+6281234567890", kT0, 0x00, kT0.addSecs(600));
    // Apply returns whether the log changed, not whether the report found a part. The later report
    // goes in first, so the pending one, discharged 590 seconds before it, must be turned down.
    EXPECT_TRUE(log.Apply(delivered));
    EXPECT_FALSE(log.Apply(pending));
    EXPECT_FALSE(log.Apply(delivered)); // the same report listed again changes nothing
    EXPECT_EQ(log.parts[0].status, 0x00);
    EXPECT_EQ(log.parts[0].reported, kT0.addSecs(600));
    EXPECT_FALSE(log.Apply(Report(9, "+6281234567890", kT0)));

    // Left on the phone, the report is read again after a later part got its reference.
    log.parts.append(Sent("+6281234567890", 5, kT0.addSecs(3600)));
    // By the window alone the report would now go to the new part, sent an hour after its stamp
    // and so within the day allowed. Apply has to notice that an earlier part already holds this
    // report.
    EXPECT_FALSE(log.Apply(delivered));
    EXPECT_EQ(log.parts[1].status, -1);
}

namespace {

// Date, time and text equal the stamp and text of Sent, which is how DeliveryState::Of ties parts
// to a record. Several recipients are given in one string, separated by semicolons.
CSMS SentRecord(const char* numbers) {
    CSMS r;
    r.m_strYear = QStringLiteral("27");
    r.m_strMonth = QStringLiteral("01");
    r.m_strDay = QStringLiteral("02");
    r.m_strHour = QStringLiteral("17");
    r.m_strMinute = QStringLiteral("00");
    r.m_strSecond = QStringLiteral("00");
    r.m_strText = QStringLiteral("Hello");
    r.m_strToNumber = QString::fromLatin1(numbers);
    r.m_strFolder = Folder::Sent();
    return r;
}

// The parts of a message in `parts` pieces to one recipient; -1 in statuses: no report.
QVector<DeliveryLog::Part> Parts(const char* recipient, std::initializer_list<int> statuses) {
    QVector<DeliveryLog::Part> out;
    int n = 0;
    for (int status : statuses) {
        ++n;
        // The part number doubles as the reference, and the length of the list gives the number of
        // parts.
        DeliveryLog::Part p = Sent(recipient, n, kT0, n, int(statuses.size()));
        p.status = status;
        // Reports come a minute apart: part 1 at kT0 + 60 s, part 3 at kT0 + 180 s. With -1 the
        // time stays unset.
        if (status >= 0)
            p.reported = kT0.addSecs(60 * n);
        out.append(p);
    }
    return out;
}

} // namespace

TEST(DeliveryStateOf, OneRecipientIsDeliveredOnlyWhenEveryPartIs) {
    using S = DeliveryState::State;
    const struct {
        const char* name;
        QVector<DeliveryLog::Part> parts;
        S state;
        const char* note;
    } rows[] = {
        {"no report yet", Parts("555123", {-1, -1, -1}), S::Sent, ""},
        {"two of three", Parts("555123", {0x00, 0x00, -1}), S::Pending, ""},
        {"all three", Parts("555123", {0x00, 0x00, 0x00}), S::Delivered, ""},
        {"one still trying", Parts("555123", {0x00, 0x21, 0x00}), S::Pending, ""},
        {"one permanent failure", Parts("555123", {0x00, 0x46, 0x00}), S::Failed,
         "Permanent error, SC is not making any more transfer attempts:SM Validity Period "
         "Expired"},
        {"one failure, another part without report", Parts("555123", {0x62, -1, -1}), S::Failed,
         "Temporary error, SC is not making any more transfer attempts:No response from SME"},
        {"forwarded, not confirmed", Parts("555123", {0x00, 0x01, 0x00}), S::Delivered,
         "forwarded, not confirmed"},
        {"replaced counts as delivered", Parts("555123", {0x02}), S::Delivered, ""},
    };
    for (const auto& r : rows) {
        const DeliveryState d = DeliveryState::Of(SentRecord("555123"), r.parts);
        // The record is known as soon as its parts are in the log, even when no report has come.
        EXPECT_TRUE(d.known) << r.name;
        EXPECT_EQ(d.state, r.state) << r.name;
        // The note is made from d.status, so Of must pass on the status of the part that decided
        // the state: 0x46 out of {0x00, 0x46, 0x00}, not the last one.
        EXPECT_EQ(DeliveryState::Note(d.state, d.status), QLatin1String(r.note)) << r.name;
        EXPECT_EQ(d.Summary(), QString()) << r.name;
    }
    const DeliveryState done =
        DeliveryState::Of(SentRecord("555123"), Parts("555123", {0x00, 0x00, 0x00}));
    EXPECT_EQ(done.time, kT0.addSecs(180)); // the last part's delivery
}

TEST(DeliveryStateOf, SeveralRecipientsAndOtherRecords) {
    using S = DeliveryState::State;
    const CSMS record = SentRecord("111111;222222;333333");
    QVector<DeliveryLog::Part> parts =
        Parts("111111", {0x00, 0x00}) + Parts("222222", {0x00, 0x00}) + Parts("333333", {0x00, -1});
    // The third recipient has one of two parts confirmed. That keeps the whole record pending, and
    // the summary counts only recipients whose parts have all arrived.
    DeliveryState d = DeliveryState::Of(record, parts);
    EXPECT_EQ(d.state, S::Pending);
    EXPECT_EQ(d.Summary(), QStringLiteral("delivered to 2 of 3"));
    ASSERT_EQ(d.recipients.size(), 3);
    EXPECT_EQ(d.recipients[2].state, S::Pending);

    // The last part belongs to 333333. Its report at 600 s is later than the others at 60 and 120
    // s, so it sets the time of the record.
    parts.last().status = 0x00;
    parts.last().reported = kT0.addSecs(600);
    d = DeliveryState::Of(record, parts);
    EXPECT_EQ(d.state, S::Delivered);
    EXPECT_EQ(d.Summary(), QStringLiteral("delivered to 3 of 3"));
    EXPECT_EQ(d.time, kT0.addSecs(600));

    // One failed part fails its recipient and with it the record, while the summary still counts
    // the other two as delivered.
    parts[0].status = 0x41;
    d = DeliveryState::Of(record, parts);
    EXPECT_EQ(d.state, S::Failed);
    EXPECT_EQ(d.recipients[0].state, S::Failed);
    EXPECT_EQ(d.Summary(), QStringLiteral("delivered to 2 of 3"));

    // The same text to the same number at another time is another record.
    CSMS later = SentRecord("111111");
    // The parts still include 111111, so only the changed second can make the record unknown.
    later.m_strSecond = QStringLiteral("01");
    EXPECT_FALSE(DeliveryState::Of(later, parts).known);
    CSMS otherText = SentRecord("111111");
    otherText.m_strText = QStringLiteral("Hello!");
    EXPECT_FALSE(DeliveryState::Of(otherText, parts).known);
}

TEST(DeliveryStateOf, OneLineForTheWindow) {
    const QTimeZone zone(7 * 3600); // the time as the user's clock shows it
    // Two delivered parts end at kT0 + 120 s, shown as 17:02:00 in this zone. The count of
    // recipients appears only while some are outstanding: with both delivered the line reads as
    // for one. The last row has parts of the same stamp and text but for another number, and gives
    // an empty line.
    const struct {
        const char* numbers;
        QVector<DeliveryLog::Part> parts;
        const char* line;
    } rows[] = {
        {"555123", Parts("555123", {0x00, 0x00}), "Delivered 02/01 17:02:00"},
        {"555123", Parts("555123", {0x01}), "Delivered (forwarded, not confirmed) 02/01 17:01:00"},
        {"555123", Parts("555123", {0x00, 0x45}),
         "Not delivered: Permanent error, SC is not making any more transfer attempts:No "
         "interworking available"},
        {"555123", Parts("555123", {0x00, -1}), "Waiting for delivery"},
        {"555123", Parts("555123", {-1}), "Sent, no delivery report yet"},
        {"555123;666", Parts("555123", {0x00}) + Parts("666", {-1}),
         "Delivered to 1 of 2; waiting for delivery"},
        {"555123;666", Parts("555123", {0x00}) + Parts("666", {0x00}), "Delivered 02/01 17:01:00"},
        {"777", Parts("555123", {0x00}), ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(DeliveryState::Of(SentRecord(r.numbers), r.parts).Describe(zone),
                  QString::fromLatin1(r.line))
            << r.line;
}
