// SPDX-License-Identifier: GPL-3.0-or-later
// Retrieval with deletes under random faults and kill -9, round after round: every message is
// on the phone or in the store, never twice, and the parts of a linked message end in one
// record in sequence order. A fixed seed makes every run the same rounds; MRSMS_CHAOS_SEED
// gives other rounds when run by hand.
#include "CliRunner.h"
#include "SmallDisk.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "app/CMarvosa_smsDoc.h"
#include "phone/PduBuilder.h"
#include "services/RecordingUserInterface.h"
#include "settings/CSetting.h"

#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

constexpr quint32 kSeed = 20261223;
constexpr int kRounds = 40;

// Part `seq` of message `id`: its text is a token that says which it is.
QString Token(int id, int seq) {
    return QStringLiteral("m%1p%2;").arg(id).arg(seq);
}

QString PartPdu(int id, int seq, int total) {
    PduBuilder::Deliver d;
    d.smsc = QStringLiteral("+6281100000");
    d.sender = id % 2 ? QStringLiteral("+6281398765432") : QStringLiteral("+6281234567890");
    d.text = Token(id, seq);
    d.timestamp.date = QDate(2026, 12, 21);
    d.timestamp.time = QTime(8, 0).addSecs(id * 60 + seq);
    d.timestamp.zoneQuarters = 28;
    if (total > 1) {
        d.concat = PduBuilder::Concat{id % 256, total, seq, false};
    }
    return QString::fromLatin1(PduBuilder::BuildDeliver(d));
}

struct Message {
    int id = 0;
    int total = 1;
    QList<int> waiting; // parts not yet put on the phone
};

class ReceiveChaos : public ::testing::Test {
protected:
    void SetUp() override { CSetting(profile.Paths()).SetIsHapus(1); }

    // Puts some new messages and some waiting parts on the phone, at free indexes.
    void PutOnPhone(bool everything) {
        for (int n = everything ? 0 : int(rng.bounded(3)); n > 0; --n) {
            Message m;
            m.id = ++lastId;
            m.total = 1 + int(rng.bounded(3));
            for (int s = 1; s <= m.total; ++s) {
                m.waiting.append(s);
            }
            messages.append(m);
        }
        for (Message& m : messages) {
            while (!m.waiting.isEmpty() && (everything || rng.bounded(2) == 0)) {
                const int seq = m.waiting.takeAt(int(rng.bounded(m.waiting.size())));
                if (!Place(m, seq)) {
                    m.waiting.append(seq);
                    break;
                }
            }
        }
    }
    QSet<int> Used(const QString& memory) const {
        QSet<int> used;
        for (auto it = onPhone.cbegin(); it != onPhone.cend(); ++it) {
            if (it.key().first == memory) {
                used.insert(it.key().second);
            }
        }
        return used;
    }
    // False when both memories are full (runs that were all killed leave them so): the part
    // waits for a later round.
    bool Place(const Message& m, int seq) {
        QString memory = rng.bounded(3) == 0 ? QStringLiteral("SM") : QStringLiteral("ME");
        const auto capacityOf = [](const QString& mem) {
            return mem == QLatin1String("SM") ? 20 : 50;
        };
        QSet<int> used = Used(memory);
        if (used.size() >= capacityOf(memory)) {
            memory = memory == QLatin1String("SM") ? QStringLiteral("ME") : QStringLiteral("SM");
            used = Used(memory);
            if (used.size() >= capacityOf(memory)) {
                return false;
            }
        }
        const int capacity = capacityOf(memory);
        for (int index = 1 + int(rng.bounded(capacity));; index = index % capacity + 1) {
            if (!used.contains(index)) {
                onPhone.insert({memory, index}, {m.id, seq, m.total});
                break;
            }
        }
        placed.insert(Token(m.id, seq));
        return true;
    }
    QJsonObject PhoneState() const {
        QJsonArray me;
        QJsonArray sm;
        for (auto it = onPhone.cbegin(); it != onPhone.cend(); ++it) {
            const QJsonObject msg = VirtualPhone::Message(
                it.key().second, 1, PartPdu(it.value()[0], it.value()[1], it.value()[2]));
            (it.key().first == QLatin1String("SM") ? sm : me).append(msg);
        }
        return VirtualPhone::State(me, sm);
    }
    // What the phone kept: the deletes it took went back to its state file.
    void ReadBack(const VirtualPhone& phone) {
        QMap<QPair<QString, int>, QVector<int>> kept;
        for (const QString& memory : {QStringLiteral("ME"), QStringLiteral("SM")}) {
            for (const int index : phone.MessageIndexes(memory)) {
                kept.insert({memory, index}, onPhone.value({memory, index}));
            }
        }
        onPhone = kept;
    }
    QStringList Faults() {
        QStringList faults;
        switch (rng.bounded(6)) {
        case 0:
            faults = {"--silent-after", QString::number(4 + rng.bounded(6))};
            break;
        case 1:
            faults = {"--hangup-after", QString::number(1 + rng.bounded(3))};
            break;
        case 2:
        case 3:
            if (!onPhone.isEmpty()) {
                const auto key = onPhone.keys().at(int(rng.bounded(onPhone.size())));
                faults = {"--error", QStringLiteral("AT+CMGD=%1").arg(key.second)};
            }
            break;
        default:
            break;
        }
        // Line ends of other firmware, one habit at a time or together.
        const QStringList lineEnds[] = {
            {"--line-ends", "lf"},
            {"--line-ends", "crcrlf"},
            {"--no-leading-crlf"},
            {"--final-without-eol"},
            {"--line-ends", "lf", "--no-leading-crlf", "--final-without-eol"}};
        // Drawn apart, so that the rounds of faults and kills stay those of the seed.
        if (lineEndRng.bounded(2) == 0) {
            faults += lineEnds[lineEndRng.bounded(5)];
        }
        if (rng.bounded(4) != 0) {
            // A slow line, so that a kill finds the run in the middle of its work.
            faults += {"--slow", QString::number(800 + rng.bounded(2400))};
        }
        return faults;
    }
    // One receive, killed with SIGKILL after a random time unless spared.
    void Receive(const QString& device, bool spare) {
        QProcess cli;
        cli.start(QStringLiteral(MRSMS_CLI_BIN),
                  {"--data-dir", profile.Dir(), "--device", device, "receive"});
        ASSERT_TRUE(cli.waitForStarted());
        if (!spare && rng.bounded(4) != 0) {
            QThread::msleep(rng.bounded(400));
            ::kill(static_cast<pid_t>(cli.processId()), SIGKILL);
        }
        // A silent phone keeps a run waiting for its time-outs: it is killed then too.
        if (!cli.waitForFinished(spare ? 60000 : 1500)) {
            ::kill(static_cast<pid_t>(cli.processId()), SIGKILL);
            cli.waitForFinished(5000);
        }
        ++(cli.exitStatus() == QProcess::CrashExit ? killed : ended);
    }
    // Every part put on the phone is there or in the store, in one record only, and the parts
    // of one message that the store holds are in one record, in sequence order.
    void Check(int round) {
        RecordingUserInterface ui;
        CMarvosa_smsDoc store(profile.Paths(), ui);
        ASSERT_TRUE(store.LoadStore()) << "round " << round;
        ASSERT_FALSE(store.LoadFailed()) << "round " << round;
        static const QRegularExpression token(QStringLiteral("m(\\d+)p(\\d+);"));
        QMap<QString, int> inStore;
        QMap<int, RecordId> recordOf;
        for (const CSMS& r : store.Records()) {
            int lastSeq = 0;
            int id = -1;
            QString rest = r.m_strText;
            for (auto it = token.globalMatch(r.m_strText); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const int thisId = m.captured(1).toInt();
                const int seq = m.captured(2).toInt();
                EXPECT_TRUE(id < 0 || id == thisId)
                    << "round " << round << ": " << r.m_strText.toStdString();
                EXPECT_GT(seq, lastSeq) << "round " << round << ": " << r.m_strText.toStdString();
                id = thisId;
                lastSeq = seq;
                ++inStore[m.captured(0)];
                rest.remove(m.captured(0));
            }
            EXPECT_TRUE(rest.isEmpty()) << "round " << round << ": " << r.m_strText.toStdString();
            if (id >= 0) {
                EXPECT_FALSE(recordOf.contains(id) && recordOf.value(id) != r.m_nId)
                    << "round " << round << ": message " << id << " in two records";
                recordOf.insert(id, r.m_nId);
            }
        }
        QSet<QString> phoneTokens;
        for (const QVector<int>& p : onPhone) {
            phoneTokens.insert(Token(p[0], p[1]));
        }
        for (const QString& t : placed) {
            EXPECT_LE(inStore.value(t), 1)
                << "round " << round << ": " << t.toStdString() << " twice";
            // Lost: neither on the phone nor in the store (twice is said above).
            EXPECT_TRUE(phoneTokens.contains(t) || inStore.value(t) > 0)
                << "round " << round << ": " << t.toStdString() << " lost";
        }
        EXPECT_EQ(inStore.size(), QSet<QString>(inStore.keyBegin(), inStore.keyEnd()).size());
        stored = inStore.size();
    }

    // Rounds of random faults and kills, then two clean rounds that take everything: the phone
    // is empty at the end, every part stored once.
    void Run(int rounds) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        QElapsedTimer t;
        t.start();
        for (int round = 1; round <= rounds + 2; ++round) {
            const bool last = round > rounds;
            PutOnPhone(last);
            VirtualPhone phone(PhoneState(), last ? QStringList() : Faults());
            ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
            BeforeReceive(last);
            if (HasFailure()) {
                return;
            }
            Receive(phone.Device(), last);
            AfterReceive();
            phone.Stop();
            ReadBack(phone);
            Check(round);
            if (HasFailure()) {
                return;
            }
        }
        EXPECT_TRUE(onPhone.isEmpty()) << onPhone.size() << " left on the phone";
        EXPECT_EQ(stored, placed.size());
        std::cout << "seed " << seed << ": " << lastId << " messages, " << placed.size()
                  << " parts in " << rounds << " rounds (" << killed << " runs killed, " << ended
                  << " ended), " << t.elapsed() << " ms\n";
    }
    virtual void BeforeReceive(bool /*last*/) {}
    virtual void AfterReceive() {}

    TempProfile profile;
    const quint32 seed = qEnvironmentVariableIsSet("MRSMS_CHAOS_SEED")
                             ? quint32(qEnvironmentVariableIntValue("MRSMS_CHAOS_SEED"))
                             : kSeed;
    QRandomGenerator rng{seed};
    QRandomGenerator lineEndRng{seed + 1};
    QList<Message> messages;
    QMap<QPair<QString, int>, QVector<int>> onPhone; // (memory, index) -> id, seq, total
    QSet<QString> placed;
    int lastId = 0;
    int stored = 0;
    int killed = 0;
    int ended = 0;
};

TEST_F(ReceiveChaos, NothingLostNothingTwiceUnderFaultsAndKills) {
    Run(kRounds);
}

// The same on a disk that is full at random points of the rounds: a save that does not fit
// fails, and what it would have held stays on the phone.
class ReceiveChaosFullDisk : public ReceiveChaos {
protected:
    void SetUp() override {
        const QString why = disk.Mount(profile.Dir(), 256);
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ReceiveChaos::SetUp();
    }
    void BeforeReceive(bool last) override {
        disk.Unfill();
        if (!last && rng.bounded(3) != 0)
            ASSERT_TRUE(disk.Fill(rng.bounded(6000)));
    }
    void AfterReceive() override { full += disk.Free() < 4096 ? 1 : 0; }

    SmallDisk disk; // unmounted before the profile's folder goes
    int full = 0;
};

TEST_F(ReceiveChaosFullDisk, NothingLostNothingDeletedThatIsNotStored) {
    Run(kRounds / 2);
    std::cout << full << " runs ended on a full disk\n";
}

} // namespace
