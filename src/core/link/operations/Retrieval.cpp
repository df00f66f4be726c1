// The "Receive" operation of CSMSConnection: list both storages, decode, join, store, and
// only then delete from the phone.
#include "app/CMarvosa_smsDoc.h"
#include "link/at/AtArgument.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "link/at/ListingParser.h"
#include "pdu/CSMSDecoder.h"
#include "services/Clock.h"
#include "services/UserInterface.h"
#include "settings/CSetting.h"

namespace {

const QString kStorageME = QStringLiteral("AT+CPMS=\"ME\"");
const QString kStorageSM = QStringLiteral("AT+CPMS=\"SM\"");
const QString kListAll = QStringLiteral("AT+CMGL=4");
constexpr int kListingMs = 5000;

void Call(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

} // namespace

bool CSMSConnection::ReadStorage(CIrdaPort& port, const QString& storageCommand,
                                 const QString& listingCommand) {
    if (!port.IsOpen()) {
        return false;
    }
    WriteLog(storageCommand, true);
    port.SendCommand(storageCommand, m_nTimeout);
    ReadAnswerLine(port, m_nTimeout);
    if (ReportIfLost(port)) {
        return false;
    }
    if (m_strResponse.contains(QLatin1String("ERROR"))) {
        WriteLog(QStringLiteral("Phone doesnt support ") + storageCommand, true);
        return true;
    }
    const QString info = m_strResponse;
    ReadAnswerLine(port, m_nTimeout);
    if (ReportIfLost(port)) {
        return false;
    }
    if (!m_strResponse.contains(QLatin1String("OK"))) {
        Fail(QStringLiteral("%1,respon:%2")
                 .arg(QStringLiteral("Error while reading from mobilephone Message Store"),
                      m_strResponse));
        WriteLog(m_strResponse, true);
        return false;
    }
    WriteLog(QStringLiteral("SMS PDU :") + info, true);
    const QString count = ListingParser::StorageCount(info);
    WriteLog(QStringLiteral("SMS count=") + count, true);
    if (count == QLatin1String("0")) {
        return true;
    }

    WriteLog(listingCommand, true);
    port.SendCommand(listingCommand, m_nTimeout);
    port.ReadListing(m_strResponse, kListingMs, &m_ui);
    WriteLog(m_strResponse, true);
    if (ReportIfLost(port)) {
        return false;
    }

    const CSMSDecoder decoder(m_lookup, m_clock.Now());
    const QVector<ListingParser::Entry> entries = ListingParser::ParseListing(m_strResponse);
    for (int e = 0; e < entries.size(); ++e) {
        const ListingParser::Entry& entry = entries.at(e);
        WriteLog(QStringLiteral("PDU.%1:%2").arg(e + 1).arg(entry.pdu), true);
        ReadEntry read;
        read.storage = storageCommand;
        if (!AtArgument::Index(entry.index, read.index)) {
            WriteLog(QStringLiteral("PDU.%1 has no usable index, it stays on the phone").arg(e + 1),
                     true);
            read.index.clear();
        }
        const DecodeResult result = decoder.DecodePdu(entry.pdu, read.record);
        read.decoded = result.ok;
        if (!result.ok) {
            WriteLog(QStringLiteral("PDU.%1 could not be decoded (%2), it stays on the phone")
                         .arg(e + 1)
                         .arg(result.error),
                     true);
        }
        m_arrRead.append(read);
        m_ui.SetStatus(
            QStringLiteral("%1 %2").arg(QStringLiteral("processing SMS : "), entry.index));
    }
    return true;
}

void CSMSConnection::DeleteRetrieved(CIrdaPort& port) {
    for (const QString& storage : {kStorageME, kStorageSM}) {
        QStringList indexes;
        for (const ReadEntry& read : m_arrRead) {
            if (read.storage == storage && read.decoded && !read.index.isEmpty()) {
                indexes.append(read.index);
            }
        }
        if (indexes.isEmpty() || !port.IsOpen()) {
            continue;
        }
        // The SIM was selected last; AT+CMGD works on the storage selected now.
        WriteLog(storage, true);
        if (!Exchange(port, storage, nullptr, true)) {
            return;
        }
        for (int k = 0; k < indexes.size(); ++k) {
            m_ui.SetStatus(QStringLiteral("%1%2").arg(QStringLiteral("deleting SMS :")).arg(k + 1));
            DeleteMessage(port, indexes.at(k));
            if (ReportIfLost(port)) {
                return;
            }
        }
    }
}

bool CSMSConnection::ConnectAndList(CIrdaPort& port) {
    if (!OpenLink(port)) {
        return false;
    }
    m_ui.SetStatus(QStringLiteral("checking connection"));
    WriteLog(QStringLiteral("Send AT Command"), true);
    if (!Exchange(port, QStringLiteral("AT"), nullptr, true)) {
        return false;
    }
    m_ui.SetStatus(QStringLiteral("checking mobilephone type"));
    QString manufacturer;
    QString model;
    if (!DetectModel(port, manufacturer, model)) {
        return false;
    }
    m_ui.SetStatus(QStringLiteral("setting SMS mode"));
    m_arrRead.clear();
    SetMessageFormat(port, true);
    if (!port.IsOpen()) {
        // The exchange failed and said so; the storages cannot be read now.
        return false;
    }
    m_ui.SetStatus(QStringLiteral("setting SMS storage mode"));
    // The phone memory always before the SIM.
    return ReadStorage(port, kStorageME, kListAll) && ReadStorage(port, kStorageSM, kListAll);
}

int CSMSConnection::StoreNew(CMarvosa_smsDoc& store, int& unreadable) {
    QVector<CSMS> decoded;
    unreadable = 0;
    for (const ReadEntry& read : m_arrRead) {
        if (read.decoded) {
            decoded.append(read.record);
        } else {
            ++unreadable;
        }
    }
    ListingParser::SortForJoin(decoded);
    m_arrMerged = ListingParser::JoinLinkedParts(decoded);
    int added = 0;
    for (const CSMS& r : m_arrMerged) {
        if (!store.IsAlreadyStored(r)) {
            store.AddRecord(r);
            ++added;
        }
    }
    return added;
}

bool CSMSConnection::ReadMessages(CMarvosa_smsDoc& store, int* newCount) {
    m_ui.SetStatus(QStringLiteral("receiving SMS from mobilephone"));
    Call(m_notices.playRecSound);
    WriteLog(QStringLiteral("Open connection=") + DeviceName(), false);

    CIrdaPort port(m_clock);
    // Keeps the byte counts of this retrieval on every way out.
    struct Counts {
        CIrdaPort& port;
        qint64& in;
        qint64& out;
        ~Counts() {
            in = port.BytesReceived();
            out = port.BytesSent();
        }
    } counts{port, m_bytesIn, m_bytesOut};
    if (!ConnectAndList(port)) {
        port.Close();
        return false;
    }

    int unreadable = 0;
    const int added = StoreNew(store, unreadable);
    if (newCount) {
        *newCount = added;
    }
    const bool deleting = CSetting(m_paths).GetIsHapus() != 0;
    // Nothing leaves the phone before it is safe in the store file.
    if ((added > 0 || deleting) && !store.SaveStore()) {
        WriteLog(QStringLiteral("The store could not be saved; nothing was deleted"), true);
        port.Close();
        return false;
    }
    if (deleting) {
        DeleteRetrieved(port);
    }

    QString status = QStringLiteral("there's ## new SMS");
    status.replace(QLatin1String("##"), QString::number(added));
    if (unreadable > 0) {
        status += QStringLiteral(", %1 unreadable SMS left on the phone").arg(unreadable);
    }
    m_ui.SetStatus(status);
    port.Close();

    if (added > 0) {
        if (CSetting(m_paths).GetIsLedOnNewSms() != 0) {
            Call(m_notices.ledBlink);
        }
        Call(m_notices.playNewMsgSound);
        m_ui.RefreshFolder();
    }
    WriteLog(QStringLiteral("Read SMS successfull"), true);
    return true;
}
