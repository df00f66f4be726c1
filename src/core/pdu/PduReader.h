// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Reads the octets of one PDU front to back. Every read names its field; the first read past
// the end records an error naming that field and makes every later read fail too.
class PduReader {
public:
    PduReader(const quint8* data, int size) : m_data(data), m_size(size) {}

    bool Need(int count, const char* field) {
        if (!Failed() && count >= 0 && count <= m_size - m_pos)
            return true;
        RanOut(count, field);
        return false;
    }
    bool Byte(quint8& out, const char* field) {
        if (!Need(1, field))
            return false;
        out = m_data[m_pos++];
        return true;
    }
    // Points at count octets and moves past them.
    bool Take(int count, const quint8*& out, const char* field) {
        if (!Need(count, field))
            return false;
        out = m_data + m_pos;
        m_pos += count;
        return true;
    }
    // The rest of the PDU.
    const quint8* Here() const { return m_data + m_pos; }
    int Remaining() const { return m_size - m_pos; }
    int Position() const { return m_pos; }

    bool Failed() const { return !m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    // Records an error found by the caller (a value out of range); the first error stays.
    void Fail(const QString& error);

private:
    void RanOut(int count, const char* field);

    const quint8* m_data;
    int m_size;
    int m_pos = 0;
    QString m_error;
};
