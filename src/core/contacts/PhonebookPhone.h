// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhonebookListing.h"

#include <QString>
#include <functional>
#include <vector>

class CIrdaPort;
class CSMSConnection;
class UserInterface;

// The phone's side of a phone book synchronisation: connecting and choosing the book (the
// phone's memory, else the SIM), its places, its entries, and writing one entry. A failure is
// told here, in the link's words, and closes the port.
class PhonebookPhone {
public:
    // How the phone answered a command: OK, an error, +CME ERROR: 20 (memory full), nothing
    // (four silent waits), or the link went away; Unwritable: the number was not sent at all.
    enum class Answer { Ok, Error, Full, NoAnswer, Lost, Unwritable };
    // Status texts of the run; log: also to the connection log.
    using StatusSink = std::function<void(const QString& text, bool log)>;

    PhonebookPhone(CSMSConnection& link, CIrdaPort& port, UserInterface& ui, StatusSink status);

    // Opens the link, checks it and the model, sets PDU mode and selects the book.
    bool Connect();
    // The index range of the selected book (AT+CPBW=? and AT+CPBR=?).
    bool ReadCapacity();
    // Every entry of the selected book, in listing order.
    bool ReadEntries(std::vector<PhonebookListing::Entry>& entries);
    // Writes name and number at index (0: the first free place). Unwritable for a number that
    // AT+CPBW cannot carry (logged, nothing sent); Full; Error once the failure was shown.
    Answer Write(int pairIndex, const QString& name, const QString& number, int index);
    // Whether AT+CPBW can carry number; why says what is wrong with it.
    static bool Writable(const QString& number, QString* why);

    // "ME" (the phone's memory) or "SM" (the SIM), once Connect selected it.
    QString Book() const { return m_book; }
    int Capacity() const { return m_nCapacity; }
    // Entry lines the listing held, readable or not.
    int Listed() const { return m_nListed; }

private:
    void Status(const QString& text, bool log = false);
    void Log(const QString& text);
    bool SelectBook();
    // Sends command and reads its answer without the link's messages; lines gets the
    // information lines, finalLine the line that ended it.
    Answer Query(const QString& command, QStringList* lines, QString* finalLine = nullptr);
    bool ReportFailed(Answer answer, const QString& finalLine);
    void FailWith(const QString& message, const QString& logText = QString());

    CSMSConnection& m_link;
    CIrdaPort& m_port;
    UserInterface& m_ui;
    StatusSink m_status;
    QString m_book;
    int m_nLowest = 1;
    int m_nCapacity = 0;
    int m_nListed = 0;
};
