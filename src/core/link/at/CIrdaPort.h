#pragma once

#include "link/devices/PortDevice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class Clock;
class UserInterface;

// The one port class for every link kind. Opens a device by name, writes commands, and reads
// answers with line recognition and time-outs measured by the clock. Waits block on the
// device; nothing polls in a loop.
//
// A device that goes away (read error, hang-up) closes the port at once and sets Lost(), so
// every wait after it ends immediately.
class CIrdaPort {
public:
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
    // The device went away while in use; cleared by the next Open.
    bool Lost() const { return m_lost; }
    // Why the last Open failed or the device was lost.
    QString LastError() const { return m_lastError; }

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
    // after every byte taken) or the port is closed.
    bool WriteAll(const QByteArray& bytes, int timeoutMs);
    // Discards unread input, appends CR and writes the command in Windows-1252. 0 when the
    // port is closed or the command holds a control character.
    bool SendCommand(const QString& command, int timeoutMs);

    // One answer line: the echo and anything before the first CR LF are skipped. In prompt
    // mode a line that is exactly ">" ends the call at once. 0 on time-out (counted from the
    // last byte received); out keeps what was collected.
    bool ReadLine(QString& out, int timeoutMs, bool promptMode = false);
    // A listing up to a line ending in "OK", lines separated by the literal "<CR><LF>"
    // (8 characters), the echo included. Shows "reading SMS : n" through ui at each line end.
    // A final error line ends it at once with 0.
    bool ReadListing(QString& out, int timeoutMs, UserInterface* ui = nullptr);
    // Lines up to one ending in "OK", joined without separators, lines before the first
    // CR LF skipped. A final error line (ERROR, +CMS/+CME ERROR) ends it at once with 0; out
    // then ends with that line.
    bool ReadUntilOk(QString& out, int timeoutMs);

    // "BTCn:" -> /dev/rfcomm(n-1), "COMn:" -> /dev/ttyS(n-1); any other name as it is.
    static QString MapHandheldName(const QString& name);
    // The devices a user can pick: the serial ports the system reports, the Bluetooth and
    // infrared ports (/dev/rfcomm*, /dev/ircomm*), and "demo:" last.
    static QStringList AvailablePorts();
    // 115200 for Bluetooth names ("BT" in the name, /dev/rfcomm*), otherwise 2400.
    static qint32 BaudRateFor(const QString& name);

private:
    enum class Next { Byte, TimedOut, Gone };
    // The next received byte, waiting up to the deadline (a clock time).
    Next NextByte(char& byte, qint64 deadline);
    void MarkLost(const QString& why);

    Clock& m_clock;
    std::unique_ptr<PortDevice> m_device;
    QByteArray m_pending; // read from the device, not yet handed out
    int m_pendingPos = 0;
    bool m_lost = false;
    QString m_lastError;
    QString m_demoStateFile;
    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;
};
