// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the address-book reader, then checks that the writes made on what
// was read give files that read back with the change and nothing else lost.
#include "contacts/AddressBookContact.h"
#include "contacts/VCardReader.h"
#include "contacts/VCardWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// Turns a broken expectation into an abort, which the fuzzer records as a crash. Input that cannot
// be read ends the run early, once the reader has given a reason. Input that can be read is
// converted card by card, then goes through two separate writes, a changed number and an added
// card, both starting from the same unedited file.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "vcard invariant broken: %s\n", what);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    VCardFile file;
    QString error;
    if (!VCardReader::Read(bytes, &file, &error)) {
        Require(!error.isEmpty(), "a failed read names its reason");
        return 0;
    }
    // The results are dropped: this loop only shows that converting a card survives odd content.
    for (const VCardCard& card : file.cards)
        (void)ContactCard::Read(card);

    // The input's length picks the kind, so a saved input replays with the same one.
    const NumberKind kind = NumberKinds::All()[size % kNumberKindCount];
    // SetNumber is told to edit card 0, so a file without cards skips this part.
    if (!file.cards.empty()) {
        VCardFile edited;
        Require(VCardReader::Read(VCardWriter::SetNumber(file, 0, kind, QStringLiteral("+123")),
                                  &edited, &error),
                "an edited file reads");
        Require(edited.cards.size() == file.cards.size(), "an edit keeps every card");
        Require(ContactCard::Read(edited.cards[0]).Number(kind) == QStringLiteral("+123"),
                "the edited number reads back");
    }
    // This part runs for a file without cards too, where the count must go from 0 to 1.
    NewContact c;
    c.fileAs = QStringLiteral("Fuzz, Ann");
    c.kind = kind;
    c.number = QStringLiteral("+456");
    VCardFile appended;
    Require(VCardReader::Read(VCardWriter::AppendCard(file, c), &appended, &error),
            "a file with a new card reads");
    Require(appended.cards.size() == file.cards.size() + 1, "the new card is one more");
    const AddressBookContact back = ContactCard::Read(appended.cards.back());
    Require(back.fileAs == c.fileAs && back.Number(kind) == c.number, "the new card reads back");
    return 0;
}
