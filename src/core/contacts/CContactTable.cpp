// SPDX-License-Identifier: GPL-3.0-or-later
#include "CContactTable.h"

#include "VCardAddressBook.h"
#include "services/UserInterface.h"

namespace {
// "<" and ">" separate the parts of a row and ";" joins looked-up names, so none of them may stay
// in a name: "Lee; <Ann>" becomes "Lee Ann".
QString RowName(QString fileAs) {
    fileAs.remove(QLatin1Char(';'));
    fileAs.remove(QLatin1Char('<'));
    fileAs.remove(QLatin1Char('>'));
    return fileAs;
}
} // namespace

CContactTable::CContactTable(VCardAddressBook& book, UserInterface& ui)
    : m_book(book), m_ui(ui), m_index(std::make_shared<ContactLookupIndex>()) {}

void CContactTable::Fail(const QString& why, Failure failure) {
    m_lastError = why;
    if (failure == Failure::Keep)
        return;
    m_ui.MessageBox(QStringLiteral("Error Login Outlook Contact"), QStringLiteral("ERROR"),
                    MsgButtons::Ok, MsgIcon::Error);
    m_ui.SetStatus(why);
}

bool CContactTable::LoadContacts() {
    m_lastError.clear();
    std::vector<AddressBookContact> contacts;
    QString why;
    if (!m_book.Enumerate(&contacts, &why)) {
        // Emptied before Fail, so that no old rows answer lookups while the message box is open.
        SetContacts({});
        Fail(why);
        return false;
    }
    SetContacts(contacts);
    return true;
}

void CContactTable::SetContacts(const std::vector<AddressBookContact>& contacts) {
    m_arrContacts.clear();
    for (const AddressBookContact& c : contacts) {
        const QString name = RowName(c.fileAs);
        if (!m_strCategoryList.contains(c.categories))
            m_strCategoryList += c.categories + QLatin1Char('|');
        for (NumberKind kind : NumberKinds::All()) {
            const QString& number = c.Number(kind);
            if (number.isEmpty())
                continue;
            CContactEntry row;
            row.m_strEntry = name + QLatin1Char('<') + NormalizeNumber(number) +
                             QLatin1String(">,") + NumberKinds::Code(kind);
            row.m_strCategories = c.categories;
            m_arrContacts.push_back(std::move(row));
        }
    }
    // Built after the last row is in: the index copies names and numbers and does not follow later
    // changes to the rows.
    m_index = std::make_shared<ContactLookupIndex>(m_arrContacts);
}

QString CContactTable::LookupContactName(const QString& number) const {
    return m_index->Lookup(number);
}

NameLookup CContactTable::MakeNameLookup() const {
    return [this](const QString& number) { return LookupContactName(number); };
}

bool CContactTable::SetContactNumber(const QString& label, const QString& number,
                                     const QString& name, Failure failure) {
    m_lastError.clear();
    NumberKind kind;
    if (!NumberKinds::FromLabel(label, &kind)) {
        m_lastError = QStringLiteral("unknown number kind \"%1\"").arg(label);
        return false;
    }
    QString why;
    if (!m_book.SetNumber(name, kind, number, &why)) {
        Fail(why, failure);
        return false;
    }
    return true;
}

bool CContactTable::CreateContact(const QString& firstName, const QString& lastName,
                                  const QString& label, const QString& number,
                                  const QString& fileAs, const QString& category, Failure failure) {
    m_lastError.clear();
    NewContact c;
    c.firstName = firstName;
    c.lastName = lastName;
    c.fileAs = fileAs;
    c.category = category;
    c.number = number;
    if (!NumberKinds::FromLabel(label, &c.kind)) {
        m_lastError = QStringLiteral("unknown number kind \"%1\"").arg(label);
        return false;
    }
    QString why;
    if (!m_book.CreateContact(c, &why)) {
        Fail(why, failure);
        return false;
    }
    LoadContacts();
    return true;
}
