#include "CPhonebookSync.h"

#include "CContactTable.h"
#include "VCardAddressBook.h"
#include "link/at/AtArgument.h"
#include "link/at/AtError.h"
#include "link/at/AtReply.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "services/Notifier.h"
#include "services/UserInterface.h"

#include <QRegularExpression>

namespace {

const QString kMobilephone = QStringLiteral("mobilephone");
const QString kPda = QStringLiteral("PDA");
const QString kBookFull = QStringLiteral("your mobilephone book is full. Aborting sync contact.");
constexpr int kListingTimeoutMs = 5000;
// Each answer line of a command may take this long; the fourth silence ends the wait.
constexpr int kAnswerLineMs = 5000;
constexpr int kMaxSilentLines = 3;
// Lines before the result: the information lines and unsolicited ones a phone puts between.
constexpr int kMaxOtherLines = 16;
// +CME ERROR codes of TS 27.007 that the sync expects.
constexpr int kMemoryFull = 20;
constexpr int kNotFound = 22;

QString Fill(QString text, const QString& key, const QString& value) {
    return text.replace(key, value);
}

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

// The final error that ended a listing: its last line, the echo in front cut off.
QString FinalLine(const QString& listing) {
    static const QRegularExpression coded(QStringLiteral("\\+CM[SE] ERROR.*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString last = listing.section(QStringLiteral("<CR><LF>"), -1);
    const QRegularExpressionMatch m = coded.match(last);
    return m.hasMatch() ? m.captured(0) : last;
}

MsgAnswer Ask(UserInterface& ui, const QString& question) {
    return ui.MessageBox(question, QStringLiteral("Confirmation"), MsgButtons::YesNoCancel,
                         MsgIcon::Question);
}

} // namespace

CPhonebookSync::CPhonebookSync(CSMSConnection& link, CIrdaPort& port, VCardAddressBook& book,
                               CContactTable& contacts, UserInterface& ui, Notifier* notifier)
    : m_link(link), m_port(port), m_book(book), m_contacts(contacts), m_ui(ui),
      m_notifier(notifier) {}

void CPhonebookSync::Status(const QString& text, bool log) {
    m_strStatus = text;
    m_ui.SetStatus(text);
    if (log)
        Log(text);
}

void CPhonebookSync::Log(const QString& text) {
    m_link.WriteLog(text, true);
}

std::vector<CPhonebookSync::PdaPair>
CPhonebookSync::BuildPdaPhonebook(const std::vector<AddressBookContact>& book) {
    static const NumberKind kToPhone[] = {NumberKind::BusinessFax, NumberKind::Business,
                                          NumberKind::Mobile, NumberKind::Home};
    std::vector<PdaPair> pairs;
    for (const AddressBookContact& c : book) {
        QString base = c.fileAs;
        base.remove(QLatin1Char('"'));
        base.remove(QLatin1Char(','));
        // The name as the phone will store and list it, so that it matches next time.
        base = AtArgument::QuotedText(base);
        for (NumberKind kind : kToPhone) {
            if (!c.Number(kind).isEmpty())
                pairs.push_back(
                    {base + PhonebookListing::SuffixFor(kind), NormalizeNumber(c.Number(kind))});
        }
    }
    return pairs;
}

bool CPhonebookSync::Connect() {
    Status(QStringLiteral("Opening connection ..."));
    Log(QStringLiteral("Open connection=") + m_link.DeviceName());
    if (!m_link.OpenLink(m_port))
        return false;
    if (!m_link.Exchange(m_port, QStringLiteral("AT"), nullptr, true))
        return false;
    Status(QStringLiteral("checking connection"));
    Log(QStringLiteral("Send AT Command"));
    Status(QStringLiteral("checking mobilephone type"));
    QString maker;
    QString model;
    if (!m_link.DetectModel(m_port, maker, model))
        return false;
    m_ui.SetStatus(QStringLiteral("setting SMS mode"));
    m_link.SetMessageFormat(m_port, true);
    return SelectBook();
}

// The phone memory when the phone has one, else the SIM: some phones keep their phone book on
// the SIM only. A phone that cannot list its books is asked for its memory, as always.
bool CPhonebookSync::SelectBook() {
    Log(QStringLiteral("AT+CPBS=?"));
    QStringList lines;
    QString book = QStringLiteral("ME");
    switch (Query(QStringLiteral("AT+CPBS=?"), &lines)) {
    case Answer::Ok: {
        QStringList books;
        for (const QString& line : lines) {
            if (PhonebookListing::ParseBooks(line, &books))
                break;
        }
        Log(AtArgument::Printable(lines.value(0)));
        if (!books.isEmpty() && !books.contains(book))
            book = QStringLiteral("SM");
        if (!books.isEmpty() && !books.contains(book)) {
            FailWith(QStringLiteral("The phone has no phone book in its memory (ME) or on its SIM "
                                    "card (SM), only %1.")
                         .arg(AtArgument::Printable(books.join(QStringLiteral(", ")))));
            return false;
        }
        break;
    }
    case Answer::Error:
    case Answer::Full:
        break;
    case Answer::NoAnswer:
    case Answer::Lost:
        return ReportFailed(Answer::NoAnswer, QString());
    }
    m_strBook = book;
    const QString command = QStringLiteral("AT+CPBS=\"%1\"").arg(book);
    Status(book == QLatin1String("ME") ? QStringLiteral("set phonebook to mobile phone")
                                       : QStringLiteral("set phonebook to SIM card"),
           true);
    Log(command);
    return m_link.Exchange(m_port, command, nullptr, true);
}

CPhonebookSync::Answer CPhonebookSync::Query(const QString& command, QStringList* lines,
                                             QString* finalLine) {
    if (!m_port.SendCommand(command, m_link.Timeout()))
        return m_port.Lost() ? Answer::Lost : Answer::NoAnswer;
    int silent = 0;
    int other = 0;
    for (;;) {
        QString line;
        AtReply::Reply reply;
        if (!m_port.ReadReply(line, reply, kAnswerLineMs)) {
            if (m_port.Lost())
                return Answer::Lost;
            if (++silent > kMaxSilentLines)
                return Answer::NoAnswer;
            continue;
        }
        if (finalLine)
            *finalLine = line;
        if (reply.kind == AtReply::Kind::Ok)
            return Answer::Ok;
        if (reply.kind == AtReply::Kind::CmeError && reply.code == kMemoryFull)
            return Answer::Full;
        if (AtReply::IsFinalError(reply.kind))
            return Answer::Error;
        // A phone that keeps talking without a result is as good as silent.
        if (++other > kMaxOtherLines)
            return Answer::NoAnswer;
        if (lines && reply.kind == AtReply::Kind::Information)
            lines->append(line);
    }
}

// Tells the user what the link would have told for this answer, and closes the port.
bool CPhonebookSync::ReportFailed(Answer answer, const QString& finalLine) {
    if (m_link.ReportIfLost(m_port)) {
        m_port.Close();
        return false;
    }
    if (answer == Answer::NoAnswer)
        FailWith(QStringLiteral("Timeout, there's no response from mobilephone"));
    else if (CSMSConnection::IsCodedError(finalLine))
        FailWith(finalLine, AtError::Describe(finalLine));
    else
        FailWith(QStringLiteral("Error while writing AT command to mobile phone."));
    return false;
}

void CPhonebookSync::FailWith(const QString& message, const QString& logText) {
    m_port.Close();
    Log(logText.isEmpty() ? message : logText);
    m_ui.MessageBox(message, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
}

bool CPhonebookSync::ReadCapacity() {
    QStringList lines;
    if (!m_link.Exchange(m_port, QStringLiteral("AT+CPBW=?"), &lines, true)) {
        m_ui.MessageBox(
            QStringLiteral(
                "Sorry, your phone doesn't support to write contacts to mobilephonebook."),
            QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    Log(lines.value(0));
    Status(QStringLiteral("reading contacts list from mobile phone, please wait."), true);
    Log(QStringLiteral("Reading mobile phonebook"));
    Log(QStringLiteral("AT+CPBR=?"));
    lines.clear();
    int highest = 0;
    if (!m_link.Exchange(m_port, QStringLiteral("AT+CPBR=?"), &lines, true) ||
        !PhonebookListing::ParseRange(lines.value(0), &m_nLowest, &highest)) {
        Log(QStringLiteral("No phone book range in: ") + AtArgument::Printable(lines.value(0)));
        m_ui.MessageBox(
            QStringLiteral("Sorry, your phone doesn't support to read from mobilephonebook."),
            QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    m_nCapacity = highest - m_nLowest + 1;
    if (m_nLowest == 0) // a phone that counts from 0 still lists from its first place
        m_nCapacity = highest + 1;
    Log(QStringLiteral("AT+CPBR=%1,%2").arg(m_nLowest).arg(highest));
    return true;
}

bool CPhonebookSync::ReadPhoneEntries() {
    const QString command =
        QStringLiteral("AT+CPBR=%1,%2").arg(m_nLowest).arg(m_nLowest + m_nCapacity - 1);
    const QString lost = QStringLiteral("Connection with the mobile phone lost.");
    if (!m_port.SendCommand(command, m_link.Timeout())) {
        m_ui.MessageBox(lost, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    QString listing;
    if (!m_port.ReadListing(listing, kListingTimeoutMs, nullptr)) {
        const AtReply::Reply last = m_port.LastReply();
        Log(AtArgument::Printable(listing.right(200)));
        if (m_link.ReportIfLost(m_port))
            return false;
        // "not found" is how some phones answer for an empty phone book.
        if (last.kind != AtReply::Kind::CmeError || last.code != kNotFound) {
            if (AtReply::IsFinalError(last.kind))
                return ReportFailed(Answer::Error, FinalLine(listing));
            FailWith(lost);
            return false;
        }
        listing.clear();
    }
    const std::vector<QString> lines = PhonebookListing::EntryLines(listing);
    const int n = static_cast<int>(lines.size());
    for (int i = 0; i < n; ++i) {
        Status(QStringLiteral("reading phonebook no:##")
                   .replace(QLatin1String("##"), QStringLiteral("%1/%2").arg(i).arg(n)));
        Log(lines[i]);
        PhonebookListing::Entry e;
        if (!PhonebookListing::ParseEntry(lines[i], &e)) {
            Log(QStringLiteral("Not a phone book entry: ") + AtArgument::Printable(lines[i]));
            continue;
        }
        Status(QStringLiteral("reading ## from mobilephone").replace(QLatin1String("##"), e.name));
        m_arrPhoneEntries.push_back(e);
    }
    m_nUsed = n;
    return true;
}

bool CPhonebookSync::ReadPdaPhonebook() {
    Status(QStringLiteral("Reading contacts from Outlook"), true);
    std::vector<AddressBookContact> contacts;
    QString why;
    if (!m_book.Enumerate(&contacts, &why)) {
        Log(why);
        m_ui.MessageBox(QStringLiteral("Error Login Outlook Contact"), QStringLiteral("ERROR"),
                        MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    m_arrPdaPhonebook = BuildPdaPhonebook(contacts);
    for (const AddressBookContact& c : contacts)
        m_fileAsNames.insert(c.fileAs);
    return true;
}

bool CPhonebookSync::SyncPhoneBook(Direction direction, bool confirmReplace, bool confirmAdd) {
    m_arrPdaPhonebook.clear();
    m_arrPhoneEntries.clear();
    m_fileAsNames.clear();
    if (m_notifier)
        m_notifier->KeepDisplayAwake(true);
    m_ui.SetWaitCursor(true);
    const bool connected = Connect() && ReadCapacity() && ReadPhoneEntries();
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
    Status(finished ? QStringLiteral("sync contact finished")
                    : QStringLiteral("sync contact cancelled"),
           true);
    if (m_notifier)
        m_notifier->KeepDisplayAwake(false);
    return finished;
}

CPhonebookSync::Answer CPhonebookSync::WritePair(int pairIndex, const PdaPair& pair, int index) {
    QString number;
    QString why;
    if (!AtArgument::Number(pair.number, number, &why)) {
        Log(QStringLiteral("Not written: %1 (%2)").arg(pair.name, why));
        return Answer::Ok; // one unusable number does not end the run
    }
    int type = 129;
    if (number.startsWith(QLatin1Char('+'))) {
        type = 145;
        number.remove(QLatin1Char('+'));
    }
    const QString location = index > 0 ? QString::number(index) : QString();
    const QString command = QStringLiteral("AT+CPBW=%1,\"%2\",%3,\"%4\"")
                                .arg(location, number)
                                .arg(type)
                                .arg(AtArgument::QuotedText(pair.name));
    Status(QStringLiteral("writing ## to mobilephone")
               .replace(QLatin1String("##"), WithoutSuffix(pair.name)));
    Log(QStringLiteral("%1.%2").arg(pairIndex).arg(command));
    QString finalLine;
    const Answer answer = Query(command, nullptr, &finalLine);
    if (answer == Answer::Ok || answer == Answer::Full)
        return answer;
    ReportFailed(answer, finalLine);
    return Answer::Error;
}

// The phone's own word that its book is full, where the count of places said there was room
// (a SIM holding fewer names than its range announces).
CPhonebookSync::Copy CPhonebookSync::PhoneBookFull() {
    Log(QStringLiteral("+CME ERROR: 20 (memory full)"));
    m_ui.MessageBox(kBookFull, QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
    return Copy::Finished;
}

CPhonebookSync::Copy CPhonebookSync::CopyPdaToPhone(bool confirmReplace, bool confirmAdd) {
    for (size_t p = 0; p < m_arrPdaPhonebook.size(); ++p) {
        const PdaPair& pair = m_arrPdaPhonebook[p];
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
            const Answer written =
                WritePair(static_cast<int>(p), pair, replaced ? replaced->index : 0);
            if (written == Answer::Full)
                return PhoneBookFull();
            if (written != Answer::Ok)
                return Copy::Cancelled;
            if (replaced) {
                replaced->number = pair.number; // what the phone holds now
                replaced->name = pair.name;
                replaced->suffixed = true;
            } else {
                ++m_nUsed;
            }
        }
        if (m_nUsed >= m_nCapacity) {
            m_ui.MessageBox(kBookFull, QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
            return Copy::Finished;
        }
    }
    return Copy::Finished;
}

CPhonebookSync::Copy CPhonebookSync::CopyPhoneToPda(bool confirmReplace, bool confirmAdd) {
    for (const PhonebookListing::Entry& e : m_arrPhoneEntries) {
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
        if (!samePair && confirmAdd) {
            const MsgAnswer a = Ask(m_ui, AddQuestion(e.BaseName(), e.number, kPda));
            if (a == MsgAnswer::Cancel)
                return Copy::Cancelled;
            if (a == MsgAnswer::No)
                continue;
        }
        const QString label = PhonebookListing::KindLabel(e.kind);
        const QString base = e.BaseName();
        // A contact filed under this name gets the number rather than a twin.
        if (samePair || m_fileAsNames.contains(base)) {
            m_contacts.SetContactNumber(label, e.number, base);
        } else {
            m_contacts.CreateContact(base, QString(), label, e.number, base, QString());
            m_fileAsNames.insert(base);
        }
        Status(QStringLiteral("writing ## to PDA").replace(QLatin1String("##"), base));
    }
    return Copy::Finished;
}
