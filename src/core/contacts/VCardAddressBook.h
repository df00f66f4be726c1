// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AddressBookContact.h"
#include "VCardFile.h"

#include "services/SecureFile.h"

#include <QString>
#include <vector>

class DataPaths;

// The user's address book: one vCard file, read whole for every operation and, for a write,
// replaced atomically (owner-only) with only the changed lines different.
class VCardAddressBook {
public:
    // A book at path; place says whether it is one of the profile's files (see SecureFile).
    explicit VCardAddressBook(const QString& path,
                              SecureFile::Place place = SecureFile::Place::Profile)
        : m_path(path), m_place(place) {}
    // The profile's book: DefaultPath, a named place when that lies outside the profile.
    explicit VCardAddressBook(const DataPaths& paths);
    // The file named by the ContactsFile setting, else contacts.vcf in the data folder.
    static QString DefaultPath(const DataPaths& paths);

    const QString& Path() const { return m_path; }

    // The contacts in file order. A missing file is an empty book. False when the file cannot
    // be read or is not an address book (error says why).
    bool Enumerate(std::vector<AddressBookContact>* contacts, QString* error) const;
    // Adds a card at the end of the file (made when missing).
    bool CreateContact(const NewContact& contact, QString* error) const;
    // Sets the number of that kind on the first contact whose file-as name equals fileAs
    // (case-sensitive). No such contact: nothing is written and the result is true.
    bool SetNumber(const QString& fileAs, NumberKind kind, const QString& number,
                   QString* error) const;

private:
    bool Load(VCardFile* file, QString* error) const;
    bool Store(const QByteArray& bytes, QString* error) const;

    QString m_path;
    SecureFile::Place m_place;
};
