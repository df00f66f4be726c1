#pragma once

#include "app/CSMS.h"
#include "app/NameLookup.h"
#include "pdu/CSMSMessage.h"
#include "services/DataPaths.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class CIrdaPort;
class CMarvosa_smsDoc;
class Clock;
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

    // State file of the in-process phone that "demo:" opens.
    static QString DemoStateFile(const DataPaths& paths) {
        return paths.File(QStringLiteral("demo-phone.json"));
    }

    // append false: starts the log anew with the text; true: adds a line. Failures to write
    // the log are not shown (the link goes on without it).
    void WriteLog(const QString& text, bool append);

    // Opens the port on DeviceName(). On failure shows "fail opening the connection, ..."
    // (caption "Error", stop icon) and gives 0.
    bool OpenLink(CIrdaPort& port);
    void CloseLink(CIrdaPort& port);

    // Sends the command and reads lines (5000 ms each) until "OK" (1) or a final error (0).
    // lines, when given, collects every non-empty line that is not "OK"/"ERROR". A plain
    // "ERROR" shows "Error while writing AT command to mobile phone."; "+CMS ERROR: n" and
    // "+CME ERROR: n" end it at once showing that line; with retry, the fourth other line
    // shows "Timeout, there's no response from mobilephone". Every failure after the command
    // was written closes the port. 0 without any message when the command cannot be written.
    bool Exchange(CIrdaPort& port, const QString& command, QStringList* lines, bool retry);
    // AT+CMGF=0 (PDU) or AT+CMGF=1.
    bool SetMessageFormat(CIrdaPort& port, bool pdu);
    // AT+CGMI and AT+GMM: the manufacturer and model lines. Shows its message on failure and
    // leaves the port open (unless the device went away).
    bool DetectModel(CIrdaPort& port, QString& manufacturer, QString& model);
    // AT+CMGD=index. An empty index sends nothing and gives 1; an index that is not digits is
    // refused (0, with a message) without sending.
    bool DeleteMessage(CIrdaPort& port, const QString& index);

    // The "Receive" operation: lists the phone memory and the SIM, decodes and joins the
    // parts, adds what the store lacks and saves it, then (with isHapus) deletes from the
    // phone what was stored or already held; a PDU that cannot be decoded stays on the phone.
    // newCount, when given, receives the number of new messages. 0 on failure (its message
    // was shown); nothing is deleted then. A phone that goes away ends it at once.
    bool ReadMessages(CMarvosa_smsDoc& store, int* newCount = nullptr);
    // One storage: selects it with storageCommand (AT+CPMS="ME"), lists it with
    // listingCommand (AT+CMGL=4) and appends the decoded records to m_arrRead; deletes
    // nothing. A storage the phone does not have (ERROR), or a listing it refuses, is skipped
    // with 1.
    bool ReadStorage(CIrdaPort& port, const QString& storageCommand, const QString& listingCommand);

    // Sends one part of record (m_strToNumber, m_strText, m_bFlash) with AT+CMGS. For a
    // single SMS linked, part, reference and parts are 0. The port stays open on success.
    bool SendPart(CIrdaPort& port, const CSMS& record, bool linked, int part, int reference,
                  int parts);
    // What the last SendPart's PDU came to. Unanswered: written, but no result came (silence,
    // a lost line), so the phone may have sent it.
    enum class PduFate { NotWritten, Accepted, Refused, Unanswered };
    PduFate LastPduFate() const { return m_pduFate; }
    void SetPduFate(PduFate fate) { m_pduFate = fate; }

    // "ERROR", "+CMS ERROR: n" or "+CME ERROR: n" (case ignored): a final result that ends a
    // command as failed.
    static bool IsErrorResult(const QString& line);
    // "+CMS ERROR: n" / "+CME ERROR: n" (case ignored).
    static bool IsCodedError(const QString& line);
    // When the device went away during the current command: shows the link's failure message
    // once and gives true. Callers check it after a wait ends without an answer.
    bool ReportIfLost(CIrdaPort& port);

    // Bytes the last ReadMessages received from and sent to the phone.
    qint64 BytesReceived() const { return m_bytesIn; }
    qint64 BytesSent() const { return m_bytesOut; }

    int Timeout() const { return m_nTimeout; }
    QString LastResponse() const { return m_strResponse; }
    QString Model() const { return m_strModel; }
    UserInterface& Ui() { return m_ui; }
    Clock& GetClock() { return m_clock; }
    const DataPaths& Paths() const { return m_paths; }

    // One retrieved message: the decoded record and where it came from on the phone.
    struct ReadEntry {
        CSMS record;
        QString storage; // the storage command that selected it, e.g. AT+CPMS="ME"
        QString index;   // as the phone listed it
        bool decoded = true;
    };

    // Response time-out in ms (the timeout setting).
    int m_nTimeout = 10000;
    // Records decoded during a retrieval, in listing order.
    QVector<ReadEntry> m_arrRead;
    // Records after linked parts were joined.
    QVector<CSMS> m_arrMerged;
    // Parameters of the part being sent.
    CSMSMessage m_message;
    // The last response line read; shared by all exchanges on this object.
    QString m_strResponse;
    // Its first character stands in for characters the alphabet lacks.
    QString m_strReplacement = QStringLiteral("_");
    // The model reported by the last DetectModel.
    QString m_strModel;

private:
    // Reads the next answer line into m_strResponse, skipping unsolicited result codes.
    bool ReadAnswerLine(CIrdaPort& port, int timeoutMs);
    // One information line and its OK for DetectModel.
    bool ReadModelLine(CIrdaPort& port, const QString& command, const QString& writeFailed,
                       QString& value);
    // Steps of a retrieval: open, check, identify, list both storages into m_arrRead.
    bool ConnectAndList(CIrdaPort& port);
    // Joins the decoded records and adds those the store lacks; gives how many.
    int StoreNew(CMarvosa_smsDoc& store, int& unreadable);
    // The deferred deletions of a retrieval, storage by storage.
    void DeleteRetrieved(CIrdaPort& port);
    void Fail(const QString& text);

    const DataPaths m_paths;
    UserInterface& m_ui;
    Clock& m_clock;
    QString m_strDevice;
    NameLookup m_lookup = NoLookup;
    Notices m_notices;
    bool m_lostReported = false;
    PduFate m_pduFate = PduFate::NotWritten;
    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;
};
