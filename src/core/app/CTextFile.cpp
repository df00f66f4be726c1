#include "CTextFile.h"

#include "Cp1252.h"
#include "StringHelpers.h"
#include "services/UserInterface.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <new>

namespace {
const QString kCannotCreate = QStringLiteral("Could not create the file!");
// Logs, templates and exports stay far below this; a larger file was picked by mistake and
// would only exhaust memory.
constexpr qint64 kMaxTextFileBytes = qint64(1) << 30;

QString Utf16LeToString(const QByteArray& bytes) {
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    QChar* out = text.data();
    for (qsizetype i = 0; i < units; ++i)
        out[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
    return text;
}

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

// Both readings drop the first character: it is the mark in the files this program writes.
QStringList RawLines(QString text) {
    text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return SplitString(text, QLatin1Char('\n'));
}
} // namespace

void CTextFile::Show(const QString& text) {
    if (m_ui)
        m_ui->MessageBox(text, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
}

bool CTextFile::ReadAll(const QString& path, QByteArray& bytes, const QString& noMemoryText) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = file.errorString().left(256);
        return false;
    }
    bool noMemory = file.size() > kMaxTextFileBytes;
    if (!noMemory) {
        try {
            bytes = file.readAll();
        } catch (const std::bad_alloc&) {
            noMemory = true;
        }
    }
    if (noMemory) {
        Show(noMemoryText);
        m_lastError = noMemoryText;
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        m_lastError = file.errorString().left(256);
        return false;
    }
    return true;
}

bool CTextFile::ReadLines(const QString& path, QStringList& lines, bool unicode) {
    QByteArray bytes;
    if (unicode) {
        if (!ReadAll(path, bytes, QStringLiteral("couldnt allocate memory to open file")))
            return false;
        lines.clear();
        for (const QString& piece : RawLines(Utf16LeToString(bytes))) {
            const QString line = piece.trimmed();
            if (!line.isEmpty() && !line.contains(QLatin1String("to CDialog target")))
                lines.append(line);
        }
        return true;
    }
    if (!ReadAll(path, bytes, QStringLiteral("Couldn't Allocate Memory")))
        return false;
    lines.clear();
    for (const QString& piece : RawLines(Cp1252::ToUnicode(bytes))) {
        if (!piece.isEmpty())
            lines.append(piece);
    }
    return true;
}

bool CTextFile::Create(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // A file in a folder we may not create files in is still written, in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = file.errorString().left(256);
        Show(kCannotCreate);
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        m_lastError = file.errorString().left(256);
        file.cancelWriting();
        return false;
    }
    return true;
}

bool CTextFile::Append(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        m_lastError = file.errorString().left(256);
        Show(kCannotCreate);
        return false;
    }
    if (!file.seek(file.size()))
        Show(QStringLiteral("Error append file while writing to file"));
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        m_lastError = file.errorString().left(256);
        return false;
    }
    return true;
}

bool CTextFile::WriteText(const QString& path, const QString& text, bool append) {
    const QByteArray bytes = StringToUtf16Le(text, !append);
    return append ? Append(path, bytes) : Create(path, bytes);
}
