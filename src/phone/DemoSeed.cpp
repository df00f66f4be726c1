// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/DemoSeed.h"

#include "phone/PduBuilder.h"
#include "phone/StateFile.h"

namespace {

using PduBuilder::Coding;

const QString kSmsc = QStringLiteral("+6281100000");

// Year and month are fixed, so callers pick only the day and the time. The zone counts quarter
// hours: 28 * 15 minutes = 420 minutes, or 7 hours.
PduBuilder::Timestamp At(int day, int hour, int minute, int second) {
    return {QDate(2026, 12, day), QTime(hour, minute, second), 28}; // UTC+7
}

QByteArray Deliver(const QString& sender, const QString& text, PduBuilder::Timestamp ts,
                   Coding coding = Coding::Gsm7, PduBuilder::Concat concat = {}) {
    PduBuilder::Deliver d;
    d.smsc = kSmsc;
    d.sender = sender;
    d.text = text;
    d.coding = coding;
    d.timestamp = ts;
    d.concat = concat;
    return PduBuilder::BuildDeliver(d);
}

// The index is both the map key and a field of the message; taking both from one argument keeps
// them equal.
void Put(MessageMemory& mem, int index, int status, const QByteArray& pdu) {
    mem.messages.insert(index, StoredMessage{index, status, pdu});
}

MessageMemory PhoneMemory() {
    MessageMemory me{50, {}};
    Put(me, 1, 1,
        Deliver(QStringLiteral("+6281234567890"),
                QStringLiteral("Hi! Are we still on for lunch tomorrow at 12?"),
                At(18, 9, 15, 30)));
    Put(me, 2, 1,
        Deliver(QStringLiteral("MarvoBank"),
                QStringLiteral("Your one-time code is 482913. Do not share it with anyone."),
                At(19, 14, 2, 11)));
    // First half of a linked message: reference 0x2A, 2 parts, part 1. SimMemory() holds part 2
    // under the same reference and sender, so the whole text appears only when both memories are
    // read. Change the two together.
    const PduBuilder::Concat part1{0x2A, 2, 1, false};
    Put(me, 3, 0,
        Deliver(QStringLiteral("+6281398765432"),
                QStringLiteral("The meeting moves to Thursday because the projector in room 4 is "
                               "broken again; facilities say it will be fixed by Wednesday "
                               "evening, so"),
                At(20, 8, 0, 5), Coding::Gsm7, part1));
    // A deleted message left a gap at 4, as on a real handset.
    PduBuilder::StatusReport report;
    report.smsc = kSmsc;
    report.reference = 17;
    report.recipient = QStringLiteral("+6281234567890");
    // The report is dated 42 seconds after the submission, and its recipient is the sender of
    // message 1.
    report.submitted = At(20, 10, 30, 0);
    report.discharged = At(20, 10, 30, 42);
    Put(me, 5, 0, PduBuilder::BuildStatusReport(report));
    // The sun sign and the Chinese characters are not in the GSM 7-bit alphabet, so this text
    // needs Ucs2.
    Put(me, 6, 0,
        Deliver(QStringLiteral("+6285511223344"),
                QStringLiteral("Selamat pagi \u2600 \u4F60\u597D! Sampai jumpa di Jakarta."),
                At(21, 7, 45, 0), Coding::Ucs2));
    return me;
}

MessageMemory SimMemory() {
    MessageMemory sm{20, {}};
    const PduBuilder::Concat part2{0x2A, 2, 2, false};
    // The leading space belongs to the text: part 1 ends in "so" without one, and joining the
    // parts adds nothing between them.
    Put(sm, 1, 0,
        Deliver(QStringLiteral("+6281398765432"),
                QStringLiteral(" please bring the printed slides. Thanks, Rina"), At(20, 8, 0, 7),
                Coding::Gsm7, part2));
    // A national number without "+"; the SIM phone book below lists the same digits with type 129.
    Put(sm, 2, 1,
        Deliver(QStringLiteral("081298765432"),
                QStringLiteral("Pulsa anda: Rp 25.000. Terima kasih."), At(17, 20, 12, 40)));
    // The one outgoing message of the seed, so it is built as a submit with a recipient in place
    // of a sender, and has no timestamp.
    Put(sm, 3, 3,
        PduBuilder::BuildSubmit({QStringLiteral("+6281234567890"),
                                 QStringLiteral("Yes, see you at 12 in the lobby.")}));
    return sm;
}

// Entries are keyed by their own index, so gaps survive (the "ME" book has no entry 3). Nothing
// here checks them against the capacity or the lengths: the longest values in use, 13 digits and
// 14 characters, fit the smaller "SM" limits of 20 and 14.
Phonebook Book(int capacity, int numberLength, int textLength,
               const QVector<PhonebookEntry>& entries) {
    Phonebook book{capacity, numberLength, textLength, {}};
    for (const PhonebookEntry& e : entries)
        book.entries.insert(e.index, e);
    return book;
}

} // namespace

namespace DemoSeed {

// Builds on PhoneState::Empty(), so a field not set here, such as the IMSI, keeps the value it has
// there.
PhoneState State() {
    PhoneState s = PhoneState::Empty();
    s.manufacturer = QStringLiteral("Marvosa");
    s.model = QStringLiteral("VP-100 Demo");
    s.ownNumber = QStringLiteral("+6281299990000");
    s.smsc = kSmsc;
    s.smscType = 145;
    s.memories[QStringLiteral("ME")] = PhoneMemory();
    s.memories[QStringLiteral("SM")] = SimMemory();
    // Numbers as handsets keep them: international ones without "+", type 145.
    s.phonebooks[QStringLiteral("ME")] =
        Book(100, 40, 18,
             {{1, QStringLiteral("6281234567890"), 145, QStringLiteral("Budi Santoso/M")},
              {2, QStringLiteral("0215551234"), 129, QStringLiteral("Budi Santoso/H")},
              {4, QStringLiteral("6281398765432"), 145, QStringLiteral("Rina Wijaya/W")}});
    s.phonebooks[QStringLiteral("SM")] =
        Book(50, 20, 14,
             {{1, QStringLiteral("081298765432"), 129, QStringLiteral("Pak Joko/O")},
              {2, QStringLiteral("6285511223344"), 145, QStringLiteral("Mei Lin/M")}});
    return s;
}

// DemoPhone::Start() calls this only when the state file does not exist, so a restart keeps what
// the phone has stored.
bool Write(const QString& path, QString* error) {
    return StateFile::Save(path, State(), error);
}

} // namespace DemoSeed
