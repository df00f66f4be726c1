// SPDX-License-Identifier: GPL-3.0-or-later
// An exchange ends on its own deadline and size bound, whatever the phone keeps sending:
// played on the injected clock, and end to end against the virtual phone.
#include "FastClock.h"
#include "QtPrinters.h"
#include "TempProfile.h"
#include "TranscriptDevice.h"
#include "VirtualPhone.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "services/RecordingUserInterface.h"

#include <gtest/gtest.h>

namespace {

const QString kKeptSending =
    QStringLiteral("The link to the mobilephone failed: no complete answer in time: the phone "
                   "kept sending.");

class ExchangeBoundsTest : public ::testing::Test {
protected:
    // Plays the phone's side of one AT+CSQ on the fake clock; the exchange runs without retry,
    // where only the overall bounds can end it.
    bool Run(const QString& phoneSide, QStringList* lines = nullptr) {
        QString error;
        player = TranscriptPlayer::FromText(QStringLiteral("program AT+CSQ<CR>\n") + phoneSide,
                                            fake, &error);
        if (!player) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        EXPECT_TRUE(port.Open(player->Device()));
        return link.Exchange(port, QStringLiteral("AT+CSQ"), lines, false);
    }

    TempProfile profile;
    RecordingUserInterface ui;
    FakeClock fake{QDateTime(QDate(2026, 12, 23), QTime(9, 0))};
    CSMSConnection link{profile.Paths(), ui, fake};
    CIrdaPort port{fake};
    std::shared_ptr<TranscriptPlayer> player;
};

TEST_F(ExchangeBoundsTest, EndlessLinesEndAtTheDeadlineAsALinkFailure) {
    QStringList lines;
    EXPECT_FALSE(Run(QStringLiteral("forever 50 <CR><LF>+CSQ: 20,99<CR><LF>\n"), &lines));
    EXPECT_GE(fake.MonotonicMs(), 60000);
    EXPECT_LE(fake.MonotonicMs(), 60000 + CIrdaPort::kWaitSliceMs);
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Deadline);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(ui.BoxTexts(), QStringList{kKeptSending});
    EXPECT_EQ(ui.boxes.first().caption, QStringLiteral("Error"));
    EXPECT_TRUE(link.LastFailure().startsWith(QStringLiteral("Link failed: no complete answer")))
        << link.LastFailure().toStdString();
    // One line every 50 ms for a minute, each kept.
    EXPECT_GE(lines.size(), 1190);
    EXPECT_EQ(lines.first(), QStringLiteral("+CSQ: 20,99"));
}

TEST_F(ExchangeBoundsTest, ATrickleThatNeverEndsALineEndsAtTheSameDeadline) {
    EXPECT_FALSE(Run(QStringLiteral("forever 500 7\n")));
    EXPECT_GE(fake.MonotonicMs(), 60000);
    EXPECT_LE(fake.MonotonicMs(), 60000 + CIrdaPort::kWaitSliceMs);
    EXPECT_EQ(ui.BoxTexts(), QStringList{kKeptSending});
}

TEST_F(ExchangeBoundsTest, LongLinesEndAtTheSizeBoundBeforeTheDeadline) {
    QStringList lines;
    EXPECT_FALSE(Run(QStringLiteral("forever 1 <CR><LF><REPEAT 1000 A><CR><LF>\n"), &lines));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::TooLong);
    EXPECT_LT(fake.MonotonicMs(), 1000);
    EXPECT_EQ(ui.BoxTexts(),
              QStringList{"The link to the mobilephone failed: answer too long (over 65536 "
                          "characters)."});
    EXPECT_EQ(lines.size(), 65);
}

TEST_F(ExchangeBoundsTest, SlowButFinishedAnswersStayWithinTheBounds) {
    // Three lines just inside the line wait each, then OK: 15 s, no retry needed.
    QStringList lines;
    EXPECT_TRUE(Run(QStringLiteral("wait 4900\nphone <CR><LF>+CSQ: 20,99<CR><LF>\n"
                                   "wait 4900\nphone <CR><LF>RING<CR><LF>\n"
                                   "wait 4900\nphone <CR><LF>+CMTI: \"SM\",3<CR><LF>\n"
                                   "wait 4900\nphone <CR><LF>OK<CR><LF>\n"),
                    &lines));
    // The unsolicited ones are no lines of the answer.
    EXPECT_EQ(lines, (QStringList{"+CSQ: 20,99"}));
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    EXPECT_TRUE(port.IsOpen());
}

TEST_F(ExchangeBoundsTest, FinalResultsAreTheClassifiersWhateverTheirCase) {
    const struct {
        const char* answer;
        bool ok;
        const char* box;
    } cases[] = {
        {"ok", true, nullptr},
        {"error", false, "Error while writing AT command to mobile phone."},
        {"+cms error: 500", false, "+cms error: 500"},
        {"+CME ERROR: 10", false, "+CME ERROR: 10"},
    };
    for (const auto& c : cases) {
        ui.boxes.clear();
        QStringList lines;
        EXPECT_EQ(Run(QStringLiteral("phone <CR><LF>%1<CR><LF>\n").arg(c.answer), &lines), c.ok)
            << c.answer;
        EXPECT_TRUE(lines.isEmpty()) << c.answer;
        EXPECT_EQ(ui.BoxTexts(), c.box ? QStringList{c.box} : QStringList{}) << c.answer;
        EXPECT_EQ(port.IsOpen(), c.ok) << c.answer;
        port.Close();
    }
}

TEST_F(ExchangeBoundsTest, SkippedLinesCountTowardsTheBoundOfAReply) {
    QString error;
    player = TranscriptPlayer::FromText(
        QStringLiteral("program AT<CR>\nforever 1 <CR><LF>RING<CR><LF>\n"), fake, &error);
    ASSERT_TRUE(player) << error.toStdString();
    ASSERT_TRUE(port.Open(player->Device()));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT"), 1000));
    QString line;
    AtReply::Reply reply;
    ReadBounds bounds;
    bounds.maxChars = 1000;
    EXPECT_FALSE(port.ReadReply(line, reply, 5000, AtReply::Mode::Answer, bounds));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::TooLong);
    EXPECT_EQ(port.TakeSkipped().size(), 250);
}

TEST_F(ExchangeBoundsTest, SkippedLinesCountTowardsTheBoundOfAListingAndAJoinedAnswer) {
    for (const bool listing : {true, false}) {
        QString error;
        player = TranscriptPlayer::FromText(
            QStringLiteral("program AT<CR>\nforever 1 <CR><LF>RING<CR><LF>\n"), fake, &error);
        ASSERT_TRUE(player) << error.toStdString();
        ASSERT_TRUE(port.Open(player->Device()));
        ASSERT_TRUE(port.SendCommand(QStringLiteral("AT"), 1000));
        const qint64 start = fake.MonotonicMs();
        QString out;
        ReadBounds bounds;
        bounds.maxChars = 1000;
        EXPECT_FALSE(listing ? port.ReadListing(out, 5000, nullptr, bounds)
                             : port.ReadUntilOk(out, 5000, bounds));
        EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::TooLong) << listing;
        // A RING every millisecond: 250 of them fill the bound.
        EXPECT_LT(fake.MonotonicMs() - start, 1000) << listing;
        port.TakeSkipped();
    }
}

// The same against mrsms-phone on a pty, with real bytes on a sped-up real clock. The trickle
// (a byte every 500 ms) needs a slower clock, so that its bytes come well inside the 5 s line
// wait and only the deadline can end it.
struct Runaway {
    const char* option;
    int speedUp;
};

class ExchangeBoundsPhoneTest : public ::testing::TestWithParam<Runaway> {
protected:
    TempProfile profile;
    RecordingUserInterface ui;
    FastClock clock{GetParam().speedUp};
    CSMSConnection link{profile.Paths(), ui, clock};
    CIrdaPort port{clock};
};

TEST_P(ExchangeBoundsPhoneTest, ARunawayAnswerEndsAsALinkFailureAndTheLinkIsClosed) {
    // The first command is answered; the second one runs away.
    VirtualPhone phone(VirtualPhone::State({}, {}), {GetParam().option, "1"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    link.SetDevice(phone.Device());
    ASSERT_TRUE(link.OpenLink(port));
    ASSERT_TRUE(link.Exchange(port, QStringLiteral("AT"), nullptr, true));
    const qint64 start = clock.MonotonicMs();
    EXPECT_FALSE(link.Exchange(port, QStringLiteral("AT+CSQ"), nullptr, false));
    // A loaded machine may see the deadline late, never early.
    EXPECT_GE(clock.MonotonicMs() - start, 60000);
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Deadline);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(ui.BoxTexts(), QStringList{kKeptSending});
}

INSTANTIATE_TEST_SUITE_P(StreamAndTrickle, ExchangeBoundsPhoneTest,
                         ::testing::Values(Runaway{"--stream-after", 25},
                                           Runaway{"--trickle-after", 4}));

} // namespace
