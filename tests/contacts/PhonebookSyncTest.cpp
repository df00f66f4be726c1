// SPDX-License-Identifier: GPL-3.0-or-later
// Phone book synchronisation end to end against the virtual phone on a pseudo-terminal.
#include "QtPrinters.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "contacts/CContactTable.h"
#include "contacts/CPhonebookSync.h"
#include "contacts/VCardAddressBook.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "services/Clock.h"
#include "services/Notifier.h"
#include "services/RecordingUserInterface.h"
#include "services/SecureFile.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QJsonObject PhoneWith(const QJsonArray& entries, int capacity = 100,
                      const QString& book = QStringLiteral("ME")) {
    QJsonObject state = VirtualPhone::State({}, {});
    QJsonObject books = state["phonebooks"].toObject();
    books[book] = QJsonObject{{"capacity", capacity}, {"entries", entries}};
    state["phonebooks"] = books;
    return state;
}

QJsonObject E(int index, const char* number, int type, const char* text) {
    return VirtualPhone::Entry(index, number, type, text);
}

// "index:number:type:name" of each entry the phone holds in a book.
QStringList Entries(const VirtualPhone& phone, const QString& book = QStringLiteral("ME")) {
    QStringList out;
    for (const QJsonValue& v : phone.PhonebookEntries(book)) {
        const QJsonObject o = v.toObject();
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(o["index"].toInt())
                   .arg(o["number"].toString())
                   .arg(o["type"].toInt())
                   .arg(o["text"].toString());
    }
    return out;
}

class PhonebookSync : public ::testing::Test {
protected:
    void SetUp() override { WriteBook(); }
    void WriteBook() {
        QFile f(QStringLiteral(MRSMS_TEST_DATA "/contacts/sync-book.vcf"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(profile.Write("contacts.vcf", f.readAll()));
        table.LoadContacts();
    }

    bool Sync(VirtualPhone& phone, CPhonebookSync::Direction direction, bool confirmReplace = false,
              bool confirmAdd = false) {
        CSMSConnection link(profile.Paths(), ui, clock);
        link.SetDevice(phone.Device());
        CIrdaPort port(clock);
        CPhonebookSync sync(link, port, book, table, ui, &notifier,
                            [this](const QString& text) { pageStatuses << text; });
        const bool finished = sync.SyncPhoneBook(direction, confirmReplace, confirmAdd);
        status = sync.m_strStatus;
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(notifier.displayAwake);
        return finished;
    }

    QStringList Rows() {
        table.LoadContacts();
        QStringList rows;
        for (const CContactEntry& r : table.Rows())
            rows << r.m_strEntry;
        return rows;
    }

    TempProfile profile;
    RecordingUserInterface ui;
    RecordingNotifier notifier;
    SystemClock clock;
    VCardAddressBook book{profile.File("contacts.vcf")};
    CContactTable table{book, ui};
    QString status;
    QStringList pageStatuses;
};

// New pairs go to the first free places; a pair already there (type 145 without "+") is left
// alone; a changed one is overwritten where it stands; car numbers and entries typed on the
// phone stay where they are. A number that is no dial string is not written, and the run ends
// saying so, without a question that could not change it.
TEST_F(PhonebookSync, ToPhoneAddsAndOverwritesInPlace) {
    VirtualPhone phone(PhoneWith(
        {E(1, "491711111", 145, "Ann/M"), E(2, "999", 129, "Bob/M"), E(3, "555", 129, "Carl")}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_FALSE(Sync(phone, CPhonebookSync::PdaToPhone));
    EXPECT_EQ(status, "1 contact not written: Zed");
    EXPECT_TRUE(pageStatuses.contains("sync contact finished"));
    EXPECT_EQ(Entries(phone),
              QStringList({"1:491711111:145:Ann/M", "2:4917144:145:Bob/M", "3:555:129:Carl",
                           "4:15550002:145:Doe John/W", "5:15550001:145:Doe John/M",
                           "6:030222:129:Ann/H", "7:49017177:145:Eve The Hacker/M"}));
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
}

// Changed numbers come to the address book, names typed on the phone become mobile numbers of
// one contact, a comma inside a quoted phone name is no field separator, and a name whose
// contact is filed with a comma finds nobody and writes nothing.
TEST_F(PhonebookSync, ToPcSetsCreatesAndNeverMakesTwins) {
    VirtualPhone phone(
        PhoneWith({E(1, "15550009", 145, "Doe, John/M"), E(2, "0171999", 129, "Ann/O"),
                   E(3, "4917155", 145, "Bob/M"), E(4, "0301234", 129, "Carl"),
                   E(5, "0305555", 129, "Carl/H"), E(6, "", 129, "Empty/M")}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    const QStringList before = Entries(phone);
    EXPECT_TRUE(Sync(phone, CPhonebookSync::PhoneToPda));
    EXPECT_EQ(status, "sync contact finished");
    EXPECT_EQ(Rows(), QStringList({"Doe, John<+15550002>,WK1", "Doe, John<+15550001>,MOB",
                                   "Ann<+491711111>,MOB", "Ann<030222>,HM1", "Ann<0171999>,CAR",
                                   "Bob<+4917155>,MOB", "Eve \"The\" \\Hacker<+49017177>,MOB",
                                   "Zed<0049+171>,MOB", "Carl<0301234>,MOB", "Carl<0305555>,HM1"}));
    EXPECT_EQ(Entries(phone), before);
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
}

// Both ways: what was written to the phone is what the phone holds, so the address book keeps
// its own number rather than taking the phone's old one back.
TEST_F(PhonebookSync, BothWaysKeepsTheHandheldNumberOfAReplacement) {
    VirtualPhone phone(PhoneWith({E(1, "999", 129, "Bob/M"), E(2, "0301234", 129, "Carl")}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_FALSE(Sync(phone, CPhonebookSync::Both));
    EXPECT_EQ(status, "1 contact not written: Zed");
    EXPECT_TRUE(Entries(phone).contains("1:4917144:145:Bob/M"));
    const QStringList rows = Rows();
    EXPECT_TRUE(rows.contains("Bob<+4917144>,MOB"));
    EXPECT_TRUE(rows.contains("Carl<0301234>,MOB"));
}

// A phone entry no pair carries whose name is a contact's: a number of that kind the contact
// holds is replaced only as the replace question allows, and adding one is an addition.
TEST_F(PhonebookSync, ToPcNumberOfAKnownContactAsksTheRightQuestion) {
    const QString replaceCar = QStringLiteral(
        "Name \"Ann\" with number 0171333 (Car) in PDA already exist, replace it with 0171999 ?");
    struct Case {
        const char* label;
        QJsonObject entry;
        bool confirmReplace;
        MsgAnswer answer;
        QStringList questions;
        const char* row; // the contact's row of that kind afterwards
        int contactRows; // rows of the contact afterwards: no twin
    } cases[] = {
        {"replace refused",
         E(1, "0171999", 129, "Ann/O"),
         true,
         MsgAnswer::No,
         {replaceCar},
         "Ann<0171333>,CAR",
         3},
        {"replace allowed",
         E(1, "0171999", 129, "Ann/O"),
         true,
         MsgAnswer::Yes,
         {replaceCar},
         "Ann<0171999>,CAR",
         3},
        {"replace unasked",
         E(1, "0171999", 129, "Ann/O"),
         false,
         MsgAnswer::No,
         {},
         "Ann<0171999>,CAR",
         3},
        {"same number",
         E(1, "0171333", 129, "Ann/O"),
         true,
         MsgAnswer::No,
         {},
         "Ann<0171333>,CAR",
         3},
        {"a kind it lacks",
         E(1, "0309", 129, "Bob/H"),
         true,
         MsgAnswer::Yes,
         {"Add new contact \n( Bob ) with number 0309 to PDA ?"},
         "Bob<0309>,HM1",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBook();
        ui.boxes.clear();
        ui.defaultAnswer = c.answer;
        VirtualPhone phone(PhoneWith({c.entry}));
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        EXPECT_TRUE(Sync(phone, CPhonebookSync::PhoneToPda, c.confirmReplace, true));
        EXPECT_EQ(ui.BoxTexts(), c.questions);
        const QStringList rows = Rows();
        EXPECT_TRUE(rows.contains(QLatin1String(c.row))) << rows.join('|').toStdString();
        const QString name = QString::fromLatin1(c.row).section(QLatin1Char('<'), 0, 0);
        EXPECT_EQ(rows.filter(QRegularExpression("^" + name + "<")).size(), c.contactRows)
            << rows.join('|').toStdString();
    }
}

// The run's status texts are the page's; the main window's line hears only that the message
// mode is set (besides what the link itself says there).
TEST_F(PhonebookSync, StatusTextsGoToThePageAndOnlyTheModeToTheMainLine) {
    VirtualPhone phone(PhoneWith({E(1, "999", 129, "Bob/M")}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_FALSE(Sync(phone, CPhonebookSync::Both));
    ASSERT_GE(pageStatuses.size(), 2);
    EXPECT_EQ(pageStatuses.front(), "Opening connection ...");
    EXPECT_EQ(pageStatuses.mid(pageStatuses.size() - 2),
              QStringList({"sync contact finished", "1 contact not written: Zed"}));
    for (const char* text : {"checking connection", "set phonebook to mobile phone",
                             "reading contacts list from mobile phone, please wait.",
                             "reading phonebook no:0/1", "reading Bob/M from mobilephone",
                             "Reading contacts from Outlook", "writing Bob to mobilephone"}) {
        EXPECT_TRUE(pageStatuses.contains(QLatin1String(text))) << text;
        EXPECT_FALSE(ui.statuses.contains(QLatin1String(text))) << text;
    }
    EXPECT_FALSE(pageStatuses.contains("setting SMS mode"));
    EXPECT_TRUE(ui.statuses.contains("setting SMS mode")) << ui.statuses.join('|').toStdString();
    EXPECT_FALSE(ui.statuses.contains("sync contact finished"));
}

TEST_F(PhonebookSync, QuestionsDecideAndCancelStops) {
    VirtualPhone phone(PhoneWith({E(1, "999", 129, "Bob/M")}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    // Add "Doe John/W": No; add "Doe John/M": Yes; add "Ann/M": Cancel.
    ui.QueueAnswers({MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::Cancel});
    EXPECT_FALSE(Sync(phone, CPhonebookSync::PdaToPhone, true, true));
    EXPECT_EQ(status, "sync contact cancelled");
    EXPECT_EQ(ui.BoxTexts(),
              QStringList({"Add new contact \n( Doe John ) with number +15550002 to mobilephone ?",
                           "Add new contact \n( Doe John ) with number +15550001 to mobilephone ?",
                           "Add new contact \n( Ann ) with number +491711111 to mobilephone ?"}));
    EXPECT_EQ(ui.boxes[0].caption, "Confirmation");
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(Entries(phone), QStringList({"1:999:129:Bob/M", "2:15550001:145:Doe John/M"}));

    // The replacement question names the phone's entry; Cancel leaves the address book alone.
    ui.boxes.clear();
    ui.QueueAnswers({MsgAnswer::Cancel});
    const QByteArray bookBefore = profile.Read("contacts.vcf");
    EXPECT_FALSE(Sync(phone, CPhonebookSync::PhoneToPda, true, false));
    EXPECT_EQ(ui.BoxTexts(), QStringList({"Name \"Bob\" with number +4917144 (Mobile Number) in "
                                          "PDA already exist, replace it with 999 ?"}));
    EXPECT_EQ(profile.Read("contacts.vcf"), bookBefore);
}

// A full book ends the copy with its warning; every pair left that the phone lacks is named.
TEST_F(PhonebookSync, FullPhoneBookStopsAndNamesWhatWasNotWritten) {
    VirtualPhone phone(PhoneWith({E(1, "1", 129, "X/M"), E(2, "2", 129, "Y/M")}, 3));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_FALSE(Sync(phone, CPhonebookSync::PdaToPhone));
    EXPECT_EQ(status, "5 contacts not written: Doe John, Ann, Bob, Eve The Hacker, Zed");
    EXPECT_EQ(ui.BoxTexts(),
              QStringList({"your mobilephone book is full. Aborting sync contact."}));
    EXPECT_EQ(ui.boxes[0].caption, "Warning");
    EXPECT_EQ(Entries(phone).size(), 3);
}

// An address book that takes no write: one box with the reason for the run (not one for each
// entry), and the run ends cancelled, naming the entries it could not bring over; an entry the
// book holds already is not among them.
TEST_F(PhonebookSync, UnwritableAddressBookEndsTheRunWithOneBox) {
    VirtualPhone phone(PhoneWith({E(1, "0811", 129, "Xena/M"), E(2, "15550001", 145, "Doe John/M"),
                                  E(3, "0812", 129, "Yuri/H"), E(4, "0813", 129, "Bob/M")}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    const QByteArray before = profile.Read("contacts.vcf");
    SecureFile::SetSpaceLeftForTesting(0);
    const bool finished = Sync(phone, CPhonebookSync::PhoneToPda);
    SecureFile::SetSpaceLeftForTesting(-1);
    EXPECT_FALSE(finished);
    // The seam fills the disk for the link's log too, which says so in boxes of its own.
    QList<RecordingUserInterface::Box> login;
    for (const RecordingUserInterface::Box& box : ui.boxes) {
        if (box.text.startsWith("Error Login Outlook Contact"))
            login.append(box);
    }
    ASSERT_EQ(login.size(), 1) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(login[0].text, "Error Login Outlook Contact: " + profile.File("contacts.vcf") +
                                 ": No space left on device");
    EXPECT_EQ(login[0].caption, "ERROR");
    EXPECT_EQ(pageStatuses.mid(pageStatuses.size() - 2),
              QStringList({"sync contact cancelled", "3 contacts not written: Xena, Yuri, Bob"}));
    EXPECT_EQ(profile.Read("contacts.vcf"), before);
}

// A handset whose only phone book is on the SIM: the sync reads and writes the SIM's book.
TEST_F(PhonebookSync, SimOnlyPhoneSyncsTheSimBook) {
    VirtualPhone phone(PhoneWith({E(1, "0305555", 129, "Carl/H"), E(2, "999", 129, "Bob/M")}, 30,
                                 QStringLiteral("SM")),
                       {"--phonebooks", "FD,SM,SN"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_TRUE(Sync(phone, CPhonebookSync::PhoneToPda));
    EXPECT_EQ(status, "sync contact finished");
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    EXPECT_TRUE(Rows().contains("Carl<0305555>,HM1"));
    EXPECT_TRUE(Rows().contains("Bob<999>,MOB"));

    EXPECT_FALSE(Sync(phone, CPhonebookSync::PdaToPhone));
    EXPECT_EQ(status, "1 contact not written: Zed");
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    const QStringList sim = Entries(phone, "SM");
    EXPECT_TRUE(sim.contains("1:0305555:129:Carl/H"));
    EXPECT_TRUE(sim.contains("3:15550002:145:Doe John/W")) << sim.join('|').toStdString();
    EXPECT_TRUE(Entries(phone, "ME").isEmpty());
}

TEST_F(PhonebookSync, PhoneBookChoice) {
    struct Case {
        const char* label;
        QStringList faults;
        const char* book;    // where the entry is found, "" when the run must end
        const char* message; // the box of a run that ends
    } cases[] = {
        {"MemoryFirst", {"--phonebooks", "SM,ME"}, "ME", ""},
        // A phone that cannot list its books is asked for its memory, as before.
        {"NoListing", {"--error", "AT+CPBS=?"}, "ME", ""},
        {"NeitherBook",
         {"--phonebooks", "FD,SN"},
         "",
         "The phone has no phone book in its memory (ME) or on its SIM card (SM), only FD, SN."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QJsonObject state = PhoneWith({E(5, "0301", 129, "Zoe/M")});
        QJsonObject books = state["phonebooks"].toObject();
        books["SM"] =
            QJsonObject{{"capacity", 10}, {"entries", QJsonArray{E(5, "0302", 129, "Zoe/M")}}};
        state["phonebooks"] = books;
        VirtualPhone phone(state, c.faults);
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        ui.boxes.clear();
        const bool finished = Sync(phone, CPhonebookSync::PhoneToPda);
        EXPECT_EQ(finished, *c.book != 0);
        if (*c.book == 0) {
            EXPECT_EQ(ui.BoxTexts(), QStringList{c.message});
            continue;
        }
        EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
        EXPECT_TRUE(Rows().contains(
            QStringLiteral("Zoe<%1>,MOB").arg(QLatin1String(c.book) == "ME" ? "0301" : "0302")))
            << Rows().join('|').toStdString();
    }
}

// A SIM full before the end of the range it announced: the phone's "memory full" is the full
// phone book, told in the sync's own words, and the pair it refused is named with the rest.
TEST_F(PhonebookSync, PhoneThatSaysItsBookIsFullEndsAsFull) {
    VirtualPhone phone(PhoneWith({E(1, "999", 129, "Bob/M")}), {"--cme-error", "20:AT+CPBW=,"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_FALSE(Sync(phone, CPhonebookSync::PdaToPhone));
    EXPECT_EQ(status, "5 contacts not written: Doe John, Ann, Bob, Eve The Hacker, Zed");
    EXPECT_EQ(ui.BoxTexts(),
              QStringList({"your mobilephone book is full. Aborting sync contact."}));
    EXPECT_EQ(ui.boxes[0].caption, "Warning");
    EXPECT_EQ(Entries(phone), QStringList({"1:999:129:Bob/M"}));
}

// "not found" is an empty phone book; another refusal of the listing ends the run with the
// phone's own words.
TEST_F(PhonebookSync, RefusedListing) {
    {
        VirtualPhone phone(PhoneWith({}), {"--cme-error", "22:AT+CPBR=1"});
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        EXPECT_FALSE(Sync(phone, CPhonebookSync::PdaToPhone));
        EXPECT_EQ(status, "1 contact not written: Zed");
        EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
        EXPECT_EQ(Entries(phone).size(), 6);
    }
    VirtualPhone phone(PhoneWith({}), {"--cme-error", "21:AT+CPBR=1"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_FALSE(Sync(phone, CPhonebookSync::PdaToPhone));
    EXPECT_EQ(ui.BoxTexts(), QStringList{"+CME ERROR: 21"});
    EXPECT_TRUE(Entries(phone).isEmpty());
}

// A new-message notice or a ring between the range question and its answer used to pass for
// the answer: "doesn't support to read from mobilephonebook", whichever way the sync ran.
TEST_F(PhonebookSync, UnsolicitedLineBeforeTheRangeIsNoAnswer) {
    struct Case {
        CPhonebookSync::Direction direction;
        const char* line;
    } cases[] = {
        {CPhonebookSync::PdaToPhone, "RING"},
        {CPhonebookSync::PhoneToPda, "+CMTI: \"SM\",3"},
        {CPhonebookSync::Both, "+CDSI: \"SM\",4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        VirtualPhone phone(PhoneWith({E(1, "0301234", 129, "Carl")}),
                           {"--urc-before", QStringLiteral("AT+CPBR=?:") + c.line});
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        ui.boxes.clear();
        // Zed's number is no dial string: a sync to the phone ends naming it, as always.
        const bool toPhone = c.direction != CPhonebookSync::PhoneToPda;
        EXPECT_EQ(Sync(phone, c.direction), !toPhone) << ui.BoxTexts().join('|').toStdString();
        EXPECT_EQ(status, toPhone ? "1 contact not written: Zed" : "sync contact finished");
        EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
        if (toPhone)
            EXPECT_EQ(Entries(phone).filter(":4917144:145:Bob/M").size(), 1)
                << Entries(phone).join('|').toStdString();
        if (c.direction != CPhonebookSync::PdaToPhone)
            EXPECT_TRUE(Rows().contains("Carl<0301234>,MOB"));
    }
}

TEST_F(PhonebookSync, PhonesWithoutAPhoneBookEndTheRun) {
    struct Case {
        const char* failing;
        const char* message;
    } cases[] = {
        {"AT+CPBW=?", "Sorry, your phone doesn't support to write contacts to mobilephonebook."},
        {"AT+CPBR=?", "Sorry, your phone doesn't support to read from mobilephonebook."},
    };
    for (const Case& c : cases) {
        VirtualPhone phone(PhoneWith({}), {"--error", c.failing});
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        RecordingUserInterface fresh;
        CSMSConnection link(profile.Paths(), fresh, clock);
        link.SetDevice(phone.Device());
        CIrdaPort port(clock);
        CPhonebookSync sync(link, port, book, table, fresh, nullptr);
        EXPECT_FALSE(sync.SyncPhoneBook(CPhonebookSync::PdaToPhone, false, false));
        EXPECT_TRUE(fresh.SawBox(c.message, "Error")) << fresh.BoxTexts().join('|').toStdString();
        EXPECT_FALSE(port.IsOpen());
        EXPECT_TRUE(Entries(phone).isEmpty());
    }
}

} // namespace
