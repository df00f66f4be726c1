#include "ArchiveReader.h"

#include <QtEndian>

bool ArchiveReader::Need(qint64 n, const char* what) {
    if (!Ok())
        return false;
    if (n < 0 || n > Remaining()) {
        Fail(QStringLiteral("the file ends early: the %1 at byte %2 needs %3 bytes, %4 are left")
                 .arg(QLatin1String(what))
                 .arg(m_pos)
                 .arg(n)
                 .arg(Remaining()));
        return false;
    }
    return true;
}

const uchar* ArchiveReader::Take(qint64 n, const char* what) {
    if (!Need(n, what))
        return nullptr;
    const uchar* p = m_data + m_pos;
    m_pos += n;
    return p;
}

bool ArchiveReader::U8(quint8& v, const char* what) {
    const uchar* p = Take(1, what);
    if (p)
        v = *p;
    return p != nullptr;
}

bool ArchiveReader::U16(quint16& v, const char* what) {
    const uchar* p = Take(2, what);
    if (p)
        v = qFromLittleEndian<quint16>(p);
    return p != nullptr;
}

bool ArchiveReader::U32(quint32& v, const char* what) {
    const uchar* p = Take(4, what);
    if (p)
        v = qFromLittleEndian<quint32>(p);
    return p != nullptr;
}

bool ArchiveReader::I32(qint32& v, const char* what) {
    const uchar* p = Take(4, what);
    if (p)
        v = qFromLittleEndian<qint32>(p);
    return p != nullptr;
}
