// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/at/AtReply.h"
#include "link/devices/PortDevice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class Clock;
class OperationControl;
class UserInterface;

// What one read call may take besides its silence time-out: an overall deadline (a phone that
// keeps sending lines, or one byte every half second, does not extend it) and a bound on what
// it collects. Zero fields take the call's own default.
struct ReadBounds {
    qint64 overallMs = 0;
    qsizetype maxChars = 0;
    // The entries a listing is expected to hold, for the progress total (-1: not known).
    int expectedEntries = -1;
    // What the caller took already toward maxChars, for an answer read one call at a time.
    qsizetype usedChars = 0;

    // An AT+CMGL listing of a storage whose +CPMS answer announced `announced` messages
    // (-1: not known), read with the time-out setting timeoutMs (0: none given): time and room
    // for twice as many entries and a floor, each entry given the time a full PDU line takes at
    // 2400 baud or two thirds of timeoutMs, whichever is longer, so that a slow line (a full
    // entry takes some 13 s at 300 baud) is helped by a longer time-out setting.
    static ReadBounds ForListing(int announced, int timeoutMs = 0);
};

// The one port class for every link kind. Opens a device by name, writes commands, and reads
// answers with line recognition and time-outs measured by the clock. Waits block on the
// device; nothing polls in a loop.
//
// A link failure closes the port at once and sets Lost(), so every wait after it ends
// immediately; Failure() and LastError() say what it was: the device went away, the operation
// was cancelled (seen at the next wait slice of at most 250 ms), a read passed its overall
// deadline, or an answer was longer than any real phone sends (a line of over 4096
// characters; a listing over its bound).
//
// A line ends at CR, LF or any run of them (CR LF, CR CR LF, LF alone), so phones that end
// their lines otherwise, or leave out the CR LF before an answer, read as the plain ones. A
// final result code that comes without its line end is taken after kFinalQuietMs without a
// byte. The echo of what was written last (a command, a PDU) is recognised and skipped, with
// line noise in front of it too. Answer lines are classified by AtReply; ReadReply gives the
// next line of the answer with unsolicited result codes and the echo already skipped.
class CIrdaPort {
public:
    enum class LinkFailure { None, Gone, Cancelled, Deadline, TooLong };
    // The longest answer line taken: a PDU line is at most 2 x (12 + 164) hex digits.
    static constexpr int kMaxLineChars = 4096;
    // The longest single wait on the device, and so how late a cancel is seen.
    static constexpr int kWaitSliceMs = 250;
    // Quiet after a final result code without its line end that makes it the answer's end.
    static constexpr int kFinalQuietMs = 200;

    explicit CIrdaPort(Clock& clock);
    ~CIrdaPort();
    CIrdaPort(const CIrdaPort&) = delete;
    CIrdaPort& operator=(const CIrdaPort&) = delete;

    // Closes first when open. The name is a serial device path, "BTCn:"/"COMn:" (old
    // handheld names), "tcp:HOST:PORT" or "demo:". 1 on success.
    bool Open(const QString& deviceName);
    // Takes an already open device (tests, bridges).
    bool Open(std::unique_ptr<PortDevice> device);
    void Close();
    bool IsOpen() const { return m_device != nullptr; }
    // The link failed while in use (see Failure()); cleared by the next Open.
    bool Lost() const { return m_failure != LinkFailure::None; }
    LinkFailure Failure() const { return m_failure; }
    // Why the last Open failed or the link failed: "the device went away", "cancelled", ...
    QString LastError() const { return m_lastError; }

    // Checked at every wait slice; null: never cancelled. Kept across Open and Close.
    void SetControl(OperationControl* control) { m_control = control; }
    OperationControl* Control() const { return m_control; }

    // Bytes taken from and given to the device since this object was made.
    qint64 BytesReceived() const { return m_bytesIn; }
    qint64 BytesSent() const { return m_bytesOut; }

    // State file of the phone "demo:" starts in-process.
    void SetDemoStateFile(const QString& path) { m_demoStateFile = path; }

    // One read: what is waiting, at most count bytes; 0 when nothing is; -1 when closed.
    int Read(char* buffer, int count);
    // One write; -1 when closed or the device went away.
    int Write(const char* buffer, int count);
    // Writes all bytes; 0 when no byte could be written for timeoutMs (the time-out restarts
    // after every byte taken) or the port is closed. Their printable text is the echo that
    // the next read skips.
    bool WriteAll(const QByteArray& bytes, int timeoutMs);
    // Discards unread input, appends CR and writes the command in Windows-1252. 0 when the
    // port is closed or the command holds a control character.
    bool SendCommand(const QString& command, int timeoutMs);

    // One answer line: the echo and line noise (no letter or digit) are skipped. In prompt
    // mode the send prompt ends the call at once with out ">": "> " after a line end, ">"
    // alone, or "> " right after the echo. 0 on time-out (counted from the last byte
    // received) or link failure; out keeps what was collected. With bounds.maxChars, a line
    // that would take usedChars past it is a link failure (TooLong).
    bool ReadLine(QString& out, int timeoutMs, bool promptMode = false,
                  const ReadBounds& bounds = {});
    // The next line of the answer to the last command, with reply its kind: unsolicited
    // result codes (and the message line after +CMT:/+CDS:) and the echo are skipped and kept
    // for TakeSkipped(). The overall deadline, and bounds.maxChars when given, cover the
    // skipped lines too.
    bool ReadReply(QString& out, AtReply::Reply& reply, int timeoutMs,
                   AtReply::Mode mode = AtReply::Mode::Answer, const ReadBounds& bounds = {});
    // The lines ReadReply skipped since the last call of this.
    QStringList TakeSkipped();
    // A listing up to its final OK, lines separated by the literal "<CR><LF>" (8
    // characters), the echo left out. Shows "reading SMS : n" through ui at each line end,
    // and tells the control's progress ("reading SMS", entries so far of expectedEntries).
    // A final error line ends it at once with 0 and the port open (LastReply() tells which).
    // The silence time-out counts from the last byte received; bounds default to
    // ForListing(-1).
    // Unsolicited lines skipped in it count towards maxChars (here and in ReadUntilOk).
    bool ReadListing(QString& out, int timeoutMs, UserInterface* ui = nullptr,
                     const ReadBounds& bounds = {});
    // Lines up to the final OK, joined without separators, the echo skipped. A final error
    // line (ERROR, +CMS/+CME ERROR) ends it at once with 0; out then ends with that line. The
    // silence time-out counts from the last byte received.
    bool ReadUntilOk(QString& out, int timeoutMs, const ReadBounds& bounds = {});
    // The kind of the line that ended the last ReadLine, ReadReply, ReadListing or
    // ReadUntilOk (Kind::Empty when it ended without a line).
    AtReply::Reply LastReply() const { return m_lastReply; }
    // The last command SendCommand wrote, for recognising its echo.
    QString LastCommand() const { return m_lastCommand; }

    // "BTCn:" -> /dev/rfcomm(n-1), "COMn:" -> /dev/ttyS(n-1); any other name as it is.
    static QString MapHandheldName(const QString& name);
    // The devices a user can pick: the serial ports the system reports, the Bluetooth and
    // infrared ports (/dev/rfcomm*, /dev/ircomm*), and last the registered names ("demo:").
    static QStringList AvailablePorts();
    // 115200 for Bluetooth names ("BT" in the name, /dev/rfcomm*), otherwise 2400.
    static qint32 BaudRateFor(const QString& name);

private:
    enum class Next { Byte, TimedOut, Failed };
    enum class Got { Line, Prompt, TimedOut, Failed };
    // The next received byte, waiting up to the silence deadline; passing the overall one
    // (both clock times) or a cancel ends the link.
    Next NextByte(char& byte, qint64 silenceDeadline, qint64 overallDeadline);
    // The next line with text (the bytes up to a line end, or a final result code followed
    // by quiet), or in prompt mode the prompt; line keeps what came when it ends otherwise.
    // usedChars and maxChars as in ReadBounds; maxChars 0: only the line bound.
    Got NextLine(QString& line, int timeoutMs, bool promptMode, qint64 overallDeadline,
                 qsizetype usedChars, qsizetype maxChars);
    bool ReadLineUntil(QString& out, int timeoutMs, bool promptMode, qint64 overallDeadline,
                       qsizetype usedChars = 0, qsizetype maxChars = 0);
    // True when the line (chars collected) may still grow by one.
    bool Room(qsizetype lineChars, qsizetype totalChars, qsizetype maxChars);
    // True for the echo of the last write while it is awaited.
    bool TakeEcho(QStringView line);
    void Answered(AtReply::Kind kind);
    // An unsolicited line (or the message line after +CMT:), noise or an echo goes to the
    // skipped lines; true when it did.
    bool DropUnsolicited(const QString& line, bool& messageFollows);
    qint64 OverallDeadline(const ReadBounds& bounds, qint64 defaultMs) const;
    void Fail(LinkFailure failure, const QString& why);

    Clock& m_clock;
    std::unique_ptr<PortDevice> m_device;
    QByteArray m_pending; // read from the device, not yet handed out
    int m_pendingPos = 0;
    LinkFailure m_failure = LinkFailure::None;
    QString m_lastError;
    OperationControl* m_control = nullptr;
    QString m_lastCommand;
    QString m_echo; // the printable text of the last write
    bool m_echoPending = false;
    AtReply::Reply m_lastReply;
    QStringList m_skipped;
    QString m_demoStateFile;
    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;
};
