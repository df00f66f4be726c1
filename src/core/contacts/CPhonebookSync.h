#pragma once

#include "AddressBookContact.h"
#include "PhonebookListing.h"

#include <QSet>
#include <QString>
#include <vector>

class CContactTable;
class CIrdaPort;
class CSMSConnection;
class Notifier;
class UserInterface;
class VCardAddressBook;

// One phone book synchronisation between the address book and the phone's own memory. Names
// on the phone carry a suffix ("/M", "/H", "/W", "/F", "/O") that says which number they are.
class CPhonebookSync {
public:
    enum Direction { PdaToPhone = 0, PhoneToPda = 1, Both = 2 };

    // A name and number of the address book as it goes to the phone.
    struct PdaPair {
        QString name; // file-as name reduced for the phone, with its suffix
        QString number;
    };

    CPhonebookSync(CSMSConnection& link, CIrdaPort& port, VCardAddressBook& book,
                   CContactTable& contacts, UserInterface& ui, Notifier* notifier = nullptr);

    // The whole run. True when it finished (the phone book may have been full); false when
    // it ended early, failed or was cancelled. m_strStatus holds the last status text.
    bool SyncPhoneBook(Direction direction, bool confirmReplace, bool confirmAdd);

    // The pairs that go to the phone: business fax, business, mobile and home numbers.
    static std::vector<PdaPair> BuildPdaPhonebook(const std::vector<AddressBookContact>& book);

    QString m_strStatus;
    // The phone book the run selected: "ME" (the phone's memory) or "SM" (the SIM).
    QString m_strBook;

private:
    enum class Copy { Finished, Cancelled };
    // How the phone answered a command sent by Query: OK, an error, +CME ERROR: 20 (memory
    // full), nothing (four silent waits), or the link went away.
    enum class Answer { Ok, Error, Full, NoAnswer, Lost };

    void Status(const QString& text, bool log = false);
    void Log(const QString& text);
    bool Connect();
    bool ReadCapacity();
    bool ReadPhoneEntries();
    bool ReadPdaPhonebook();
    Copy CopyPdaToPhone(bool confirmReplace, bool confirmAdd);
    Copy CopyPhoneToPda(bool confirmReplace, bool confirmAdd);
    bool SelectBook();
    // Sends command and reads its answer without the link's messages; lines gets the
    // information lines, finalLine the line that ended it.
    Answer Query(const QString& command, QStringList* lines, QString* finalLine = nullptr);
    bool ReportFailed(Answer answer, const QString& finalLine);
    void FailWith(const QString& message, const QString& logText = QString());
    // Writes one pair; index 0 lets the phone choose the first free place. Ok, Full, or
    // Error once the failure was shown.
    Answer WritePair(int pairIndex, const PdaPair& pair, int index);
    Copy PhoneBookFull();

    CSMSConnection& m_link;
    CIrdaPort& m_port;
    VCardAddressBook& m_book;
    CContactTable& m_contacts;
    UserInterface& m_ui;
    Notifier* m_notifier;

    std::vector<PdaPair> m_arrPdaPhonebook;
    std::vector<PhonebookListing::Entry> m_arrPhoneEntries;
    QSet<QString> m_fileAsNames; // contacts that exist, to add numbers to rather than create
    int m_nLowest = 1;
    int m_nCapacity = 0;
    int m_nUsed = 0;
};
