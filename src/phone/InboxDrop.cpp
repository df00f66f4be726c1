// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/InboxDrop.h"

#include "phone/PduBuilder.h"
#include "phone/PduHex.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int kScanMs = 200;
// A file of exactly this size is still read; a larger one is turned away before its content is
// loaded.
constexpr qint64 kMaxFileBytes = 64 * 1024;

QString Where(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

} // namespace

InboxDrop::InboxDrop(QString folder, DeliverFn deliver, LogFn log)
    : m_folder(std::move(folder)), m_deliver(std::move(deliver)), m_log(std::move(log)) {
    m_timer.setInterval(kScanMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Scan(); });
}

bool InboxDrop::Start(QString* error) {
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("--inbox-drop: cannot make the folder %1").arg(m_folder);
        return false;
    }
    // Started only once the folder exists; the first look comes one interval later.
    m_timer.start();
    return true;
}

void InboxDrop::Scan() {
    const QStringList names = QDir(m_folder).entryList(
        {QStringLiteral("*.pdu"), QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        Take(name);
    // Take only queues, and delivery runs on every tick even when no file is new, so that messages
    // held back by the spacing still go out.
    DeliverDue();
}

void InboxDrop::DeliverDue() {
    while (!m_pending.isEmpty()) {
        // With a spacing of 1000 ms and two queued messages, the first goes at once because the
        // clock is not yet valid, and the second at the first tick after a full second. With
        // spacing 0 the loop empties the queue in one go.
        if (m_spacingMs > 0 && m_sinceLast.isValid() && m_sinceLast.elapsed() < m_spacingMs)
            return;
        // The message leaves the queue before it is offered, so a refused one is not tried again,
        // and it uses up its time slot all the same.
        const Pending next = m_pending.takeFirst();
        m_sinceLast.start();
        QString why;
        if (!m_deliver(next.pdu, &why))
            m_log(QStringLiteral("a message of %1 is refused: %2").arg(next.file, why));
    }
}

void InboxDrop::Take(const QString& name) {
    const QString path = Where(m_folder, name);
    QFile file(path);
    QByteArrayList pdus;
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else if (file.size() > kMaxFileBytes) {
        error = QStringLiteral("it is over %1 bytes").arg(kMaxFileBytes);
    } else if (name.endsWith(QLatin1String(".pdu"))) {
        // The return value can be ignored: each false return also sets the error, which is what
        // decides below.
        ReadPduFile(file.readAll(), &pdus, &error);
    } else {
        QByteArray pdu;
        if (ReadTextFile(file.readAll(), QDateTime::currentDateTime(), m_smsc, &pdu, &error))
            pdus.append(pdu);
    }
    file.close();
    if (!error.isEmpty()) {
        m_log(QStringLiteral("%1 is not a message: %2").arg(path, error));
        // QFile::rename does not overwrite, so an older .bad file of the same name has to go
        // first.
        QFile::remove(path + QStringLiteral(".bad"));
        if (!QFile::rename(path, path + QStringLiteral(".bad")))
            QFile::remove(path); // never read it again
        return;
    }
    // From here on the messages exist only in m_pending. The file must go now, or the next scan
    // would queue it again.
    QFile::remove(path);
    for (const QByteArray& pdu : pdus)
        m_pending.append({name, pdu});
}

bool InboxDrop::ReadPduFile(const QByteArray& content, QByteArrayList* pdus, QString* error) {
    const QByteArrayList lines = content.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QString why;
        if (PduHex::TpduLength(line, &why) < 0) {
            *error = QStringLiteral("line %1 %2").arg(i + 1).arg(why);
            return false;
        }
        pdus->append(line.toUpper());
    }
    if (pdus->isEmpty()) {
        *error = QStringLiteral("it holds no PDU");
        return false;
    }
    return true;
}

bool InboxDrop::ReadTextFile(const QByteArray& raw, const QDateTime& now, const QString& smsc,
                             QByteArray* pdu, QString* error) {
    QByteArray content = raw;
    // Must come before the search for the blank line, because "\r\n\r\n" does not contain "\n\n".
    content.replace("\r\n", "\n");
    // The first blank line ends the header; later ones belong to the text.
    const int blank = content.indexOf("\n\n");
    if (blank < 0) {
        *error = QStringLiteral("it has no blank line after its header");
        return false;
    }
    PduBuilder::Deliver d;
    for (const QByteArray& line : content.left(blank).split('\n')) {
        const int colon = line.indexOf(':');
        // The name matches in any letter case, and the last From: line wins.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "from")
            d.sender = QString::fromUtf8(line.mid(colon + 1).trimmed());
    }
    if (d.sender.isEmpty()) {
        *error = QStringLiteral("its header has no From: line");
        return false;
    }
    d.smsc = smsc;
    d.text = QString::fromUtf8(content.mid(blank + 2));
    // Drops one line end only: "hi\n\n" keeps its first newline.
    if (d.text.endsWith(QLatin1Char('\n')))
        d.text.chop(1);
    QByteArray septets;
    // Only the outcome matters here: a text that cannot be turned into septets is sent as UCS2.
    // The septets themselves are not used.
    d.coding = PduBuilder::ToSeptets(d.text, &septets) ? PduBuilder::Coding::Gsm7
                                                       : PduBuilder::Coding::Ucs2;
    d.timestamp.date = now.date();
    // Built from its parts to drop the milliseconds.
    d.timestamp.time = QTime(now.time().hour(), now.time().minute(), now.time().second());
    // The zone counts quarter hours: UTC+7 is 25200 s, giving 28, and UTC-3:30 gives -14.
    d.timestamp.zoneQuarters = now.offsetFromUtc() / (15 * 60);
    *pdu = PduBuilder::BuildDeliver(d);
    if (pdu->isEmpty()) {
        *error =
            QStringLiteral("its text does not fit one message (drop its parts as a .pdu file)");
        return false;
    }
    return true;
}
