// SPDX-License-Identifier: GPL-3.0-or-later
// The port against recorded phone dialects and hostile lines, on the injected clock: no pty,
// no wall clock. A dialect that the port handles costs no time-out, so the clock stands at 0.
#include "QtPrinters.h"
#include "TranscriptDevice.h"
#include "link/at/CIrdaPort.h"
#include "link/at/ListingParser.h"
#include "services/Clock.h"
#include "services/OperationControl.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Plays scripted phone answers to a CIrdaPort and checks what its reads return, how they fail and
// how much fake time they cost. Play or PlayFile builds a TranscriptPlayer, and Open makes the
// port read from that player's device; a test then sends commands and reads answers in the order
// of the script. Player and port share one clock, so waiting shows up in MonotonicMs and can be
// compared exactly. Cancel and progress run through the one OperationControl that Open hands to
// the port. ExpectPlayedThrough ends the tests that must have used up their script.
class Replay : public ::testing::Test {
protected:
    void Play(const QString& text) { Open(TranscriptPlayer::FromText(text, clock, &error)); }
    void PlayFile(const QString& name) {
        Open(TranscriptPlayer::FromFile(QStringLiteral(MRSMS_TEST_DATA "/link/") + name +
                                            QStringLiteral(".txt"),
                                        clock, &error));
    }
    // Can be called again within one test: OversizedLineIsRefusedByEveryRead plays its script
    // twice, and each call puts a new player in place and opens the port on its device. It returns
    // void because ASSERT can only be used in a function that does.
    void Open(std::shared_ptr<TranscriptPlayer> p) {
        player = std::move(p);
        // A null player means the script could not be built, and error tells why. This must be
        // checked before Device() is called on it.
        ASSERT_TRUE(player) << error.toStdString();
        ASSERT_TRUE(port.Open(player->Device()));
        port.SetControl(&control);
    }
    // Without this check a test could pass while part of its script was still unplayed. The
    // player's own errors, such as a write that differs from the script, go into the failure
    // message.
    void ExpectPlayedThrough() const {
        EXPECT_TRUE(player->Finished()) << player->Errors().join('\n').toStdString();
    }
    // The next answer line after sending command.
    QString Ask(const QString& command, AtReply::Kind* kind = nullptr) {
        // EXPECT and not ASSERT, since this function returns a value: after a failed step it goes
        // on and returns whatever line holds.
        EXPECT_TRUE(port.SendCommand(command, 1000)) << command.toStdString();
        QString line;
        AtReply::Reply reply;
        // Reads one line and no more. After an information line the closing OK is still to come,
        // and the test has to read it itself, as EchoOffFromTheStart does for AT+CGMI.
        EXPECT_TRUE(port.ReadReply(line, reply, 5000)) << command.toStdString();
        if (kind) {
            *kind = reply.kind;
        }
        return line;
    }

    // Declared before port, which is constructed from it. MonotonicMs starts at 0 and not at this
    // date, so the tests compare it with plain milliseconds.
    FakeClock clock{QDateTime(QDate(2026, 12, 23), QTime(9, 0))};
    CIrdaPort port{clock};
    OperationControl control;
    std::shared_ptr<TranscriptPlayer> player;
    QString error;
};

// Shortens each entry of a listing to its index and the first 24 hex digits (12 octets) of its
// PDU, for example "7=07916218010000F0040D9126". That is enough to tell a listed PDU from the
// routed one in the unsolicited-anywhere test, which differs at the 20th digit (0C where the
// listed ones have 0D).
QStringList Indexes(const QString& listing) {
    QStringList out;
    for (const ListingParser::Entry& e : ListingParser::ParseListing(listing)) {
        out << e.index + QLatin1Char('=') + e.pdu.left(24);
    }
    return out;
}

TEST_F(Replay, UnsolicitedLinesAnywhereAreSkippedAndKept) {
    PlayFile(QStringLiteral("unsolicited-anywhere"));
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
    // Taking the skipped lines also empties the list: the second call below gets the four lines of
    // the listing without these two.
    EXPECT_EQ(port.TakeSkipped(), (QStringList{"RING", "+CREG: 1"}));

    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    ASSERT_TRUE(port.ReadListing(listing, 5000));
    // The routed message's PDU line would otherwise pass for a PDU of index 7.
    EXPECT_EQ(Indexes(listing),
              (QStringList{"7=07916218010000F0040D9126", "900=07916218010000F0040D9126"}));
    EXPECT_FALSE(listing.contains(QStringLiteral("0C818021")));
    const QStringList skipped = port.TakeSkipped();
    // Three notices make four lines, because +CMT brings its PDU on a line of its own. Both lines
    // have to be skipped together; skipping the header alone would leave the PDU in the listing.
    ASSERT_EQ(skipped.size(), 4);
    EXPECT_EQ(skipped.at(0), QStringLiteral("+CMTI: \"SM\",3"));
    EXPECT_EQ(skipped.at(1), QStringLiteral("+CMT: ,23"));
    EXPECT_TRUE(skipped.at(2).startsWith(QStringLiteral("07916218010000F0040C8180")));
    EXPECT_EQ(skipped.at(3), QStringLiteral("RING"));
    ExpectPlayedThrough();
    EXPECT_EQ(clock.MonotonicMs(), 0);
}

// Uses the script of the test above for its two entries (7 and 900), so AT has to be played first
// here too. The notices between the entries must not count as progress.
TEST_F(Replay, ListingTellsItsProgressAgainstTheAnnouncedCount) {
    PlayFile(QStringLiteral("unsolicited-anywhere"));
    QStringList seen;
    // The port got control in Open, so a sink set afterwards is still reached by the reads that
    // follow.
    control.SetProgressSink([&](const OperationProgress& p) {
        seen << QStringLiteral("%1 %2/%3").arg(p.step).arg(p.done).arg(p.total);
    });
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    // The 2 given to ForListing is the count of messages the phone announced, and it comes back as
    // the total in each progress report.
    ASSERT_TRUE(port.ReadListing(listing, 5000, nullptr, ReadBounds::ForListing(2)));
    EXPECT_EQ(seen, (QStringList{"reading SMS 1/2", "reading SMS 2/2"}));
}

TEST_F(Replay, EchoOffFromTheStart) {
    PlayFile(QStringLiteral("echo-off"));
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
    AtReply::Kind kind{};
    EXPECT_EQ(Ask(QStringLiteral("AT+CGMI"), &kind), QStringLiteral("Marvosa"));
    EXPECT_EQ(kind, AtReply::Kind::Information);
    QString line;
    AtReply::Reply reply;
    // The information line did not end the answer to AT+CGMI. Its OK is a separate line and is
    // read here before the next command goes out.
    ASSERT_TRUE(port.ReadReply(line, reply, 5000));
    EXPECT_EQ(reply.kind, AtReply::Kind::Ok);
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    ASSERT_TRUE(port.ReadListing(listing, 5000));
    EXPECT_EQ(Indexes(listing), QStringList{"1=07916218010000F0040D9126"});
    ExpectPlayedThrough();
    EXPECT_EQ(clock.MonotonicMs(), 0);
}

TEST_F(Replay, LineNoiseBeforeTheFirstAnswer) {
    PlayFile(QStringLiteral("noise-at-start"));
    // ReadLine, as the exchanges read: the junk is not an answer line.
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT"), 1000));
    QString line;
    ASSERT_TRUE(port.ReadLine(line, 5000));
    EXPECT_EQ(line, QStringLiteral("OK"));
    EXPECT_EQ(Ask(QStringLiteral("AT+CGMI")), QStringLiteral("Marvosa"));
    // ReadLine hands over final results such as OK like other lines, so the end of the AT+CGMI
    // answer takes a second read.
    ASSERT_TRUE(port.ReadLine(line, 5000));
    EXPECT_EQ(line, QStringLiteral("OK"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    ASSERT_TRUE(port.ReadListing(listing, 5000));
    EXPECT_EQ(Indexes(listing), QStringList{"2=07916218010000F0040D9126"});
    ExpectPlayedThrough();
    EXPECT_EQ(clock.MonotonicMs(), 0);
}

// The parameter is the name of a transcript file without its extension, so a new way of sending
// the prompt needs a file and an entry in the list below.
class PromptDialect : public Replay, public ::testing::WithParamInterface<const char*> {};

TEST_P(PromptDialect, PromptEndsTheWaitAndThePartGoesOut) {
    PlayFile(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGS=13"), 1000));
    QString prompt;
    // The last argument is set for the reads that expect the send prompt. A prompt is not followed
    // by a line end, so a read that waited for one would stay until its time-out; here it has to
    // come back with ">" and the kind Prompt at time 0.
    ASSERT_TRUE(port.ReadLine(prompt, 10000, true));
    EXPECT_EQ(prompt, QStringLiteral(">"));
    EXPECT_EQ(port.LastReply().kind, AtReply::Kind::Prompt);
    // WriteAll sends the bytes as they are, without the CR that SendCommand adds. The Ctrl-Z
    // (0x1A) at the end is what tells the phone that the PDU is complete.
    ASSERT_TRUE(port.WriteAll("0011000B816000000000F00000A701C8\x1A", 1000));
    QString line;
    AtReply::Reply reply;
    ASSERT_TRUE(port.ReadReply(line, reply, 10000));
    // The number after "+CMGS: " is left open, since the three transcripts need not agree on it.
    EXPECT_TRUE(line.startsWith(QStringLiteral("+CMGS: "))) << line.toStdString();
    ASSERT_TRUE(port.ReadReply(line, reply, 10000));
    EXPECT_EQ(reply.kind, AtReply::Kind::Ok);
    ExpectPlayedThrough();
    EXPECT_EQ(clock.MonotonicMs(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, PromptDialect,
                         ::testing::Values("prompt-crlf", "prompt-after-echo",
                                           "prompt-without-blank"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in the name
                             // of a parameterized test, so the hyphens go: "prompt-after-echo"
                             // becomes "promptafterecho". Two file names that differ only in
                             // hyphens would collide.
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// Like PromptDialect, with transcripts that differ in how lines begin and end. One test body
// serves them all, so each file has to hold the same conversation: AT, AT+CGMI, a listing with one
// entry and a send answered with "+CMGS: 5".
class LineEndDialect : public Replay, public ::testing::WithParamInterface<const char*> {};

// An answer, an information line, a listing and a send, each read as from a plain phone and
// none of them waiting out a time-out: a final result without its line end costs only the
// quiet that ends it.
TEST_P(LineEndDialect, EveryAnswerReadsWithoutWaitingOutATimeOut) {
    PlayFile(QString::fromLatin1(GetParam()));
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
    AtReply::Kind kind{};
    EXPECT_EQ(Ask(QStringLiteral("AT+CGMI"), &kind), QStringLiteral("Marvosa"));
    EXPECT_EQ(kind, AtReply::Kind::Information);
    QString line;
    AtReply::Reply reply;
    ASSERT_TRUE(port.ReadReply(line, reply, 5000));
    EXPECT_EQ(reply.kind, AtReply::Kind::Ok);

    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    ASSERT_TRUE(port.ReadListing(listing, 5000)) << listing.toStdString();
    EXPECT_EQ(Indexes(listing), QStringList{"1=07916218010000F0040D9126"});

    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGS=13"), 1000));
    ASSERT_TRUE(port.ReadLine(line, 5000, true));
    EXPECT_EQ(port.LastReply().kind, AtReply::Kind::Prompt);
    ASSERT_TRUE(port.WriteAll("0011000B816000000000F00000A701C8\x1A", 1000));
    ASSERT_TRUE(port.ReadReply(line, reply, 5000));
    EXPECT_EQ(line, QStringLiteral("+CMGS: 5"));
    ASSERT_TRUE(port.ReadReply(line, reply, 5000));
    EXPECT_EQ(reply.kind, AtReply::Kind::Ok);
    ExpectPlayedThrough();
    // The conversation has four final results: the OK of AT, of AT+CGMI, of the listing and of the
    // send. When the line end is missing, each may cost one quiet period, noticed at most one wait
    // slice late. That is far less than waiting out a 5000 ms time-out.
    EXPECT_LE(clock.MonotonicMs(), 4 * (CIrdaPort::kFinalQuietMs + CIrdaPort::kWaitSliceMs));
}

INSTANTIATE_TEST_SUITE_P(Dialects, LineEndDialect,
                         ::testing::Values("lf-only", "crcrlf", "final-without-eol",
                                           "no-leading-crlf"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// A final result code is taken after the quiet only when that is all the line holds: a line
// that stops in the middle still waits for its end or the time-out.
TEST_F(Replay, QuietEndsOnlyAFinalResultCode) {
    // Two pauses that must not end a line: 1000 ms in the middle of "Marvosa", and 100 ms inside
    // the number of a coded error. The OK and the 321 have no line end, so they are the ones that
    // the quiet has to finish.
    Play(QStringLiteral("program AT+CGMI<CR>\nphone <CR><LF>Marv\nwait 1000\nphone osa<CR><LF>OK\n"
                        "program AT<CR>\nphone <CR><LF>+CMS ERROR: 3\nwait 100\nphone 21\n"));
    AtReply::Kind kind{};
    EXPECT_EQ(Ask(QStringLiteral("AT+CGMI"), &kind), QStringLiteral("Marvosa"));
    // The read returned as soon as the rest of the line came. "Marv" was not handed out during the
    // pause, although nothing arrived for 1000 ms.
    EXPECT_EQ(clock.MonotonicMs(), 1000);
    QString line;
    AtReply::Reply reply;
    ASSERT_TRUE(port.ReadReply(line, reply, 5000));
    EXPECT_EQ(reply.kind, AtReply::Kind::Ok);
    // The OK came together with the end of the line before it, at 1000, so its wait counts from
    // there and lasts exactly one quiet period.
    EXPECT_EQ(clock.MonotonicMs(), 1000 + CIrdaPort::kFinalQuietMs);
    // A pause shorter than the quiet inside a coded error does not cut its number.
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT"), 1000));
    ASSERT_TRUE(port.ReadReply(line, reply, 5000));
    // This needs kFinalQuietMs to be above 100. With a shorter quiet the line would be taken as
    // "+CMS ERROR: 3", and the code would be 3 instead of 321.
    EXPECT_EQ(reply.kind, AtReply::Kind::CmsError);
    EXPECT_EQ(reply.code, 321);
    ExpectPlayedThrough();
}

// At 300 baud one PDU line takes longer than the silence time-out, and sixteen entries
// longer than a deadline that gives each the time of 2400 baud: the silence counts from the
// last byte, and the deadline follows the time-out setting.
TEST_F(Replay, SlowListingIsReadToItsEnd) {
    PlayFile(QStringLiteral("listing-300-baud"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    // The second argument of ForListing is the time-out setting that stretches the deadline, while
    // the 5000 passed to ReadListing remains the limit for silence between bytes.
    ASSERT_TRUE(port.ReadListing(listing, 5000, nullptr, ReadBounds::ForListing(16, 10000)))
        << port.LastError().toStdString() << " after " << clock.MonotonicMs() << " ms";
    const QVector<ListingParser::Entry> entries = ListingParser::ParseListing(listing);
    ASSERT_EQ(entries.size(), 16);
    for (const ListingParser::Entry& e : entries) {
        // At about 33 ms a byte, the 336 digits of one PDU line alone take some 11 s, over twice
        // the silence time-out of 5 s. The size also shows that no entry was cut short.
        EXPECT_EQ(e.pdu.size(), 336) << e.index.toStdString();
    }
    // Guards the test itself: if the transcript played faster than the default deadline, the read
    // would succeed without the longer setting and prove nothing about it.
    EXPECT_GT(clock.MonotonicMs(), ReadBounds::ForListing(16).overallMs);
    ExpectPlayedThrough();
}

TEST_F(Replay, AWriteThatDiffersFromTheTranscriptEndsTheDevice) {
    Play(QStringLiteral("program AT<CR>\nphone <CR><LF>OK<CR><LF>\n"));
    // The port writes "ATZ<CR>". The "AT" matches the script and the player stops at the first
    // byte that differs, which is why the message below quotes only "Z<CR>" against "<CR>".
    EXPECT_FALSE(port.SendCommand(QStringLiteral("ATZ"), 1000));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Gone);
    ASSERT_EQ(player->Errors().size(), 1);
    EXPECT_EQ(player->Errors().first(), QStringLiteral("the program wrote \"Z<CR>\" where the "
                                                       "transcript expects \"<CR>\" (line 1)"));
    EXPECT_FALSE(player->Finished());
}

// Cancel: asked from a progress sink or another thread, seen at the next wait slice.

TEST_F(Replay, CancelIsSeenAtTheNextWaitSlice) {
    // The script has no answer, so the read below can end only by its 60 s time-out or by the
    // cancel.
    Play(QStringLiteral("program AT<CR>\n"));
    qint64 cancelledAt = -1;
    player->OnWait([&](qint64 now) {
        // The callback runs on the waits of the port. The second condition keeps the time of the
        // first cancel, from which the delay is measured.
        if (now >= 1000 && cancelledAt < 0) {
            cancelledAt = now;
            control.Cancel();
        }
    });
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT"), 1000));
    QString line;
    EXPECT_FALSE(port.ReadLine(line, 60000));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Cancelled);
    EXPECT_EQ(port.LastError(), QStringLiteral("cancelled"));
    // A cancelled read closes the port, unlike an error answered by the phone, after which the
    // port stays open for the next command.
    EXPECT_FALSE(port.IsOpen());
    ASSERT_GE(cancelledAt, 0);
    // The cancel is looked for between waits, so the delay is at most one slice. This holds only
    // while no single wait is longer than a slice, which the next check proves.
    EXPECT_LE(clock.MonotonicMs() - cancelledAt, CIrdaPort::kWaitSliceMs);
    EXPECT_LE(player->LongestWaitMs(), CIrdaPort::kWaitSliceMs);
}

// Bytes come every 20 ms here, so the silence time-out cannot help. The port has to look at the
// control while input keeps arriving, not just when it has nothing to read.
TEST_F(Replay, CancelStopsAPhoneThatKeepsSendingAndAnyLaterWait) {
    Play(QStringLiteral("program AT+CMGL=4<CR>\nforever 20 <CR><LF>+CMGL: 1,1,,23\n"));
    player->OnWait([&](qint64 now) {
        if (now >= 3000) {
            control.Cancel();
        }
    });
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    EXPECT_FALSE(port.ReadListing(listing, 5000));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Cancelled);
    EXPECT_LE(clock.MonotonicMs(), 3000 + CIrdaPort::kWaitSliceMs);
    // The count of waits is taken after the cancelled read. Later calls must fail without adding
    // to it, so that an operation of several commands does not wait again for each one that is
    // left.
    const int waits = player->Waits();
    QString line;
    EXPECT_FALSE(port.ReadLine(line, 5000));
    EXPECT_FALSE(port.SendCommand(QStringLiteral("AT"), 5000));
    EXPECT_EQ(player->Waits(), waits);
}

// The control is looked at before the first byte is written: a cancelled command must not reach
// the phone even in part.
TEST_F(Replay, CancelBeforeTheWriteWritesNothing) {
    Play(QStringLiteral("program AT<CR>\n"));
    control.Cancel();
    EXPECT_FALSE(port.SendCommand(QStringLiteral("AT"), 1000));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Cancelled);
    EXPECT_TRUE(player->Written().isEmpty());
}

TEST(OperationControlTest, ProgressReachesTheSinkAndCancelStays) {
    QVector<OperationProgress> seen;
    OperationControl control([&](const OperationProgress& p) { seen.append(p); });
    control.Progress(QStringLiteral("reading SMS"), 3, 10);
    // Without numbers the step has no known length, and the sink gets -1 as the total.
    control.Progress(QStringLiteral("deleting SMS"));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(0).step, QStringLiteral("reading SMS"));
    EXPECT_EQ(seen.at(0).done, 3);
    EXPECT_EQ(seen.at(0).total, 10);
    EXPECT_EQ(seen.at(1).total, -1);
    EXPECT_FALSE(control.Cancelled());
    // Cancel is called from a second thread, as a window would do while the link works. The join
    // makes sure that it has happened before the flag is read.
    std::thread other([&] { control.Cancel(); });
    other.join();
    EXPECT_TRUE(control.Cancelled());
}

// Deadlines: a phone that keeps sending does not keep the read going for ever.

TEST_F(Replay, TricklingLineEndsAtItsOverallDeadline) {
    // One byte every half second: the silence time-out of 5 s never runs out.
    Play(QStringLiteral("program AT<CR>\nphone <CR><LF>\nforever 500 x\n"));
    // At one byte per 500 ms, even 35 s bring about 70 characters, far below the limit for a line,
    // so the read has to end with Deadline and not with TooLong.
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT"), 1000));
    QString line;
    EXPECT_FALSE(port.ReadLine(line, 5000));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Deadline);
    EXPECT_EQ(port.LastError(),
              QStringLiteral("no complete answer in time: the phone kept sending"));
    // The range leaves the exact default deadline open: not before the silence time-out of 5000
    // ms, and not later than 35000 ms plus the slice in which it is noticed.
    EXPECT_GE(clock.MonotonicMs(), 5000);
    EXPECT_LE(clock.MonotonicMs(), 35000 + CIrdaPort::kWaitSliceMs);
    EXPECT_FALSE(port.IsOpen());
}

// Complete lines arrive here, both a notice to skip and entry headers to collect. Neither may push
// the deadline back, or a busy phone could hold the read for good.
TEST_F(Replay, StreamOfLinesEndsTheListingAtTheDeadlineItsCallerGave) {
    Play(QStringLiteral("program AT+CMGL=4<CR>\nforever 400 <CR><LF>RING<CR><LF>+CMGL: 1,1,,23\n"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    const ReadBounds bounds = ReadBounds::ForListing(2);
    EXPECT_FALSE(port.ReadListing(listing, 5000, nullptr, bounds));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Deadline);
    EXPECT_GE(clock.MonotonicMs(), bounds.overallMs);
    EXPECT_LE(clock.MonotonicMs(), bounds.overallMs + CIrdaPort::kWaitSliceMs);
}

TEST_F(Replay, TricklingPhoneBookEndsAtItsDeadline) {
    Play(QStringLiteral(
        "program AT+CPBR=1,250<CR>\nforever 500 <CR><LF>+CPBR: 1,\"0811\",129,\"A\"\n"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CPBR=1,250"), 1000));
    QString out;
    // The bounds are the overall milliseconds and then the characters. The read is expected to end
    // with Deadline after 20 s, so the 0 does not act as a limit that the first character would
    // exceed.
    EXPECT_FALSE(port.ReadUntilOk(out, 5000, ReadBounds{20000, 0}));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Deadline);
    EXPECT_LE(clock.MonotonicMs(), 20000 + CIrdaPort::kWaitSliceMs);
}

// Checks that the second argument raises the deadline, and that leaving it out gives less than
// 10000 does. For the last check, 30 + 2 * (12 + 164) is 382 characters an entry, so 50 entries at
// 33 ms a byte need 630300 ms.
TEST(ReadBoundsTest, ListingDeadlineGrowsWithTheTimeOutSetting) {
    EXPECT_GT(ReadBounds::ForListing(5, 60000).overallMs,
              ReadBounds::ForListing(5, 10000).overallMs);
    EXPECT_GT(ReadBounds::ForListing(5, 10000).overallMs, ReadBounds::ForListing(5).overallMs);
    // With the default setting, 50 full entries at 300 baud (a byte every 33 ms) fit.
    EXPECT_GE(ReadBounds::ForListing(50, 10000).overallMs, 50 * (30 + 2 * (12 + 164)) * 33);
}

TEST(ReadBoundsTest, ListingBoundGrowsWithTheAnnouncedCountFromAFloor) {
    // A count of 0 still gets a deadline of at least a minute, so that a slow phone can say that
    // it has nothing.
    const ReadBounds none = ReadBounds::ForListing(0);
    const ReadBounds many = ReadBounds::ForListing(200);
    // -1 stands for a count that the phone did not announce.
    const ReadBounds unknown = ReadBounds::ForListing(-1);
    EXPECT_GE(none.overallMs, 60000);
    EXPECT_GT(many.overallMs, none.overallMs);
    // 200 full PDU entries fit with room to spare, at 2400 baud too.
    EXPECT_GE(many.maxChars, 200 * 2 * (8 + 30 + 2 * (12 + 164)));
    // 2400 baud is 240 characters a second at ten bits a character. 200 entries of 382 characters
    // are 76400 characters, so the deadline must be at least 318333 ms.
    EXPECT_GE(many.overallMs, 200 * (30 + 2 * (12 + 164)) * 1000 / 240);
    // An unknown count must get the generous bound and not the floor: otherwise a long listing
    // would be refused just because its count was missing.
    EXPECT_GE(unknown.maxChars, ReadBounds::ForListing(255).maxChars);
}

// Bounds: an answer longer than any phone sends ends the read instead of filling memory.

TEST_F(Replay, OversizedLineIsRefused) {
    Play(QStringLiteral("program AT+CMGL=4<CR>\n"
                        "phone <CR><LF>+CMGL: 1,1,,23<CR><LF><REPEAT 5000 A><CR><LF>OK<CR><LF>\n"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    EXPECT_FALSE(port.ReadListing(listing, 5000));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::TooLong);
    EXPECT_EQ(port.LastError(), QStringLiteral("answer line too long (over 4096 characters)"));
    // The characters that the read collects stay bounded even when it fails. The header "+CMGL:
    // 1,1,,23" is 14 of them, and the oversized line may add no more than kMaxLineChars.
    EXPECT_LE(listing.size(), 8 + 14 + 8 + CIrdaPort::kMaxLineChars);
}

TEST_F(Replay, OversizedLineIsRefusedByEveryRead) {
    const QString script = QStringLiteral("program AT<CR>\nphone <CR><LF><REPEAT 70000 7>\n");
    Play(script);
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT"), 1000));
    QString out;
    EXPECT_FALSE(port.ReadLine(out, 5000));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::TooLong);
    EXPECT_LE(out.size(), CIrdaPort::kMaxLineChars);

    // Playing the script again gives the second kind of read a new player and an open port, so its
    // result does not depend on the failed read above.
    Play(script);
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT"), 1000));
    EXPECT_FALSE(port.ReadUntilOk(out, 5000));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::TooLong);
    EXPECT_LE(out.size(), CIrdaPort::kMaxLineChars);
}

TEST_F(Replay, ListingOverItsBoundIsRefused) {
    // Lines of a plausible size, far more of them than the phone announced.
    Play(QStringLiteral("program AT+CMGL=4<CR>\nforever 1 <CR><LF>+CMGL: 1,1,,23<CR><LF><REPEAT "
                        "300 0>\n"));
    // Each burst is 318 characters, with 300 of them on one line, so the limit for a single line
    // is not reached. It is the sum over the lines that has to hit maxChars.
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    const ReadBounds bounds = ReadBounds::ForListing(1);
    EXPECT_FALSE(port.ReadListing(listing, 5000, nullptr, bounds));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::TooLong);
    EXPECT_EQ(port.LastError(),
              QStringLiteral("answer too long (over %1 characters)").arg(bounds.maxChars));
    EXPECT_LE(listing.size(), bounds.maxChars);
}

TEST_F(Replay, SendCommandDropsLateInputAndEndsWithCr) {
    Play(QStringLiteral("phone <CR><LF>LATE<CR><LF>\nprogram AT+CMGF=0<CR>\n"
                        "phone <CR><LF>OK<CR><LF>\n"));
    QString got;
    // "LATE" is already waiting when the command is sent. If SendCommand did not discard it first,
    // the next ReadLine would return it as the answer to AT+CMGF=0. The script also checks the CR
    // that SendCommand puts after the text.
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGF=0"), 1000));
    EXPECT_TRUE(port.ReadLine(got, 300));
    EXPECT_EQ(got, QStringLiteral("OK"));
    ExpectPlayedThrough();
}

TEST_F(Replay, RefusalEndsListingAndUntilOkWithoutWaitingOutTheTimeout) {
    Play(QStringLiteral("program AT+CPBR=1,5<CR>\n"
                        "phone AT+CPBR=1,5<CR><CR><LF>+CPBR: 1,\"0811\",129,\"Ann\"<CR><LF><CR><LF>"
                        "ERROR<CR><LF>\n"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CPBR=1,5"), 1000));
    QString out;
    EXPECT_FALSE(port.ReadUntilOk(out, 3000));
    // The result is false, yet out holds what came, with the refusing line at its end, so a caller
    // can show or log it.
    EXPECT_TRUE(out.endsWith(QStringLiteral("ERROR")));
    EXPECT_EQ(port.LastReply().kind, AtReply::Kind::Error);
    // A refusal is a complete answer: the link is still in step with the phone and need not be
    // closed.
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(clock.MonotonicMs(), 0);
}

TEST_F(Replay, FinalErrorOfAListingKeepsThePortOpenAndSaysWhich) {
    Play(
        QStringLiteral("program AT+CMGL=4<CR>\nphone AT+CMGL=4<CR><CR><LF>+CMS ERROR: 321<CR><LF>\n"
                       "program AT<CR>\nphone <CR><LF>OK<CR><LF>\n"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 1000));
    QString listing;
    EXPECT_FALSE(port.ReadListing(listing, 5000));
    EXPECT_EQ(port.LastReply().kind, AtReply::Kind::CmsError);
    EXPECT_EQ(port.LastReply().code, 321);
    EXPECT_TRUE(port.IsOpen());
    // A further command shows that the port is not just open but usable: nothing of the refused
    // listing is left to be read as the answer to AT.
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
    EXPECT_EQ(clock.MonotonicMs(), 0);
}

} // namespace
