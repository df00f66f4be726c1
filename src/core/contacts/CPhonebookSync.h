// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AddressBookContact.h"
#include "PhonebookListing.h"
#include "PhonebookPhone.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CContactTable;
class CIrdaPort;
class CSMSConnection;
class Notifier;
class UserInterface;
class VCardAddressBook;

// One phone book synchronisation between the address book and the phone's book (its memory,
// else its SIM: see PhonebookPhone). Names on the phone carry a suffix ("/M", "/H", "/W", "/F",
// "/O") that says which number they are.
class CPhonebookSync {
public:
    enum Direction { PdaToPhone = 0, PhoneToPda = 1, Both = 2 };

    // A name and number of the address book as it goes to the phone.
    struct PdaPair {
        QString name; // file-as name reduced for the phone, with its suffix
        QString number;
    };

    // Where the run's status texts are shown: the sync page's own status line. The main
    // window's status line (ui) only hears that the message mode is set.
    using StatusSink = std::function<void(const QString& text)>;

    CPhonebookSync(CSMSConnection& link, CIrdaPort& port, VCardAddressBook& book,
                   CContactTable& contacts, UserInterface& ui, Notifier* notifier = nullptr,
                   StatusSink status = {});

    // The whole run. True when it finished with every pair it meant to write written; false
    // when it ended early, failed or was cancelled, or left pairs unwritten (a full phone book,
    // a number the phone cannot take): NotWritten() then names them, and it is the last status
    // text. m_strStatus holds the last status text.
    bool SyncPhoneBook(Direction direction, bool confirmReplace, bool confirmAdd);

    // "2 contacts not written: Ann, Bob" for the last run; empty when nothing was left undone.
    QString NotWritten() const;
    // How the last run ended, "sync contact finished" or "sync contact cancelled", with
    // NotWritten() on a line of its own; empty when it ended before copying anything.
    QString Outcome() const;

    // The pairs that go to the phone: business fax, business, mobile and home numbers.
    static std::vector<PdaPair> BuildPdaPhonebook(const std::vector<AddressBookContact>& book);

    QString m_strStatus;

private:
    // Failed: the address book refused a write (the run ends as cancelled).
    enum class Copy { Finished, Cancelled, Failed };

    void Status(const QString& text, bool log = false);
    void Log(const QString& text);
    bool ReadPdaPhonebook();
    Copy CopyPdaToPhone(bool confirmReplace, bool confirmAdd);
    Copy CopyPhoneToPda(bool confirmReplace, bool confirmAdd);
    // Writes a phone entry that no handheld pair carries to the contact filed under its name,
    // else to a new contact.
    Copy CopyEntryToPda(const PhonebookListing::Entry& e, bool confirmReplace, bool confirmAdd);
    // Sets the entry's number on the contact filed under its name; false when the address book
    // refused it.
    bool SetNumber(const PhonebookListing::Entry& e);
    // The address book refused the write of entry `from`: said once with the reason; it and the
    // entries after it that the book lacks are not written.
    Copy AddressBookFailed(size_t from);
    // Writes one pair; index 0 lets the phone choose the first free place.
    PhonebookPhone::Answer WritePair(int pairIndex, const PdaPair& pair, int index);
    // The book is full before pair `from`: it and the pairs after it that the phone lacks are
    // not written.
    Copy PhoneBookFull(size_t from);
    bool OnPhone(const PdaPair& pair) const;
    void NoteNotWritten(const PdaPair& pair);
    void NoteNotWritten(const QString& baseName);

    CSMSConnection& m_link;
    CIrdaPort& m_port;
    VCardAddressBook& m_book;
    CContactTable& m_contacts;
    UserInterface& m_ui;
    Notifier* m_notifier;
    StatusSink m_statusSink;

    std::vector<PdaPair> m_arrPdaPhonebook;
    std::vector<PhonebookListing::Entry> m_arrPhoneEntries;
    // The first contact of each file-as name, as the address book holds it now: numbers go to
    // it rather than to a twin.
    QHash<QString, AddressBookContact> m_contactsByFileAs;
    PhonebookPhone m_phone;
    int m_nUsed = 0;
    QStringList m_notWritten; // names (without suffix) of pairs left unwritten, first seen first
    QString m_ended;          // the run's last word before NotWritten()
};
