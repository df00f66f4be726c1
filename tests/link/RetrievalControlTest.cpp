// SPDX-License-Identifier: GPL-3.0-or-later
// A retrieval ends, whatever the phone does, and when the user asks: phones that keep sending,
// progress, cancel. End to end against mrsms-phone on a pseudo-terminal.
#include "RetrievalFixture.h"

#include <QElapsedTimer>

using namespace LinkPdus;

namespace {

QJsonObject AnnAndBudi() {
    return VirtualPhone::State(Messages({{1, kAnn}, {2, kNational}}), Messages({{3, kBudi}}));
}

struct RunawayCase {
    const char* name;
    QStringList options;
    QString failure; // how the run's failure starts
};

class RetrievalRunaways : public RetrievalTest,
                          public ::testing::WithParamInterface<RunawayCase> {};

// Each of these made receive wait for ever, or hold everything the phone sent in memory.
TEST_P(RetrievalRunaways, EndAsAFailureAndDeleteNothing) {
    SetHapus();
    VirtualPhone phone(AnnAndBudi(), GetParam().options);
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(Receive(phone));
    // Far above what it takes; it only shows that the run did end.
    EXPECT_LT(t.elapsed(), 60000);
    EXPECT_TRUE(failure.startsWith(GetParam().failure)) << failure.toStdString();
    EXPECT_EQ(phone.MessageIndexes("ME"), (QList<int>{1, 2}));
    EXPECT_EQ(phone.MessageIndexes("SM"), QList<int>{3});
}

const RunawayCase kRunaways[] = {
    // AT, AT+CGMI, AT+GMM, AT+CMGF=0, AT+CPMS="ME", then the listing.
    {"EndlessListing",
     {"--endless-listing"},
     "Reading the phone memory (ME) failed: answer too long"},
    {"LinesForEverInTheListing", {"--stream-after", "5"}, "Reading the phone memory (ME) failed: "},
    {"OneByteEveryHalfSecondInTheListing",
     {"--trickle-after", "5"},
     "Reading the phone memory (ME) failed: the listing stopped without its OK"},
    {"SilentAtTheStorageSelection",
     {"--silent-after", "4"},
     "Reading the phone memory (ME) failed: the phone did not answer AT+CPMS=\"ME\""},
    {"LinesForEverInTheStorageAnswer",
     {"--stream-after", "4"},
     "Reading the phone memory (ME) failed: the phone answered the storage selection with "},
};

INSTANTIATE_TEST_SUITE_P(Phones, RetrievalRunaways, ::testing::ValuesIn(kRunaways),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RetrievalTest, ReportsListedOfAnnouncedAndDeletes) {
    SetHapus();
    QList<OperationProgress> steps;
    OperationControl progress([&steps](const OperationProgress& p) { steps.append(p); });
    control = &progress;
    VirtualPhone phone(AnnAndBudi());
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    ASSERT_TRUE(Receive(phone)) << failure.toStdString();
    const auto saw = [&steps](const QString& step, int done, int total) {
        for (const OperationProgress& p : steps) {
            if (p.step == step && p.done == done && p.total == total) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(saw("Reading the phone memory (ME)", 0, 2));
    EXPECT_TRUE(saw("Reading the phone memory (ME)", 2, 2));
    EXPECT_TRUE(saw("Reading the SIM (SM)", 1, 1));
    EXPECT_TRUE(saw("Deleting from the phone memory (ME)", 1, 2));
    EXPECT_TRUE(saw("Deleting from the SIM (SM)", 0, 1));
}

struct CancelCase {
    const char* name;
    const char* step; // cancelled when a step beginning so is first reported
    int stored;       // records stored by the end
    QString failure;
};

class RetrievalCancels : public RetrievalTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(RetrievalCancels, EndAsCancelledKeepingWhatWasReadOnThePhone) {
    SetHapus();
    OperationControl cancel;
    cancel.SetProgressSink([&cancel](const OperationProgress& p) {
        if (p.step.startsWith(QLatin1String(GetParam().step))) {
            cancel.Cancel();
        }
    });
    control = &cancel;
    VirtualPhone phone(AnnAndBudi());
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_FALSE(Receive(phone));
    EXPECT_EQ(failure, GetParam().failure);
    EXPECT_EQ(store.Count(), GetParam().stored);
    CMarvosa_smsDoc reloaded(profile.Paths(), ui);
    ASSERT_TRUE(reloaded.LoadStore());
    EXPECT_EQ(reloaded.Count(), GetParam().stored);
    // Nothing leaves the phone once cancelled, saved or not.
    EXPECT_EQ(phone.MessageIndexes("ME"), (QList<int>{1, 2}));
    EXPECT_EQ(phone.MessageIndexes("SM"), QList<int>{3});
    // The user asked for it: no box.
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
}

const CancelCase kCancels[] = {
    {"WhileConnecting", "Connecting to ", 0, "Cancelled"},
    {"BeforeTheSim", "Reading the SIM (SM)", 2, "Reading the SIM (SM) failed: cancelled"},
    {"BeforeTheDeletes", "Deleting from the phone memory (ME)", 3,
     "Cancelled: nothing more was deleted from the phone"},
};

INSTANTIATE_TEST_SUITE_P(Steps, RetrievalCancels, ::testing::ValuesIn(kCancels),
                         [](const auto& info) { return std::string(info.param.name); });

// Stop just after the listing was asked for, on a slow line: the retrieval that follows at once
// reads every message.
TEST_F(RetrievalTest, RetrievalRightAfterAStopMidListingReadsEverything) {
    QJsonArray me;
    for (int i = 1; i <= 24; ++i)
        me.append(VirtualPhone::Message(i, 1, QString::fromLatin1(i % 2 ? kAnn : kBudi)));
    VirtualPhone phone(VirtualPhone::State(me, {}), {"--slow", "2400"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    OperationControl cancel;
    cancel.SetProgressSink([&cancel](const OperationProgress& p) {
        if (p.step.startsWith(QLatin1String("Reading the phone memory")) && p.total > 0)
            cancel.Cancel();
    });
    control = &cancel;
    EXPECT_FALSE(Receive(phone));
    EXPECT_EQ(failure, QStringLiteral("Reading the phone memory (ME) failed: cancelled"));
    control = nullptr;
    EXPECT_TRUE(Receive(phone)) << failure.toStdString() << " | "
                                << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(store.Count(), 2) << "the two texts, each stored once";
}

} // namespace
