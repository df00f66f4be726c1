// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "app/CMarvosa_smsDoc.h"
#include "services/RecordingUserInterface.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the command line step by step on one temporary profile, so that what one command saved is
// checked through a later command, the stored files or a virtual phone. The address book is filled
// with add-contact or written directly as contacts.vcf, and the phonebook command then carries it
// to the phone. Exit codes tell the outcomes apart: 0 for success, 1 for a command that ran and
// failed, 2 for arguments it does not accept. ASSERT guards the steps that later ones build on.
TEST(ContactCli, AddedContactIsListedLookedUpAndNamesRebuilt) {
    TempProfile profile;
    CliRun r = RunCli(profile,
                      {"add-contact", "--first", "John", "--last", "Doe", "--file-as", "Doe, John",
                       "--kind", "Business2", "--number", "+49 30 555 0101", "--category", "Work"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = RunCli(profile, {"add-contact", "--first", "Ann", "--number", "0171 2223334"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // The number is stored without its spaces and the kind as a short code: Business2 gives WK2,
    // and no --kind gives MOB. The rows come in the order of adding, as sorting by entry would put
    // Ann before Doe.
    r = RunCli(profile, {"contacts", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject()["entry"].toString(), "Doe, John<+49305550101>,WK2");
    EXPECT_EQ(rows[0].toObject()["categories"].toString(), "Work");
    EXPECT_EQ(rows[1].toObject()["entry"].toString(),
              "Ann<01712223334>,MOB"); // file-as: first choice

    // The stored number is +49305550101 and the query is in national form with other spacing; the
    // two share 305550101 once the country code and the leading 0 are set aside.
    r = RunCli(profile, {"lookup", "030 5550101"});
    EXPECT_EQ(r.out, "Doe, John\n");

    {
        // The record is planted through the store class itself, and the block ends that store
        // before the next command opens the same file.
        RecordingUserInterface ui;
        CMarvosa_smsDoc store(profile.Paths(), ui);
        CSMS in;
        // This has one digit more than the number below, so only m_strFromNumber fits Ann's 0171
        // 2223334. The name found at the end must therefore come from the number field.
        in.m_strFrom = "+4917122233340";
        in.m_strFromNumber = "+491712223334";
        in.m_strFolder = "Inbox";
        store.AddRecord(in);
        ASSERT_TRUE(store.SaveStore());
    }
    r = RunCli(profile, {"rebuild-names"}); // unanswered: nothing changes
    EXPECT_EQ(r.code, 1);
    r = RunCli(profile, {"--yes", "rebuild-names"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Lookup contacts finished. 1 SMS has been processed."));
    // A new store object reads the file again, which shows that the new name was saved by the
    // command.
    RecordingUserInterface ui;
    CMarvosa_smsDoc store(profile.Paths(), ui);
    ASSERT_TRUE(store.LoadStore());
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Records().front().m_strFrom, "Ann");
}

TEST(ContactCli, BadInputIsRefusedWithItsMessage) {
    TempProfile profile;
    // An unknown kind is a usage error (2), while the next call is well formed but lacks both
    // names, so it fails in the command itself (1) with the message on stderr.
    CliRun r = RunCli(profile, {"add-contact", "--first", "A", "--number", "1", "--kind", "Fax"});
    EXPECT_EQ(r.code, 2);
    r = RunCli(profile, {"add-contact", "--number", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Error: Last Name / First Name must be filled"));
    // The card breaks off before its END line. The command has to refuse it and leave the bytes
    // alone, since taking it for an empty book and saving that would lose the user's data.
    ASSERT_TRUE(profile.Write("contacts.vcf", "BEGIN:VCARD\nFN:Cut"));
    r = RunCli(profile, {"contacts"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Error Login Outlook Contact"));
    EXPECT_TRUE(r.err.contains("no END:VCARD"));
    EXPECT_EQ(profile.Read("contacts.vcf"), "BEGIN:VCARD\nFN:Cut");
}

TEST(ContactCli, PhonebookToPhoneThroughTheDevice) {
    TempProfile profile;
    ASSERT_EQ(RunCli(profile, {"add-contact", "--first", "Ann", "--number", "+49 171 1111"}).code,
              0);
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    CliRun r =
        RunCli(profile, {"--device", phone.Device(), "phonebook", "--direction", "to-phone"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "sync contact finished\n");
    const QJsonArray entries = phone.PhonebookEntries("ME");
    ASSERT_EQ(entries.size(), 1);
    // The default kind gives the phone's entry the suffix /M, and the number arrives as bare
    // digits without its plus sign or spaces.
    EXPECT_EQ(entries[0].toObject()["text"].toString(), "Ann/M");
    EXPECT_EQ(entries[0].toObject()["number"].toString(), "491711111");

    // With --verbose the sync's own steps are said too (on stderr, with the link's).
    r = RunCli(profile,
               {"--device", phone.Device(), "--verbose", "phonebook", "--direction", "to-phone"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("reading phonebook no:0/1")) << r.err.toStdString();

    // No device is given here: the direction is refused as a usage error (2), not as a failed
    // connection (1).
    EXPECT_EQ(RunCli(profile, {"phonebook", "--direction", "sideways"}).code, 2);
}

// A sync that leaves pairs unwritten (the book full, a number the phone cannot take) keeps its
// own texts and ends saying which contacts were not written, with exit 1; it used to exit 0.
TEST(ContactCli, PhonebookSyncThatLeavesContactsUnwrittenNamesThemAndFails) {
    struct Case {
        // Each case leaves Budi unwritten for a different reason, while Ann, who comes first in
        // the file, is written. Capacity is text because it is handed on as an option of the
        // virtual phone.
        const char* name;
        const char* budi; // Budi's number; Ann's is 0811
        const char* capacity;
        QStringList options; // after the command
        const char* box;     // a text said on the way
    } cases[] = {
        {"BookFull", "0812", "1", {}, "your mobilephone book is full. Aborting sync contact."},
        // Not asked about: no answer could have it written.
        {"NumberItCannotWrite", "0812+12+566", "10", {"--confirm-add"}, "( Ann )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProfile profile;
        // With a capacity of 1, Ann takes the only place and Budi finds the book full. With 10
        // there is room for both, so only the plus signs inside Budi's number can stop him.
        ASSERT_TRUE(profile.Write(
            "contacts.vcf",
            QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nTEL;TYPE=CELL:0811\nEND:VCARD\n"
                       "BEGIN:VCARD\nVERSION:3.0\nFN:Budi\nTEL;TYPE=CELL:") +
                c.budi + "\nEND:VCARD\n"));
        VirtualPhone phone(VirtualPhone::State({}, {}), {"--phonebook-capacity", c.capacity});
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        // Options for the whole program go before the command word and those of the command after
        // it, so the case's own options are appended at the end.
        const CliRun r = RunCli(profile, QStringList{"--device", phone.Device(), "--yes",
                                                     "phonebook", "--direction", "to-phone"} +
                                             c.options);
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_EQ(r.out, "1 contact not written: Budi\n");
        EXPECT_TRUE(r.err.contains(c.box)) << r.err.toStdString();
        // With --confirm-add the question about Ann shows up on stderr, but none may be put for
        // Budi.
        EXPECT_FALSE(r.err.contains("( Budi )")) << r.err.toStdString();
        // The closing line goes to both streams, and on stderr it must be the last thing said,
        // after the texts of the sync.
        EXPECT_TRUE(r.err.endsWith("mrsms-cli: 1 contact not written: Budi\n"))
            << r.err.toStdString();
        // The failed exit does not undo what was done: Ann stays in the phone.
        const QJsonArray entries = phone.PhonebookEntries("ME");
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].toObject()["text"].toString(), "Ann/M");
    }
}

} // namespace
