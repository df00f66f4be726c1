// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "app/NameLookup.h"
#include "link/at/AtReply.h"
#include "pdu/CSMSMessage.h"
#include "services/DataPaths.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class CIrdaPort;
class CMarvosa_smsDoc;
class Clock;
class OperationControl;
class UserInterface;

// The phone link for one user command (a retrieval, a send run, a phone book synchronisation,
// a connection test, a dial): open and close the link with its user messages, exchange AT
// commands, and keep the connection log "logMaroSms.txt" in the data folder. Create one per
// command and drop it afterwards; the port belongs to the caller.
//
// Calling order: OpenLink; Exchange("AT"); the feature's commands; CloseLink on every path.
// A failing exchange closes the port itself after showing its message.
class CSMSConnection {
public:
    // Called by ReadMessages: the receive sound at the start; the new-message sound and the
    // LED after new messages were stored. Unset hooks do nothing.
    struct Notices {
        std::function<void()> playRecSound;
        std::function<void()> playNewMsgSound;
        std::function<void()> ledBlink; // only called when IsLedOnNewSms is set
    };

    // Reads the timeout setting once (a text, default "10000" ms).
    CSMSConnection(const DataPaths& paths, UserInterface& ui, Clock& clock);
    ~CSMSConnection();

    // Device used by OpenLink instead of the Connection setting (mrsms-cli --device).
    void SetDevice(const QString& device) { m_strDevice = device; }
    // The device OpenLink opens: SetDevice's, else the Connection setting.
    QString DeviceName() const;
    void SetNameLookup(NameLookup lookup) { m_lookup = std::move(lookup); }
    void SetNotices(Notices notices) { m_notices = std::move(notices); }
    // Cancel and progress of the running operation; OpenLink hands it to the port, whose
    // waits then end as a link failure ("cancelled") once it is cancelled.
    void SetControl(OperationControl* control) { m_control = control; }
    OperationControl* Control() const { return m_control; }

    // State file of the in-process phone that "demo:" opens.
    static QString DemoStateFile(const DataPaths& paths) {
        return paths.File(QStringLiteral("demo-phone.json"));
    }

    // append false: starts the log anew with the text; true: adds a line. Failures to write
    // the log are not shown (the link goes on without it). Bounded: see ConnectionLog.
    void WriteLog(const QString& text, bool append);

    // Opens the port on DeviceName(). On failure shows "fail opening the connection, ..."
    // (caption "Error", stop icon) and gives 0.
    bool OpenLink(CIrdaPort& port);
    // The text of that box.
    static QString OpenFailedText();
    void CloseLink(CIrdaPort& port);

    // Sends the command and reads lines (5000 ms each) until "OK" (1) or a final error (0).
    // lines, when given, collects the answer's information lines (unsolicited result codes,
    // the echo and noise are skipped and logged, as every reader of a reply does). A plain
    // "ERROR" shows "Error while writing AT command to mobile phone."; "+CMS ERROR: n" and
    // "+CME ERROR: n" end it at once showing that line; with retry, the fourth other line
    // shows "Timeout, there's no response from mobilephone". Every failure after the command
    // was written closes the port. 0 without any message when the command cannot be written.
    // The whole answer is bounded (60 s of the clock, 64 Ki characters): a phone that keeps
    // sending past that is a link failure, shown as "The link to the mobilephone failed: ...".
    bool Exchange(CIrdaPort& port, const QString& command, QStringList* lines, bool retry);
    // AT+CMGF=0 (PDU) or AT+CMGF=1; a refusal is tried once more after a short pause (and
    // only the second one is shown, as Exchange shows it).
    bool SetMessageFormat(CIrdaPort& port, bool pdu);
    // AT+CGMI and AT+GMM: the manufacturer and model lines. Shows its message on failure and
    // leaves the port open (unless the device went away).
    bool DetectModel(CIrdaPort& port, QString& manufacturer, QString& model);
    // AT+CMGD=index. An empty index sends nothing and gives 1; an index that is not digits is
    // refused (0, with a message) without sending.
    bool DeleteMessage(CIrdaPort& port, const QString& index);

    // The "Receive" operation (link/operations/Retrieval): lists the phone memory and the
    // SIM, decodes and joins the parts, adds what the store lacks and saves it, then (with
    // isHapus) deletes from the phone what is safe in the store file. newCount, when given,
    // receives the number of new messages. 0 when it failed (its message was shown,
    // LastFailure() says why); what was read is stored all the same, nothing unsaved is
    // deleted.
    bool ReadMessages(CMarvosa_smsDoc& store, int* newCount = nullptr);

    // Sends one part of record (m_strToNumber, m_strText, m_bFlash) with AT+CMGS. For a
    // single SMS linked, part, reference and parts are 0. The port stays open on success.
    bool SendPart(CIrdaPort& port, const CSMS& record, bool linked, int part, int reference,
                  int parts);
    // What the last SendPart's PDU came to. Unanswered: written, but no result came (silence,
    // a lost line), so the phone may have sent it.
    enum class PduFate { NotWritten, Accepted, Refused, Unanswered };
    PduFate LastPduFate() const { return m_pduFate; }
    void SetPduFate(PduFate fate) { m_pduFate = fate; }
    // The message reference (0..255) the phone gave the last part it accepted ("+CMGS: <mr>");
    // -1 when it named none.
    int LastReference() const { return m_lastReference; }
    void SetLastReference(int reference) { m_lastReference = reference; }

    // "ERROR", "+CMS ERROR: n" or "+CME ERROR: n" (case ignored): a final result that ends a
    // command as failed.
    static bool IsErrorResult(const QString& line);
    // "+CMS ERROR: n" / "+CME ERROR: n" (case ignored).
    static bool IsCodedError(const QString& line);
    // When the device went away during the current command: shows the link's failure message
    // once and gives true. Callers check it after a wait ends without an answer.
    bool ReportIfLost(CIrdaPort& port);

    // Why the last operation on this link failed, as one line: the device that could not be
    // opened and why, the line that was lost, the command the phone refused and how. Empty
    // while nothing failed.
    QString LastFailure() const { return m_lastFailure; }
    void SetLastFailure(const QString& why) { m_lastFailure = why; }

    // Bytes the last ReadMessages received from and sent to the phone.
    qint64 BytesReceived() const { return m_bytesIn; }
    qint64 BytesSent() const { return m_bytesOut; }

    int Timeout() const { return m_nTimeout; }
    QString LastResponse() const { return m_strResponse; }
    QString Model() const { return m_strModel; }
    UserInterface& Ui() { return m_ui; }
    Clock& GetClock() { return m_clock; }
    const DataPaths& Paths() const { return m_paths; }

    // Response time-out in ms (the timeout setting).
    int m_nTimeout = 10000;
    // Parameters of the part being sent.
    CSMSMessage m_message;
    // The last response line read; shared by all exchanges on this object.
    QString m_strResponse;
    // Its first character stands in for characters the alphabet lacks.
    QString m_strReplacement = QStringLiteral("_");
    // The model reported by the last DetectModel.
    QString m_strModel;

private:
    // Exchange; with refused given, a final error leaves the port open, shows nothing and sets
    // *refused.
    bool RunExchange(CIrdaPort& port, const QString& command, QStringList* lines, bool retry,
                     bool* refused);
    // Reads the next answer line into m_strResponse, skipping unsolicited result codes;
    // kind is the line's.
    bool ReadAnswerLine(CIrdaPort& port, int timeoutMs, AtReply::Kind& kind);
    // Logs the lines the port's last reads skipped; gives their characters.
    qsizetype LogSkipped(CIrdaPort& port);
    // One information line and its OK for DetectModel.
    bool ReadModelLine(CIrdaPort& port, const QString& command, const QString& writeFailed,
                       QString& value);
    void Fail(const QString& text);

    const DataPaths m_paths;
    UserInterface& m_ui;
    Clock& m_clock;
    QString m_strDevice;
    NameLookup m_lookup = NoLookup;
    Notices m_notices;
    OperationControl* m_control = nullptr;
    bool m_lostReported = false;
    PduFate m_pduFate = PduFate::NotWritten;
    int m_lastReference = -1;
    QString m_lastFailure;
    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;
};
