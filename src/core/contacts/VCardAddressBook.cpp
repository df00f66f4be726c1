// SPDX-License-Identifier: GPL-3.0-or-later
#include "VCardAddressBook.h"

#include "VCardReader.h"
#include "VCardWriter.h"
#include "services/DataPaths.h"
#include "services/SecureFile.h"
#include "settings/CSetting.h"

#include <QFile>
#include <QFileInfo>

// Works out where the address book lies and carries out its operations on that one vCard file.
// Nothing is kept between calls: Enumerate, CreateContact and SetNumber each load the file afresh,
// and the two writing ones hand the new bytes from VCardWriter to Store. A load that fails ends
// the operation before anything is written. A relative name in the setting is resolved by
// DataPaths, an absolute one is used as it stands.
QString VCardAddressBook::DefaultPath(const DataPaths& paths) {
    const QString named = CSetting(paths).GetContactsFile();
    if (named.isEmpty())
        return paths.File(QStringLiteral("contacts.vcf"));
    return QFileInfo(named).isRelative() ? paths.File(named) : named;
}

VCardAddressBook::VCardAddressBook(const DataPaths& paths)
    : m_path(DefaultPath(paths)), m_place(paths.PlaceOf(m_path)) {}

// A missing file leaves the empty VCardFile and counts as success, which lets CreateContact start
// a new book.
bool VCardAddressBook::Load(VCardFile* file, QString* error) const {
    *file = VCardFile();
    QFile f(m_path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        *error = m_path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll does not report a failure itself. Without this check a partly read file could be
    // parsed and later written back shortened.
    if (f.error() != QFileDevice::NoError) {
        *error = m_path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QString why;
    if (!VCardReader::Read(bytes, file, &why)) {
        *error = m_path + QStringLiteral(": ") + why;
        return false;
    }
    return true;
}

bool VCardAddressBook::Store(const QByteArray& bytes, QString* error) const {
    QString why;
    if (SecureFile::WriteAtomic(m_path, bytes, &why, m_place))
        return true;
    *error = why; // it names the file
    return false;
}

bool VCardAddressBook::Enumerate(std::vector<AddressBookContact>* contacts, QString* error) const {
    contacts->clear();
    VCardFile file;
    if (!Load(&file, error))
        return false;
    contacts->reserve(file.cards.size());
    for (const VCardCard& card : file.cards)
        contacts->push_back(ContactCard::Read(card));
    return true;
}

bool VCardAddressBook::CreateContact(const NewContact& contact, QString* error) const {
    VCardFile file;
    if (!Load(&file, error))
        return false; // never replace a file we could not read
    return Store(VCardWriter::AppendCard(file, contact), error);
}

bool VCardAddressBook::SetNumber(const QString& fileAs, NumberKind kind, const QString& number,
                                 QString* error) const {
    VCardFile file;
    if (!Load(&file, error))
        return false;
    for (size_t i = 0; i < file.cards.size(); ++i) {
        // Compares the same fileAs that Enumerate hands out, and the first match ends the search,
        // so later contacts with that name stay unchanged.
        if (ContactCard::Read(file.cards[i]).fileAs == fileAs)
            return Store(VCardWriter::SetNumber(file, i, kind, number), error);
    }
    return true;
}
