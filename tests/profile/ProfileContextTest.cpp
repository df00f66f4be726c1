// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ProfileContext.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "app/CMarvosa_smsDoc.h"
#include "contacts/CContactTable.h"
#include "link/operations/OutboxSender.h"
#include "link/operations/WakeUpRetrieval.h"
#include "services/Clock.h"
#include "services/Notifier.h"
#include "services/RecordingUserInterface.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// A DELIVER from +6281234567890, "Hello from Ann".
constexpr const char* kAnn =
    "07916218010000F0040D91261832547698F00000622102010010000EC8329BFD0699E5EF3628E87603";

// Contexts opened by one test share the folder, user interface, clock and notifier, so two of them
// act like two programs on one profile.
class ProfileTest : public ::testing::Test {
protected:
    // The vector holds pointers, so a reference returned earlier stays valid when a later call
    // makes it grow.
    ProfileContext& Open(const QString& device = QString()) {
        m_profiles.push_back(
            std::make_unique<ProfileContext>(profile.Paths(), ui, clock, notifier, device));
        return *m_profiles.back();
    }

    TempProfile profile;
    RecordingUserInterface ui;
    SystemClock clock;
    RecordingNotifier notifier;

private:
    // Declared last and so destroyed first: the contexts go before the objects they were given.
    std::vector<std::unique_ptr<ProfileContext>> m_profiles;
};

// The setting is looked up again on each call: the context already open sees the new device
// without being reopened.
TEST_F(ProfileTest, DeviceOfTheRunElseTheConnectionSetting) {
    ProfileContext& plain = Open();
    EXPECT_EQ(plain.Device(), QStringLiteral("BTC1:"));
    EXPECT_EQ(plain.DeviceOverride(), QString());
    ASSERT_TRUE(plain.Settings().SetConnection(QStringLiteral("/dev/rfcomm3")));
    EXPECT_EQ(plain.Device(), QStringLiteral("/dev/rfcomm3"));
    EXPECT_EQ(plain.NewConnection()->DeviceName(), QStringLiteral("/dev/rfcomm3"));

    // The folder still has /dev/rfcomm3 in its settings, yet the device given for the run wins,
    // for receive connections as well.
    ProfileContext& named = Open(QStringLiteral("tcp:127.0.0.1:9"));
    EXPECT_EQ(named.Device(), QStringLiteral("tcp:127.0.0.1:9"));
    EXPECT_EQ(named.NewReceiveConnection()->DeviceName(), QStringLiteral("tcp:127.0.0.1:9"));
}

// Two profiles on one folder (the desktop program and a cron run): the second gets no store
// while the first holds it, and loads what the first saved once it lets go.
TEST_F(ProfileTest, TheStoreIsOpenedUnderItsLock) {
    ProfileContext& first = Open();
    const ProfileContext::StoreOpening a = first.OpenStore(0);
    ASSERT_NE(a.store, nullptr);
    EXPECT_TRUE(a.lock.Held());
    EXPECT_EQ(first.OpenStore(0).store, a.store); // once
    CSMS record;
    record.m_strText = QStringLiteral("kept");
    a.store->AddRecord(record);
    // The second context reads the file, not this memory, so the record has to be saved before the
    // lock goes.
    ASSERT_TRUE(a.store->SaveStore());

    ProfileContext& second = Open();
    QString waitedFor;
    // The time-out of 0 gives up at once, but the callback still hears who holds the lock. Both
    // contexts live in this process, so the lock keeps out another context and not just another
    // process.
    const ProfileContext::StoreOpening busy =
        second.OpenStore(0, [&](const QString& holder) { waitedFor = holder; });
    EXPECT_EQ(busy.store, nullptr);
    EXPECT_EQ(busy.lock.outcome, StoreLock::Outcome::Busy);
    EXPECT_TRUE(waitedFor.contains(QStringLiteral("(process "))) << waitedFor.toStdString();
    // The failed opening leaves no store behind in the context.
    EXPECT_EQ(second.Store(), nullptr);

    first.ReleaseStoreLock();
    EXPECT_EQ(first.Store(), a.store); // still in memory
    // Nobody holds the lock at this point, yet a context that released it gets Unavailable and
    // does not take it again through OpenStore.
    EXPECT_EQ(first.OpenStore(0).lock.outcome, StoreLock::Outcome::Unavailable);
    const ProfileContext::StoreOpening b = second.OpenStore(0);
    ASSERT_NE(b.store, nullptr);
    ASSERT_EQ(b.store->Count(), 1);
    EXPECT_EQ(b.store->Records().front().m_strText, QStringLiteral("kept"));
    // Asked directly, the first context's lock does try again, and finds the second one holding
    // it.
    EXPECT_EQ(first.Lock().Acquire(0).outcome, StoreLock::Outcome::Busy);
}

TEST_F(ProfileTest, ARefusedLockLoadsNothing) {
    // The link stands where the lock file belongs, and its target is not created here. The lock is
    // refused for being a link, so the store is not loaded.
    ASSERT_TRUE(QFile::link(profile.File(QStringLiteral("elsewhere")),
                            profile.Paths().StorePath() + QStringLiteral(".lock")));
    const ProfileContext::StoreOpening o = Open().OpenStore(0);
    EXPECT_EQ(o.store, nullptr);
    EXPECT_EQ(o.lock.outcome, StoreLock::Outcome::Refused);
    EXPECT_TRUE(o.lock.message.contains(QStringLiteral("symbolic link")));
}

TEST_F(ProfileTest, AnUnreadableAddressBookLeavesNumbersAsTheyAre) {
    // The card breaks off before END:VCARD, which makes the whole address book unreadable.
    ASSERT_TRUE(profile.Write(QStringLiteral("contacts.vcf"), QByteArray("BEGIN:VCARD\nFN:Cut")));
    ProfileContext& p = Open();
    QString error;
    EXPECT_EQ(p.Contacts(&error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // The lookup can be called even without an address book; it then hands back the number it was
    // given.
    EXPECT_EQ(p.ContactNames()(QStringLiteral("+6281234567890")), QStringLiteral("+6281234567890"));

    ASSERT_TRUE(profile.Write(QStringLiteral("contacts.vcf"),
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\n"
                              "TEL;TYPE=CELL:+6281234567890\r\nEND:VCARD\r\n"));
    // The mended file is taken in by an explicit reload, and the lookup is fetched anew after it.
    ASSERT_TRUE(p.ReloadContacts());
    EXPECT_EQ(p.ContactNames()(QStringLiteral("+6281234567890")), QStringLiteral("Ann"));
}

// The receive set-up every front end shares: the device, names from the address book, the
// receive and new-message sounds and the LED; the same for a plain receive, the wake-up
// retrieval and Send + Receive.
class ReceiveSetup : public ProfileTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Runs the retrieval named by the test parameter and returns whether it worked. A name other
    // than the first two ends up at Send + Receive, so a new value needs its own branch here.
    bool Run(ProfileContext& p, CMarvosa_smsDoc& store) {
        const std::string how = GetParam();
        if (how == "receive")
            return p.NewReceiveConnection()->ReadMessages(store);
        if (how == "wake_up") {
            FakeClock steps(QDateTime::currentDateTime()); // the ten seconds, without waiting
            WakeUpRetrieval wake(p.Paths(), p.Ui(), steps);
            // Has to come before Run: the factory supplies connections already set up with this
            // profile's names, sounds and LED.
            wake.SetConnectionFactory(p.ReceiveConnections());
            return wake.Run(store);
        }
        // PhoneReceive returns a function; the last pair of brackets calls it.
        return OutboxSender::PhoneReceive(store, p.Ui(), p.ReceiveConnections())();
    }
};

TEST_P(ReceiveSetup, NamesSendersAndNotifies) {
    VirtualPhone phone(VirtualPhone::State({}, QJsonArray{VirtualPhone::Message(3, 1, kAnn)}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    // Four bytes are enough, as the recording notifier notes the paths and plays nothing.
    for (const char* name : {"finish_rec.wav", "newmsg.wav"})
        ASSERT_TRUE(profile.Write(QLatin1String(name), "RIFF"));
    // The number is the sender's in kAnn, so the lookup has a match.
    ASSERT_TRUE(profile.Write(QStringLiteral("contacts.vcf"),
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\n"
                              "TEL;TYPE=CELL:+6281234567890\r\nEND:VCARD\r\n"));
    // Passing the virtual phone as the device of the run bypasses the connection setting.
    ProfileContext& p = Open(phone.Device());
    ASSERT_TRUE(p.Settings().SetIsLedOnNewSms(1));
    CMarvosa_smsDoc* store = p.OpenStore(0).store;
    ASSERT_NE(store, nullptr);

    ASSERT_TRUE(Run(p, *store)) << ui.BoxTexts().join('|').toStdString();
    ASSERT_EQ(store->Count(), 1);
    // The message carries only the number, so "Ann" can only come from the address book.
    EXPECT_EQ(store->Records().front().m_strFrom, QStringLiteral("Ann"));
    // The whole list is compared: the finish sound first, then the new-message sound, each once.
    EXPECT_EQ(notifier.played, (QStringList{profile.File(QStringLiteral("finish_rec.wav")),
                                            profile.File(QStringLiteral("newmsg.wav"))}));
    EXPECT_EQ(notifier.ledCalls, QStringList{QStringLiteral("on")});
}

// The values serve as test names too, so they keep to letters and underscores.
INSTANTIATE_TEST_SUITE_P(EveryRetrieval, ReceiveSetup,
                         ::testing::Values("receive", "wake_up", "send_and_receive"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
