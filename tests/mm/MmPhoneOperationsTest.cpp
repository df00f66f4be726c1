// SPDX-License-Identifier: GPL-3.0-or-later
// The connection page's operations and the dial for an "mm:" device, against a fake
// ModemManager on a private bus.
#include "CliRunner.h"
#include "MmFixture.h"

#include "link/operations/PhoneOperations.h"
#include "settings/CSetting.h"

namespace {

using MmPhoneOperationsTest = MmFixture;

// Drives PhoneOperations against a fake ModemManager and checks the traces it leaves: the boxes
// recorded by ui, the failure text, the stored setting and the calls the fake saw.
// StartModemManager comes before the operations, and the device string then picks the modem, as
// "mm:" alone, with an IMEI or with a D-Bus object path. The last test takes two refusals through
// the command line instead, where the exit code and standard error carry the result.
TEST_F(MmPhoneOperationsTest, TestConnectionShowsTheModemAndKeepsTheDevice) {
    StartModemManager(3);
    PhoneOperations phone(profile.Paths(), ui, clock);
    ASSERT_TRUE(
        phone.TestConnection(QStringLiteral("mm:350000000000001"), QStringLiteral("ModemManager")))
        << phone.LastFailure().toStdString();
    EXPECT_TRUE(ui.SawBox(QStringLiteral("connected to mobilephone through ModemManager, "
                                         "Type:Marvosa \r\nModel:Virtual Phone \r\nRevision:1.0 "
                                         "\r\nIMEI:350000000000001 \r\nState:disabled"),
                          QStringLiteral("Success")));
    EXPECT_EQ(CSetting(profile.Paths()).GetConnection(), QStringLiteral("mm:350000000000001"));
    EXPECT_EQ(mm->EnableCalls(), 0); // a test only looks

    // The fake's one modem answers to its IMEI, so 1 matches nothing. The failure lists what is
    // held in the same "mm:" form that the device setting takes.
    EXPECT_FALSE(phone.TestConnection(QStringLiteral("mm:1"), QStringLiteral("ModemManager")));
    EXPECT_EQ(phone.LastFailure(),
              QStringLiteral("ModemManager holds no modem 1 (it holds mm:350000000000001)"));
    // A failed test must not overwrite the setting, so the device saved by the first call is still
    // there and not mm:1.
    EXPECT_EQ(CSetting(profile.Paths()).GetConnection(), QStringLiteral("mm:350000000000001"));
}

TEST_F(MmPhoneOperationsTest, DialsThroughTheVoiceInterfaceWhereTheModemHasIt) {
    StartModemManager(8, true);
    PhoneOperations phone(profile.Paths(), ui, clock);
    phone.SetDevice(QStringLiteral("mm:"));
    ASSERT_TRUE(phone.Dial(QStringLiteral("+6281234567"))) << phone.LastFailure().toStdString();
    EXPECT_EQ(mm->Dialled(), QStringList{QStringLiteral("+6281234567")});
    EXPECT_TRUE(
        mm->Calls().contains(QStringLiteral("Call.Start /org/freedesktop/ModemManager1/Call/1")));

    const QString other = mm->AddModem(VirtualPhoneModem(), true, false);
    Q_UNUSED(other);
    // With two modems present the object path picks one, so the refusal below concerns the added
    // modem and not the one that dialled before.
    phone.SetDevice(QStringLiteral("mm:/org/freedesktop/ModemManager1/Modem/1"));
    EXPECT_FALSE(phone.Dial(QStringLiteral("0812")));
    EXPECT_TRUE(ui.SawBox(QStringLiteral("sorry your mobilephone do not support this feature")));
    // Still the one number from the first call: 0812 was turned down before any dial reached the
    // fake.
    EXPECT_EQ(mm->Dialled().size(), 1);
}

TEST_F(MmPhoneOperationsTest, TheServiceCentreNumberSaysItIsNotAvailable) {
    StartModemManager();
    PhoneOperations phone(profile.Paths(), ui, clock);
    phone.SetDevice(QStringLiteral("mm:"));
    QString number;
    EXPECT_FALSE(phone.ReadSmsc(number));
    EXPECT_FALSE(phone.WriteSmsc(QStringLiteral("+6281100000")));
    const QString said = QStringLiteral(
        "The service centre number cannot be read or written through ModemManager: its D-Bus API "
        "has no call for it. Use a serial device for it, or the desktop's modem settings.");
    EXPECT_EQ(phone.LastFailure(), said);
    EXPECT_EQ(ui.BoxTexts(), (QStringList{said, said})); // no question asked before
    // The fake logged no call, so the refusal is settled without asking the modem.
    EXPECT_TRUE(mm->Calls().isEmpty());
}

TEST(MmCommandLine, PhoneBookAndServiceCentreSayTheyAreNotAvailableThroughModemManager) {
    // No ModemManager is started here, yet the text expected is the one for a missing feature and
    // not for a missing service, so the refusal has to come before that failure can.
    TempProfile profile;
    const CliRun book = RunCli(profile, {"--device", "mm:", "phonebook", "--direction", "both"});
    EXPECT_EQ(book.code, 1);
    EXPECT_TRUE(book.err.contains(QStringLiteral(
        "The phone book cannot be synchronised through ModemManager: its D-Bus API has no phone "
        "book. Use a serial device for it.")))
        << book.err.toStdString();
    const CliRun smsc = RunCli(profile, {"--device", "mm:", "smsc"});
    EXPECT_EQ(smsc.code, 1);
    EXPECT_TRUE(smsc.err.contains(QStringLiteral("cannot be read or written through ModemManager")))
        << smsc.err.toStdString();
}

} // namespace
