// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AddressBookContact.h"
#include "CContactEntry.h"
#include "ContactLookupIndex.h"
#include "app/NameLookup.h"

#include <QString>
#include <memory>
#include <vector>

class UserInterface;
class VCardAddressBook;

// The contacts as the program uses them: one row per (contact, number), the categories seen so
// far, the number-to-name lookup and the two writes to the address book.
class CContactTable {
public:
    CContactTable(VCardAddressBook& book, UserInterface& ui);

    // Rebuilds the rows from the address book; the categories list only grows. A book that
    // cannot be read leaves the table empty and tells the user; false then.
    bool LoadContacts();
    // Replaces the rows from contacts already read (the same rule as LoadContacts).
    void SetContacts(const std::vector<AddressBookContact>& contacts);

    // The contact's name for a number, else the number normalised.
    QString LookupContactName(const QString& number) const;
    // A lookup for the decoder and the send routine; it sees the table as it is when called
    // and must not outlive it.
    NameLookup MakeNameLookup() const;

    // Whether a write the address book refuses is told to the user at once, or only kept in
    // LastError for a caller that tells it once for a whole run.
    enum class Failure { Tell, Keep };

    // Sets the number of the kind named by label on the first contact filed as name.
    bool SetContactNumber(const QString& label, const QString& number, const QString& name,
                          Failure failure = Failure::Tell);
    // Creates a contact, then reloads the table.
    bool CreateContact(const QString& firstName, const QString& lastName, const QString& label,
                       const QString& number, const QString& fileAs, const QString& category,
                       Failure failure = Failure::Tell);

    const std::vector<CContactEntry>& Rows() const { return m_arrContacts; }
    const QString& CategoryList() const { return m_strCategoryList; }
    // Why the last operation on the address book failed, or empty.
    const QString& LastError() const { return m_lastError; }

private:
    void Fail(const QString& why, Failure failure = Failure::Tell);

    VCardAddressBook& m_book;
    UserInterface& m_ui;
    std::vector<CContactEntry> m_arrContacts;
    QString m_strCategoryList;                         // each categories text followed by "|"
    std::shared_ptr<const ContactLookupIndex> m_index; // rebuilt with the rows
    QString m_lastError;
};
