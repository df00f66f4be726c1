// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhonebookPhone.h"

#include "link/at/AtArgument.h"
#include "link/at/AtError.h"
#include "link/at/AtReply.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "services/UserInterface.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Runs the phone's half of a phone book synchronisation over an AT command link. Connect opens the
// link and selects a book, ReadCapacity finds that book's index range, ReadEntries lists the
// range, and Write stores single entries. They have to be called in that order, since each relies
// on the book or range the earlier ones left in the phone and in the members. Query turns an
// answer into an Answer value without showing anything, while ReportFailed and FailWith close the
// port and tell the user.
constexpr int kListingTimeoutMs = 5000;
// Each answer line of a command may take this long; the fourth silence ends the wait.
constexpr int kAnswerLineMs = 5000;
// Three silences are tolerated and the fourth ends the wait, so a mute phone holds Query for about
// 4 x 5000 ms = 20 seconds.
constexpr int kMaxSilentLines = 3;
// Lines before the result: the information lines and unsolicited ones a phone puts between.
constexpr int kMaxOtherLines = 16;
// +CME ERROR codes of TS 27.007 that the sync expects.
constexpr int kMemoryFull = 20;
// ReadEntries takes this code as an empty book, not as a failure.
constexpr int kNotFound = 22;

// The final error that ended a listing: its last line, the echo in front cut off.
QString FinalLine(const QString& listing) {
    // Matches from "+CME ERROR" or "+CMS ERROR" to the end of the line, so an echoed command in
    // front is dropped. A last line without such a code is returned whole.
    static const QRegularExpression coded(QStringLiteral("\\+CM[SE] ERROR.*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString last = listing.section(QStringLiteral("<CR><LF>"), -1);
    const QRegularExpressionMatch m = coded.match(last);
    return m.hasMatch() ? m.captured(0) : last;
}

} // namespace

// The link, port and user interface are held by reference and must outlive this object. The status
// sink may be empty; Status then does nothing.
PhonebookPhone::PhonebookPhone(CSMSConnection& link, CIrdaPort& port, UserInterface& ui,
                               StatusSink status)
    : m_link(link), m_port(port), m_ui(ui), m_status(std::move(status)) {}

void PhonebookPhone::Status(const QString& text, bool log) {
    if (m_status)
        m_status(text, log);
}

void PhonebookPhone::Log(const QString& text) {
    m_link.WriteLog(text, true);
}

// Each step needs the one before it, and the first failing check ends the run with false. The book
// is selected last, once the link answers and the model is known.
bool PhonebookPhone::Connect() {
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
bool PhonebookPhone::SelectBook() {
    Log(QStringLiteral("AT+CPBS=?"));
    QStringList lines;
    QString book = QStringLiteral("ME");
    switch (Query(QStringLiteral("AT+CPBS=?"), &lines)) {
    case Answer::Ok: {
        QStringList books;
        // Information lines without a book list are passed over; the first line that yields one
        // decides.
        for (const QString& line : lines) {
            if (PhonebookListing::ParseBooks(line, &books))
                break;
        }
        Log(AtArgument::Printable(lines.value(0)));
        // With "FD","SM" listed the choice falls to SM; with ME listed it stays ME. An empty list
        // proves nothing, so ME is kept and the selecting command decides.
        if (!books.isEmpty() && !books.contains(book))
            book = QStringLiteral("SM");
        // The same test again, now for SM: a list such as "FD" alone holds neither book and ends
        // the run.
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
    case Answer::Unwritable: // never the answer of a query
        break;
    case Answer::NoAnswer:
    case Answer::Lost:
        // Both cases go in as NoAnswer, because ReportFailed asks the link itself whether the
        // connection was lost.
        return ReportFailed(Answer::NoAnswer, QString());
    }
    m_book = book;
    const QString command = QStringLiteral("AT+CPBS=\"%1\"").arg(book);
    Status(book == QLatin1String("ME") ? QStringLiteral("set phonebook to mobile phone")
                                       : QStringLiteral("set phonebook to SIM card"),
           true);
    Log(command);
    return m_link.Exchange(m_port, command, nullptr, true);
}

// Sends one command and reads lines until a result, a lost link or one of the two limits ends the
// loop. It shows no message and leaves the port open, so the caller decides whether an answer is a
// failure.
PhonebookPhone::Answer PhonebookPhone::Query(const QString& command, QStringList* lines,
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
            // The count is not reset when a line arrives, so the silences add up over the whole
            // answer.
            if (++silent > kMaxSilentLines)
                return Answer::NoAnswer;
            continue;
        }
        // Overwritten for each line read, so on return it holds the last one, which is the error
        // line when the phone refused.
        if (finalLine)
            *finalLine = line;
        if (reply.kind == AtReply::Kind::Ok)
            return Answer::Ok;
        // Has to stand before the general error test, so that code 20 keeps its own answer and the
        // caller can tell a full book from a refused command.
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
bool PhonebookPhone::ReportFailed(Answer answer, const QString& finalLine) {
    // A lost link is asked about first, since it explains the failure better than a timeout or
    // error text. The result is false on each path, so callers can return it directly.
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

// The port is closed before the box appears, so it is not held open while the user reads. Without
// a logText the message itself is logged.
void PhonebookPhone::FailWith(const QString& message, const QString& logText) {
    m_port.Close();
    Log(logText.isEmpty() ? message : logText);
    m_ui.MessageBox(message, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
}

// Must run before ReadEntries, which builds its command from the lowest index and capacity set
// here. The AT+CPBW=? answer is only logged; what counts is that the phone accepts the command.
bool PhonebookPhone::ReadCapacity() {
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
    bool ranged = m_link.Exchange(m_port, QStringLiteral("AT+CPBR=?"), &lines, true);
    if (ranged) {
        // The range need not be on the first line: the search stops at the first line that parses
        // and leaves its bounds in m_nLowest and highest.
        ranged = std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) {
            return PhonebookListing::ParseRange(line, &m_nLowest, &highest);
        });
    }
    if (!ranged) {
        Log(QStringLiteral("No phone book range in: ") +
            AtArgument::Printable(lines.join(QStringLiteral(" | "))));
        m_ui.MessageBox(
            QStringLiteral("Sorry, your phone doesn't support to read from mobilephonebook."),
            QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    // Both ends count: 1-250 gives 250 places, and so does 0-249.
    m_nCapacity = highest - m_nLowest + 1;
    if (m_nLowest == 0) // a phone that counts from 0 still lists from its first place
        m_nCapacity = highest + 1;
    Log(QStringLiteral("AT+CPBR=%1,%2").arg(m_nLowest).arg(highest));
    return true;
}

bool PhonebookPhone::ReadEntries(std::vector<PhonebookListing::Entry>& entries) {
    // Turns the capacity back into the last index: lowest 1 with 250 places asks for 1,250, and
    // lowest 0 asks for 0,249.
    const QString command =
        QStringLiteral("AT+CPBR=%1,%2").arg(m_nLowest).arg(m_nLowest + m_nCapacity - 1);
    const QString lost = QStringLiteral("Connection with the mobile phone lost.");
    if (!m_port.SendCommand(command, m_link.Timeout())) {
        m_ui.MessageBox(lost, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    QString listing;
    if (!m_port.ReadListing(listing, kListingTimeoutMs, nullptr)) {
        // The last reply is kept for the checks below, which separate a lost link, an empty book,
        // a refused command and silence.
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
        // Drops the error text, so the run goes on with zero entries and returns true.
        listing.clear();
    }
    const std::vector<QString> lines = PhonebookListing::EntryLines(listing);
    const int n = static_cast<int>(lines.size());
    // Counted before parsing, so Listed() can be larger than the number of entries added.
    m_nListed = n;
    for (int i = 0; i < n; ++i) {
        Status(QStringLiteral("reading phonebook no:##")
                   .replace(QLatin1String("##"), QStringLiteral("%1/%2").arg(i).arg(n)));
        Log(lines[i]);
        PhonebookListing::Entry e;
        // An unreadable line is logged and skipped; it does not end the listing.
        if (!PhonebookListing::ParseEntry(lines[i], &e)) {
            Log(QStringLiteral("Not a phone book entry: ") + AtArgument::Printable(lines[i]));
            continue;
        }
        Status(QStringLiteral("reading ## from mobilephone").replace(QLatin1String("##"), e.name));
        entries.push_back(e);
    }
    return true;
}

// Uses the same check as Write and throws the converted digits away, so a caller can learn
// beforehand which numbers Write would turn down.
bool PhonebookPhone::Writable(const QString& number, QString* why) {
    QString digits;
    return AtArgument::Number(number, digits, why);
}

// Full and Unwritable leave the port open, so the caller can go on. Any other failure is shown,
// closes the port and comes back as Error, whether the phone refused, stayed silent or was lost.
PhonebookPhone::Answer PhonebookPhone::Write(int pairIndex, const QString& name,
                                             const QString& number, int index) {
    QString digits;
    QString why;
    if (!AtArgument::Number(number, digits, &why)) {
        Log(QStringLiteral("Not written: %1 (%2)").arg(name, why));
        return Answer::Unwritable; // one unusable number does not end the run
    }
    int type = 129;
    // The plus sign travels as the type: "+49123" is sent as "49123" with type 145, and "0123" as
    // it is with type 129.
    if (digits.startsWith(QLatin1Char('+'))) {
        type = 145;
        digits.remove(QLatin1Char('+'));
    }
    // An index of 0 or below leaves the location empty, which makes the phone pick a free place.
    const QString location = index > 0 ? QString::number(index) : QString();
    // The name is filled in last, because a later arg() would take a "%1" inside it for a place
    // marker.
    const QString command = QStringLiteral("AT+CPBW=%1,\"%2\",%3,\"%4\"")
                                .arg(location, digits)
                                .arg(type)
                                .arg(AtArgument::QuotedText(name));
    Log(QStringLiteral("%1.%2").arg(pairIndex).arg(command));
    QString finalLine;
    const Answer answer = Query(command, nullptr, &finalLine);
    if (answer == Answer::Ok || answer == Answer::Full)
        return answer;
    ReportFailed(answer, finalLine);
    return Answer::Error;
}
