// SPDX-License-Identifier: GPL-3.0-or-later
// "Receive" from an "mm:" device against a fake ModemManager on a private bus.
#include "MmFixture.h"

#include "settings/CSetting.h"

namespace {

using MmRetrievalTest = MmFixture;

// Runs Receive against messages planted in the fake and follows them into the store and, when
// IsHapus is set, off the modem again. The checks look at the stored texts, the SMS paths left on
// the modem, the failure text and what ui recorded. StartModemManager has to come first where mm
// or modem is used; the test that leaves it out gets the failure for a missing service. The last
// test builds its own link and store on a bus address that leads nowhere.
TEST_F(MmRetrievalTest, FilesTheFinishedMessagesOnceAndLeavesTheRestAlone) {
    StartModemManager();
    // Five objects, of which three are stored: the two deliver messages and the status report. The
    // incomplete one and the one sent through ModemManager are passed over without making the
    // retrieval fail.
    for (const char* name :
         {"deliver-international", "deliver-national-contact", "recorded-demo-status-report",
          "receiving-incomplete", "sent-through-modemmanager"}) {
        mm->AddSms(modem, RecordedSms(QString::fromLatin1(name)));
    }
    int added = -1;
    ASSERT_TRUE(Receive(QStringLiteral("mm:"), &added)) << failure.toStdString();
    EXPECT_EQ(added, 3);
    QStringList texts = Texts();
    // Sorted because the test fixes which texts are stored and not their order.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Budi here"), QStringLiteral("Hello from Ann"),
                                  QStringLiteral("SMS STATUS REPORT. Recipient:6281234567890. "
                                                 "DateTime:Dec/20/26 10:30:42. Short message "
                                                 "received by the recipient")}));
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("there's 3 new SMS")));
    // One refresh for the whole retrieval, not one for each of the three messages.
    EXPECT_EQ(ui.refreshCount, 1);

    // What the store holds is not stored again; nothing was deleted without isHapus.
    ASSERT_TRUE(Receive(QStringLiteral("mm:350000000000001"), &added)) << failure.toStdString();
    // The second device string names the same modem by its IMEI, so the count of 0 also shows that
    // a message is recognised however the modem was addressed.
    EXPECT_EQ(added, 0);
    EXPECT_EQ(store.Count(), 3);
    EXPECT_EQ(mm->SmsPaths(modem).size(), 5);
}

TEST_F(MmRetrievalTest, DeletesOnlyWhatTheStoreHoldsWhenAskedTo) {
    StartModemManager();
    const QString done = mm->AddSms(modem, RecordedSms(QStringLiteral("recorded-demo-ucs2")));
    const QString partial = mm->AddSms(modem, RecordedSms(QStringLiteral("receiving-incomplete")));
    const QString sent =
        mm->AddSms(modem, RecordedSms(QStringLiteral("sent-through-modemmanager")));
    // Deletion has to be switched on. Of the three messages only the finished one may then leave
    // the modem.
    CSetting(profile.Paths()).SetIsHapus(1);
    ASSERT_TRUE(Receive()) << failure.toStdString();
    EXPECT_EQ(Texts(),
              QStringList{QStringLiteral("Selamat pagi ☀ 你好! Sampai jumpa di Jakarta.")});
    // The partial message is not in the store, so deleting it here would lose the text received so
    // far.
    EXPECT_EQ(mm->SmsPaths(modem), (QStringList{partial, sent}));
    // The delete goes to the modem's Messaging interface and not to the SMS object, hence the
    // modem's path in the logged call.
    EXPECT_TRUE(mm->Calls().contains(QStringLiteral("Messaging.Delete ") + modem));
}

TEST_F(MmRetrievalTest, AMessageOfAnotherKindStaysOnThePhoneAndIsNamed) {
    StartModemManager();
    // A message that can be read in its recorded form, so the changed PDU type alone is what makes
    // it unreadable.
    QVariantMap cdma = RecordedSms(QStringLiteral("deliver-international"));
    cdma[QStringLiteral("PduType")] = 32u;
    const QString odd = mm->AddSms(modem, cdma);
    mm->AddSms(modem, RecordedSms(QStringLiteral("deliver-national-contact")));
    // Deletion is on, so the odd message stays because it was not stored and not because nothing
    // is deleted.
    CSetting(profile.Paths()).SetIsHapus(1);
    int added = 0;
    // False does not mean that nothing was stored: the readable message is filed and counted even
    // though the other one makes the retrieval fail.
    EXPECT_FALSE(Receive(QStringLiteral("mm:"), &added));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(failure, QStringLiteral("1 message(s) could not be read and stay on the phone: %1 "
                                      "(ModemManager gives it as PDU type 32, which is no GSM "
                                      "message)")
                           .arg(odd));
    EXPECT_EQ(mm->SmsPaths(modem), QStringList{odd});
}

TEST_F(MmRetrievalTest, EnablesADisabledModemFirstAndSaysSo) {
    // State 3 is what the connection test shows as disabled. A retrieval enables such a modem
    // once, whereas the connection test makes no enable call.
    StartModemManager(3);
    mm->AddSms(modem, RecordedSms(QStringLiteral("deliver-class0-flash")));
    ASSERT_TRUE(Receive()) << failure.toStdString();
    EXPECT_EQ(mm->EnableCalls(), 1);
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral(
        "enabling the modem Marvosa Virtual Phone (350000000000001) through ModemManager")));
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Records().cbegin()->m_bFlash, 1);
}

TEST_F(MmRetrievalTest, FailuresNameTheModemAndModemManagersError) {
    // Each row makes the fake fail one method with the given D-Bus error name and message; said is
    // the part that the failure text must contain.
    struct Row {
        const char* method;
        const char* error;
        const char* message;
        const char* said;
    } rows[] = {
        // The modem starts disabled: the first retrieval enables it.
        {"Modem.Enable", "org.freedesktop.ModemManager1.Error.MobileEquipment.SimPin",
         "SIM PIN required",
         "The SIM of the modem Marvosa Virtual Phone (350000000000001) is locked: unlock it with "
         "the desktop's tools (org.freedesktop.ModemManager1.Error.MobileEquipment.SimPin: SIM "
         "PIN required)"},
        {"Messaging.List", "org.freedesktop.ModemManager1.Error.Core.Unauthorized",
         "PolicyKit authorization failed: not authorized for "
         "'org.freedesktop.ModemManager1.Messaging'",
         "ModemManager refused the modem Marvosa Virtual Phone (350000000000001): not authorised "
         "(polkit) (org.freedesktop.ModemManager1.Error.Core.Unauthorized: PolicyKit "
         "authorization failed: not authorized for 'org.freedesktop.ModemManager1.Messaging')"},
        {"Messaging.List", "org.freedesktop.DBus.Error.UnknownObject", "No such object path",
         "the modem Marvosa Virtual Phone (350000000000001) is gone from ModemManager"},
    };
    // The rows share one fake, so the Enable row comes first, while the modem is still disabled.
    // On a modem already enabled the prepared failure would have no call to hit.
    StartModemManager(3);
    for (const Row& row : rows) {
        mm->FailNext(QString::fromLatin1(row.method), QString::fromLatin1(row.error),
                     QString::fromLatin1(row.message));
        // Boxes pile up in ui, so they are cleared for the size check below to count only those of
        // this retrieval.
        ui.boxes.clear();
        EXPECT_FALSE(Receive()) << row.method;
        EXPECT_TRUE(failure.contains(QString::fromUtf8(row.said))) << failure.toStdString();
        ASSERT_EQ(ui.boxes.size(), 1) << row.error;
        EXPECT_TRUE(ui.boxes.first().text.contains(QString::fromUtf8(row.said)));
        EXPECT_EQ(ui.boxes.first().caption, QStringLiteral("Error"));
    }
}

TEST_F(MmRetrievalTest, ALockedSimOrAMissingModemIsNamed) {
    StartModemManager();
    QVariantMap locked = VirtualPhoneModem(2);
    // The second modem needs an IMEI of its own, since the device strings below select by it.
    locked[QStringLiteral("EquipmentIdentifier")] = QStringLiteral("866000000000002");
    locked[QStringLiteral("UnlockRequired")] = 2u;
    mm->AddModem(locked);
    EXPECT_FALSE(Receive(QStringLiteral("mm:866000000000002")));
    EXPECT_EQ(failure, QStringLiteral("The SIM of the modem Marvosa Virtual Phone "
                                      "(866000000000002) asks for its SIM PIN: unlock it with the "
                                      "desktop's tools, then try again"));
    EXPECT_FALSE(Receive(QStringLiteral("mm:123")));
    // The locked modem is listed as well: the text names what ModemManager holds, not what is
    // ready for use.
    EXPECT_EQ(failure, QStringLiteral("ModemManager holds no modem 123 (it holds "
                                      "mm:350000000000001, mm:866000000000002)"));
    // The locked modem is turned down before enabling is tried, and for the unknown number there
    // is no modem to enable.
    EXPECT_EQ(mm->EnableCalls(), 0);
}

TEST_F(MmRetrievalTest, NoModemManagerOnTheBusIsSaidAsSuch) {
    // The bus is there, ModemManager is not.
    EXPECT_FALSE(Receive());
    // Only the start is compared, because the rest of the bracket is the bus's own wording for the
    // error.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("ModemManager is not running on the system bus "
                                                  "(org.freedesktop.DBus.Error.ServiceUnknown")))
        << failure.toStdString();
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(store.Count(), 0);
}

TEST(MmNoBus, NoSystemBusAtAllIsSaidAsSuch) {
    // The variable belongs to the whole process, so its value is kept and put back for tests that
    // run later in it.
    const QByteArray old = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/mrsms-test-bus");
    TempProfile profile;
    RecordingUserInterface ui;
    SystemClock clock;
    CMarvosa_smsDoc store(profile.Paths(), ui);
    CSMSConnection link(profile.Paths(), ui, clock);
    link.SetDevice(QStringLiteral("mm:"));
    EXPECT_FALSE(link.ReadMessages(store));
    // qgetenv gives an empty array for an unset variable too, so an empty value is restored by
    // unsetting. The EXPECT above does not leave the function when it fails, so the restore is
    // still reached.
    if (old.isEmpty()) {
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    } else {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", old);
    }
    // The compared text ends at the bracket: with no bus to answer, the ServiceUnknown error of
    // the test before cannot be expected here.
    EXPECT_TRUE(link.LastFailure().startsWith(
        QStringLiteral("ModemManager is not running on the system bus (")))
        << link.LastFailure().toStdString();
}

} // namespace
