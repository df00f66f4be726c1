// SPDX-License-Identifier: GPL-3.0-or-later
#include "CPhonebookSync.h"

#include "link/mm/MmDeviceName.h"
#include "link/operations/MmPhoneOperations.h"

#include "CContactTable.h"
#include "VCardAddressBook.h"
#include "link/at/AtArgument.h"
#include "link/at/CSMSConnection.h"
#include "services/Notifier.h"
#include "services/UserInterface.h"

#include <algorithm>

namespace {

const QString kMobilephone = QStringLiteral("mobilephone");
const QString kPda = QStringLiteral("PDA");
const QString kBookFull = QStringLiteral("your mobilephone book is full. Aborting sync contact.");

QString Fill(QString text, const QString& key, const QString& value) {
    return text.replace(key, value);
}

// Expects a name that ends in a two-character suffix, as the pairs do: "Ann/M" gives "Ann".
QString WithoutSuffix(const QString& name) {
    return name.left(name.size() - 2);
}

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString ReplaceQuestion(const QString& name, const QString& number, const QString& label,
                        const QString& where, const QString& newNumber) {
    QString q =
        QStringLiteral("Name \"##\" with number $$ (&&) in @@ already exist, replace it with ** ?");
    q = Fill(q, QStringLiteral("##"), name);
    q = Fill(q, QStringLiteral("$$"), number);
    q = Fill(q, QStringLiteral("&&"), label);
    q = Fill(q, QStringLiteral("@@"), where);
    return Fill(q, QStringLiteral("**"), newNumber);
}

QString AddQuestion(const QString& name, const QString& number, const QString& where) {
    QString q = QStringLiteral("Add new contact \n( ## ) with number $$ to @@ ?");
    q = Fill(q, QStringLiteral("##"), name);
    q = Fill(q, QStringLiteral("$$"), number);
    return Fill(q, QStringLiteral("@@"), where);
}

MsgAnswer Ask(UserInterface& ui, const QString& question) {
    return ui.MessageBox(question, QStringLiteral("Confirmation"), MsgButtons::YesNoCancel,
                         MsgIcon::Question);
}

} // namespace

// The callback given to m_phone holds this, so the object must stay where it was built for as long
// as m_phone may report. m_statusSink is declared before m_phone and is therefore ready when
// m_phone is constructed.
CPhonebookSync::CPhonebookSync(CSMSConnection& link, CIrdaPort& port, VCardAddressBook& book,
                               CContactTable& contacts, UserInterface& ui, Notifier* notifier,
                               StatusSink status)
    : m_link(link), m_port(port), m_book(book), m_contacts(contacts), m_ui(ui),
      m_notifier(notifier), m_statusSink(std::move(status)),
      m_phone(link, port, ui, [this](const QString& text, bool log) { Status(text, log); }) {}

void CPhonebookSync::Status(const QString& text, bool log) {
    m_strStatus = text;
    // The sink is optional, and calling an empty std::function would throw.
    if (m_statusSink)
        m_statusSink(text);
    if (log)
        Log(text);
}

void CPhonebookSync::Log(const QString& text) {
    m_link.WriteLog(text, true);
}

std::vector<CPhonebookSync::PdaPair>
CPhonebookSync::BuildPdaPhonebook(const std::vector<AddressBookContact>& book) {
    // The order here is the order in which a contact's numbers reach the phone, so it decides
    // which of them still get in when places run out. Kinds that are not listed never become
    // pairs.
    static const NumberKind kToPhone[] = {NumberKind::BusinessFax, NumberKind::Business,
                                          NumberKind::Mobile, NumberKind::Home};
    std::vector<PdaPair> pairs;
    for (const AddressBookContact& c : book) {
        QString base = c.fileAs;
        base.remove(QLatin1Char('"'));
        base.remove(QLatin1Char(','));
        // The name as the phone will store and list it, so that it matches next time.
        base = AtArgument::QuotedText(base);
        // One pair per number held: a contact "Lee, Ann" with a mobile and a home number gives two
        // pairs, mobile first, which share the base name and differ in the suffix. The suffix is
        // added after QuotedText, so it is kept as it is.
        for (NumberKind kind : kToPhone) {
            if (!c.Number(kind).isEmpty())
                pairs.push_back(
                    {base + PhonebookListing::SuffixFor(kind), NormalizeNumber(c.Number(kind))});
        }
    }
    return pairs;
}

bool CPhonebookSync::ReadPdaPhonebook() {
    Status(QStringLiteral("Reading contacts from Outlook"), true);
    std::vector<AddressBookContact> contacts;
    QString why;
    if (!m_book.Enumerate(&contacts, &why)) {
        Log(why);
        m_ui.MessageBox(QStringLiteral("Error Login Outlook Contact: ") + why,
                        QStringLiteral("ERROR"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    m_arrPdaPhonebook = BuildPdaPhonebook(contacts);
    for (const AddressBookContact& c : contacts) {
        if (!m_contactsByFileAs.contains(c.fileAs))
            m_contactsByFileAs.insert(c.fileAs, c);
    }
    return true;
}

bool CPhonebookSync::SyncPhoneBook(Direction direction, bool confirmReplace, bool confirmAdd) {
    if (MmDeviceName::IsModemManager(m_link.DeviceName())) {
        m_ended = MmPhoneOperations::PhonebookNotAvailable();
        m_link.SetLastFailure(MmPhoneOperations::TellNotAvailable(m_ui, m_ended));
        return false;
    }
    m_arrPdaPhonebook.clear();
    m_arrPhoneEntries.clear();
    m_contactsByFileAs.clear();
    m_notWritten.clear();
    m_ended.clear();
    m_nUsed = 0;
    if (m_notifier)
        m_notifier->KeepDisplayAwake(true);
    m_ui.SetWaitCursor(true);
    const bool connected =
        m_phone.Connect() && m_phone.ReadCapacity() && m_phone.ReadEntries(m_arrPhoneEntries);
    m_nUsed = m_phone.Listed();
    if (!connected) {
        m_link.CloseLink(m_port);
        if (m_notifier)
            m_notifier->KeepDisplayAwake(false);
        m_ui.SetWaitCursor(false);
        return false;
    }
    Copy copy = Copy::Cancelled;
    if (ReadPdaPhonebook()) {
        if (direction == PhoneToPda)
            copy = CopyPhoneToPda(confirmReplace, confirmAdd);
        else
            copy = CopyPdaToPhone(confirmReplace, confirmAdd);
        if (direction == Both && copy == Copy::Finished)
            copy = CopyPhoneToPda(confirmReplace, confirmAdd);
    }
    m_arrPdaPhonebook.clear();
    m_link.CloseLink(m_port);
    m_ui.SetWaitCursor(false);
    const bool finished = copy == Copy::Finished;
    m_ended = finished ? QStringLiteral("sync contact finished")
                       : QStringLiteral("sync contact cancelled");
    Status(m_ended, true);
    // A run that left pairs behind is no success, whatever its boxes said on the way.
    if (!m_notWritten.isEmpty())
        Status(NotWritten(), true);
    if (m_notifier)
        m_notifier->KeepDisplayAwake(false);
    return finished && m_notWritten.isEmpty();
}

QString CPhonebookSync::Outcome() const {
    if (m_ended.isEmpty() || m_notWritten.isEmpty())
        return m_ended;
    return m_ended + QLatin1Char('\n') + NotWritten();
}

QString CPhonebookSync::NotWritten() const {
    if (m_notWritten.isEmpty())
        return QString();
    const QString count = m_notWritten.size() == 1
                              ? QStringLiteral("1 contact not written")
                              : QStringLiteral("%1 contacts not written").arg(m_notWritten.size());
    return count + QStringLiteral(": ") + m_notWritten.join(QStringLiteral(", "));
}

void CPhonebookSync::NoteNotWritten(const PdaPair& pair) {
    NoteNotWritten(WithoutSuffix(pair.name));
}

void CPhonebookSync::NoteNotWritten(const QString& baseName) {
    if (!m_notWritten.contains(baseName))
        m_notWritten.append(baseName);
}

bool CPhonebookSync::OnPhone(const PdaPair& pair) const {
    for (const PhonebookListing::Entry& e : m_arrPhoneEntries) {
        if (SameText(e.MatchName(), pair.name) && SameText(e.number, pair.number))
            return true;
    }
    return false;
}

PhonebookPhone::Answer CPhonebookSync::WritePair(int pairIndex, const PdaPair& pair, int index) {
    Status(QStringLiteral("writing ## to mobilephone")
               .replace(QLatin1String("##"), WithoutSuffix(pair.name)));
    return m_phone.Write(pairIndex, pair.name, pair.number, index);
}

CPhonebookSync::Copy CPhonebookSync::PhoneBookFull(size_t from) {
    for (size_t p = from; p < m_arrPdaPhonebook.size(); ++p) {
        if (!OnPhone(m_arrPdaPhonebook[p]))
            NoteNotWritten(m_arrPdaPhonebook[p]);
    }
    m_ui.MessageBox(kBookFull, QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
    return Copy::Finished;
}

CPhonebookSync::Copy CPhonebookSync::CopyPdaToPhone(bool confirmReplace, bool confirmAdd) {
    for (size_t p = 0; p < m_arrPdaPhonebook.size(); ++p) {
        const PdaPair& pair = m_arrPdaPhonebook[p];
        QString why;
        if (!PhonebookPhone::Writable(pair.number, &why)) {
            // Nothing to ask about: the phone could not be given it whatever the answer.
            Log(QStringLiteral("Not written: %1 (%2)").arg(pair.name, why));
            NoteNotWritten(pair);
            continue;
        }
        bool present = false;
        bool write = true;
        PhonebookListing::Entry* replaced = nullptr; // the entry a replacement overwrites
        for (PhonebookListing::Entry& e : m_arrPhoneEntries) {
            if (!SameText(e.MatchName(), pair.name))
                continue;
            if (SameText(e.number, pair.number)) {
                present = true;
                break;
            }
            write = true;
            if (confirmReplace) {
                const MsgAnswer a = Ask(m_ui, ReplaceQuestion(e.BaseName(), e.number,
                                                              PhonebookListing::KindLabel(e.kind),
                                                              kMobilephone, pair.number));
                if (a == MsgAnswer::Cancel)
                    return Copy::Cancelled;
                write = a == MsgAnswer::Yes;
            }
            replaced = write ? &e : nullptr;
        }
        const bool isNew = !replaced && write;
        if (!present && write) {
            if (isNew && confirmAdd) {
                const MsgAnswer a =
                    Ask(m_ui, AddQuestion(WithoutSuffix(pair.name), pair.number, kMobilephone));
                if (a == MsgAnswer::Cancel)
                    return Copy::Cancelled;
                if (a == MsgAnswer::No)
                    continue;
            }
            const PhonebookPhone::Answer written =
                WritePair(static_cast<int>(p), pair, replaced ? replaced->index : 0);
            if (written == PhonebookPhone::Answer::Full) {
                // The phone's own word that its book is full, where the count of places said
                // there was room (a SIM holding fewer names than its range announces).
                Log(QStringLiteral("+CME ERROR: 20 (memory full)"));
                return PhoneBookFull(p);
            }
            if (written == PhonebookPhone::Answer::Unwritable) {
                NoteNotWritten(pair);
                continue;
            }
            if (written != PhonebookPhone::Answer::Ok)
                return Copy::Cancelled;
            if (replaced) {
                replaced->number = pair.number; // what the phone holds now
                replaced->name = pair.name;
                replaced->suffixed = true;
            } else {
                ++m_nUsed;
            }
        }
        if (m_nUsed >= m_phone.Capacity())
            return PhoneBookFull(p + 1);
    }
    return Copy::Finished;
}

CPhonebookSync::Copy CPhonebookSync::CopyPhoneToPda(bool confirmReplace, bool confirmAdd) {
    for (size_t i = 0; i < m_arrPhoneEntries.size(); ++i) {
        const PhonebookListing::Entry& e = m_arrPhoneEntries[i];
        // Without a name there is nothing to file it as; without a number nothing to copy.
        if (e.name.isEmpty() || e.number.isEmpty())
            continue;
        bool samePair = false;
        bool equal = false;
        bool write = true;
        for (const PdaPair& pair : m_arrPdaPhonebook) {
            if (!SameText(pair.name, e.MatchName()))
                continue;
            if (SameText(pair.number, e.number)) {
                equal = true;
                break;
            }
            samePair = true;
            write = true;
            if (confirmReplace) {
                const MsgAnswer a =
                    Ask(m_ui, ReplaceQuestion(WithoutSuffix(pair.name), pair.number,
                                              PhonebookListing::KindLabel(
                                                  PhonebookListing::SuffixKind(pair.name)),
                                              kPda, e.number));
                if (a == MsgAnswer::Cancel)
                    return Copy::Cancelled;
                write = a == MsgAnswer::Yes;
            }
        }
        if (equal || !write)
            continue;
        if (!samePair) {
            const Copy copied = CopyEntryToPda(e, confirmReplace, confirmAdd);
            if (copied == Copy::Failed)
                return AddressBookFailed(i);
            if (copied == Copy::Cancelled)
                return Copy::Cancelled;
            continue;
        }
        if (!SetNumber(e))
            return AddressBookFailed(i);
    }
    return Copy::Finished;
}

CPhonebookSync::Copy CPhonebookSync::AddressBookFailed(size_t from) {
    const QString why = m_contacts.LastError();
    Log(why);
    for (size_t i = from; i < m_arrPhoneEntries.size(); ++i) {
        const PhonebookListing::Entry& e = m_arrPhoneEntries[i];
        if (e.name.isEmpty() || e.number.isEmpty())
            continue;
        const bool held = std::any_of(
            m_arrPdaPhonebook.begin(), m_arrPdaPhonebook.end(), [&e](const PdaPair& pair) {
                return SameText(pair.name, e.MatchName()) && SameText(pair.number, e.number);
            });
        if (!held)
            NoteNotWritten(e.BaseName());
    }
    // One box for the run, not one for each entry that would fail the same way.
    m_ui.MessageBox(QStringLiteral("Error Login Outlook Contact: ") + why, QStringLiteral("ERROR"),
                    MsgButtons::Ok, MsgIcon::Error);
    return Copy::Failed;
}

// No pair carries the entry, but its contact may exist and hold a number of that kind the
// phone book never sees (a car number) or one of another contact filed the same way.
CPhonebookSync::Copy CPhonebookSync::CopyEntryToPda(const PhonebookListing::Entry& e,
                                                    bool confirmReplace, bool confirmAdd) {
    const QString base = e.BaseName();
    const QString label = PhonebookListing::KindLabel(e.kind);
    const auto contact = m_contactsByFileAs.constFind(base);
    const bool known = contact != m_contactsByFileAs.constEnd();
    NumberKind kind;
    const QString held = known && NumberKinds::FromLabel(label, &kind)
                             ? NormalizeNumber(contact->Number(kind))
                             : QString();
    if (!held.isEmpty()) {
        if (SameText(held, e.number))
            return Copy::Finished;
        if (confirmReplace) {
            const MsgAnswer a = Ask(m_ui, ReplaceQuestion(base, held, label, kPda, e.number));
            if (a != MsgAnswer::Yes)
                return a == MsgAnswer::Cancel ? Copy::Cancelled : Copy::Finished;
        }
    } else if (confirmAdd) {
        const MsgAnswer a = Ask(m_ui, AddQuestion(base, e.number, kPda));
        if (a != MsgAnswer::Yes)
            return a == MsgAnswer::Cancel ? Copy::Cancelled : Copy::Finished;
    }
    if (known)
        return SetNumber(e) ? Copy::Finished : Copy::Failed;
    NumberKind newKind;
    if (NumberKinds::FromLabel(label, &newKind) &&
        !m_contacts.CreateContact(base, QString(), label, e.number, base, QString(),
                                  CContactTable::Failure::Keep))
        return Copy::Failed;
    AddressBookContact created;
    created.fileAs = base;
    if (NumberKinds::FromLabel(label, &kind))
        created.numbers[NumberKinds::Index(kind)] = e.number;
    m_contactsByFileAs.insert(base, created);
    Status(QStringLiteral("writing ## to PDA").replace(QLatin1String("##"), base));
    return Copy::Finished;
}

bool CPhonebookSync::SetNumber(const PhonebookListing::Entry& e) {
    const QString base = e.BaseName();
    const QString label = PhonebookListing::KindLabel(e.kind);
    NumberKind kind;
    // A name without a known suffix names no number to set: nothing is written.
    const bool knownKind = NumberKinds::FromLabel(label, &kind);
    if (knownKind &&
        !m_contacts.SetContactNumber(label, e.number, base, CContactTable::Failure::Keep))
        return false;
    const auto contact = m_contactsByFileAs.find(base);
    if (contact != m_contactsByFileAs.end() && knownKind)
        contact->numbers[NumberKinds::Index(kind)] = e.number;
    Status(QStringLiteral("writing ## to PDA").replace(QLatin1String("##"), base));
    return true;
}
