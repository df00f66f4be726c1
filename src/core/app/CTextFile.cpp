// SPDX-License-Identifier: GPL-3.0-or-later
#include "CTextFile.h"

#include "LineReader.h"
#include "TextEncodingDetector.h"
#include "services/AtomicFile.h"
#include "services/SecureFile.h"
#include "services/UserInterface.h"

#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <new>

namespace {
const QString kCannotCreate = QStringLiteral("Could not create the file!");
// Logs, templates and exports stay far below this; a larger file was picked by mistake and
// would only exhaust memory.
constexpr qint64 kMaxTextFileBytes = qint64(1) << 30;

QByteArray StringToUtf16Le(const QString& text, bool withMark) {
    QByteArray bytes((text.size() + (withMark ? 1 : 0)) * 2, Qt::Uninitialized);
    uchar* p = reinterpret_cast<uchar*>(bytes.data());
    if (withMark) {
        *p++ = 0xFF;
        *p++ = 0xFE;
    }
    for (QChar c : text) {
        qToLittleEndian<quint16>(c.unicode(), p);
        p += 2;
    }
    return bytes;
}

// How the file is to be read (see TextEncodingDetector), the file placed after its mark. Bytes
// are read until the encoding is sure: the first chunk for a file with a mark, else all of it.
TextEncodingDetector::Result OpenText(QFile& file, bool unicode) {
    TextEncodingDetector detector(unicode);
    for (;;) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        detector.Feed(chunk);
        if (!detector.NeedsMore())
            break;
    }
    const TextEncodingDetector::Result found = detector.Finish();
    file.seek(found.markBytes);
    return found;
}
} // namespace

void CTextFile::Show(const QString& text) {
    if (m_ui)
        m_ui->MessageBox(text, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
}

bool CTextFile::ReadLines(const QString& path, QStringList& lines, bool unicode) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = file.errorString().left(256);
        return false;
    }
    const QString noMemory = unicode ? QStringLiteral("couldnt allocate memory to open file")
                                     : QStringLiteral("Couldn't Allocate Memory");
    if (file.size() > kMaxTextFileBytes) {
        Show(noMemory);
        m_lastError = noMemory;
        return false;
    }
    const TextEncodingDetector::Result encoding = OpenText(file, unicode);
    if (file.error() != QFileDevice::NoError) {
        m_lastError = file.errorString().left(256);
        return false;
    }
    if (!encoding.text) {
        // Read as 8-bit text it would come back as junk, and the next save would keep it.
        m_lastError = QStringLiteral("%1 holds NUL bytes but is not UTF-16LE text; it was not read")
                          .arg(path);
        Show(m_lastError);
        return false;
    }
    QStringList read;
    LineReader reader(file, encoding.encoding);
    QString line;
    for (;;) {
        LineReader::Status status = LineReader::Status::Error;
        try {
            status = reader.Next(&line);
        } catch (const std::bad_alloc&) {
            Show(noMemory);
            m_lastError = noMemory;
            return false;
        }
        if (status == LineReader::Status::End)
            break;
        if (status == LineReader::Status::Error) {
            m_lastError = file.errorString().left(256);
            return false;
        }
        if (status == LineReader::Status::TooLong) {
            // The file is not a text file this program wrote; its lines stay unread so that
            // nothing is saved over it from a part of it.
            m_lastError = QStringLiteral("%1: line %2 is longer than %3 bytes; the file was not "
                                         "read")
                              .arg(path)
                              .arg(reader.LineNumber())
                              .arg(LineReader::kMaxLineBytes);
            Show(m_lastError);
            return false;
        }
        if (unicode) {
            line = line.trimmed();
            if (line.isEmpty() || line.contains(QLatin1String("to CDialog target")))
                continue;
        } else if (line.isEmpty()) {
            continue;
        }
        read.append(line);
    }
    lines.swap(read);
    return true;
}

// A link that is not ours to follow gets its own message, which names it.
bool CTextFile::RefusedLink(const QString& path) {
    const QString refused = SecureFile::RefusedLink(path);
    if (refused.isEmpty())
        return false;
    m_lastError = refused;
    Show(refused);
    return true;
}

bool CTextFile::Create(const QString& path, const QByteArray& bytes) {
    if (RefusedLink(path))
        return false;
    AtomicFile file(path);
    if (!file.Open()) {
        m_lastError = file.Error().left(256);
        Show(kCannotCreate);
        return false;
    }
    if (!file.Write(bytes) || !file.Commit()) {
        m_lastError = file.Error().left(256);
        Show(QStringLiteral("%1 was not written, it is unchanged: %2").arg(path, file.Reason()));
        return false;
    }
    return true;
}

bool CTextFile::Append(const QString& path, const QByteArray& bytes) {
    if (RefusedLink(path))
        return false;
    QFile file(path);
    const bool setMode = SecureFile::SetsMode(path, SecureFile::Place::Profile);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        m_lastError = file.errorString().left(256);
        Show(kCannotCreate);
        return false;
    }
    if (setMode)
        file.setPermissions(SecureFile::kOwnerOnly);
    if (!file.seek(file.size()))
        Show(QStringLiteral("Error append file while writing to file"));
    const qint64 fits = SecureFile::TakeSpace(bytes.size());
    if (file.write(bytes.constData(), fits) != fits || !file.flush() || fits < bytes.size()) {
        const QString why = fits < bytes.size() && file.error() == QFileDevice::NoError
                                ? QString::fromLocal8Bit(std::strerror(ENOSPC))
                                : file.errorString();
        m_lastError = QStringLiteral("%1: %2").arg(path, why).left(256);
        return false;
    }
    return true;
}

bool CTextFile::WriteText(const QString& path, const QString& text, bool append) {
    const QByteArray bytes = StringToUtf16Le(text, !append);
    return append ? Append(path, bytes) : Create(path, bytes);
}
