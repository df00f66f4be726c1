#pragma once

#include <QByteArray>
#include <QVector>

// Lines the phone puts in front of an answer, as a handset does with RING or +CMTI, and
// line noise.
class UnsolicitedFault {
public:
    // A framed line (CR LF around it) before the answer to command line number `at`
    // (counting from 1), or before every `every`-th answer when `every` > 0.
    void AddLine(int at, int every, const QByteArray& line) {
        m_items.append({at, every, "\r\n" + line + "\r\n"});
    }
    // Unframed noise bytes before the answer to command line number `at`.
    void AddNoise(int at, const QByteArray& bytes) { m_items.append({at, 0, bytes}); }

    QByteArray Before(int commandLine) const {
        QByteArray out;
        for (const Item& it : m_items) {
            const bool due = it.every > 0 ? commandLine % it.every == 0 : commandLine == it.at;
            if (due)
                out += it.bytes;
        }
        return out;
    }
    bool Empty() const { return m_items.isEmpty(); }

private:
    struct Item {
        int at;
        int every;
        QByteArray bytes;
    };
    QVector<Item> m_items;
};
