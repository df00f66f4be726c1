// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PhoneState.h"

#include "phone/PduHex.h"

#include <QJsonArray>

#include <algorithm>

namespace {

constexpr int kMaxCapacity = 1000;

// Indexes start at 1, and 0 means full. With 1, 2 and 4 used and a capacity of 5 the result is 3.
int FirstGap(int capacity, const QList<int>& used) {
    for (int i = 1; i <= capacity; ++i) {
        if (!used.contains(i))
            return i;
    }
    return 0;
}

// used must be in ascending order, as QMap::keys() gives it, so that the last one is the highest.
// With a usual size of 50, a highest index of 70 makes the capacity 70.
int DefaultCapacity(int usual, const QList<int>& used) {
    return used.isEmpty() ? usual : std::max(usual, used.last());
}

// Reads one optional field; a field of the wrong type is an error, a missing one keeps
// the default.
class FieldReader {
public:
    // where is put directly before the key, so it brings its own dot: "memories.ME." and
    // "capacity" give "memories.ME.capacity must be 1..1000". The error string belongs to the
    // caller and must outlive the reader.
    FieldReader(const QJsonObject& obj, QString where, QString* error)
        : m_obj(obj), m_where(std::move(where)), m_error(error) {}

    bool Text(const char* key, QString* out) {
        const QJsonValue v = m_obj.value(QLatin1String(key));
        // Only a missing key is undefined; a JSON null counts as a wrong type and fails.
        if (v.isUndefined())
            return true;
        if (!v.isString())
            return Fail(key, QStringLiteral("must be a string"));
        *out = v.toString();
        return true;
    }
    bool Int(const char* key, int* out, int lo, int hi, bool required = false) {
        const QJsonValue v = m_obj.value(QLatin1String(key));
        if (v.isUndefined())
            return required ? Fail(key, QStringLiteral("is missing")) : true;
        // toInt() gives 0 for a number that is not whole or does not fit an int, so 2.5 is
        // compared with 0 and refused, while 3.0 passes.
        if (!v.isDouble() || v.toDouble() != double(v.toInt()))
            return Fail(key, QStringLiteral("must be a whole number"));
        if (v.toInt() < lo || v.toInt() > hi)
            return Fail(key, QStringLiteral("must be %1..%2").arg(lo).arg(hi));
        *out = v.toInt();
        return true;
    }
    bool Array(const char* key, QJsonArray* out) {
        const QJsonValue v = m_obj.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isArray())
            return Fail(key, QStringLiteral("must be an array"));
        *out = v.toArray();
        return true;
    }
    bool Fail(const char* key, const QString& why) {
        *m_error = QStringLiteral("%1%2 %3").arg(m_where, QLatin1String(key), why);
        return false;
    }

private:
    QJsonObject m_obj;
    QString m_where;
    QString* m_error;
};

// capacity bounds the index, so the caller must have settled it first. A message without an index
// is refused; one without a status keeps the default.
bool ReadMessage(const QJsonValue& value, const QString& where, int capacity, StoredMessage* out,
                 QString* error) {
    if (!value.isObject()) {
        *error = where + QStringLiteral(" must be an object");
        return false;
    }
    const QJsonObject obj = value.toObject();
    FieldReader r(obj, where + QLatin1Char('.'), error);
    QString pdu;
    if (!r.Int("index", &out->index, 1, capacity, true) || !r.Int("status", &out->status, 0, 3) ||
        !r.Text("pdu", &pdu))
        return false;
    // Stored in upper case whatever the file uses. A negative length below marks a bad PDU, and
    // its reason is reported under the field's path.
    out->pdu = pdu.toLatin1().toUpper();
    QString why;
    if (PduHex::TpduLength(out->pdu, &why) < 0)
        return r.Fail("pdu", why);
    return true;
}

bool ReadMemory(const QJsonValue& value, const QString& where, MessageMemory* out, QString* error) {
    if (!value.isObject()) {
        *error = where + QStringLiteral(" must be an object");
        return false;
    }
    FieldReader r(value.toObject(), where + QLatin1Char('.'), error);
    QJsonArray list;
    const bool sized = value.toObject().contains(QLatin1String("capacity"));
    // Without a capacity in the file the widest range applies while the messages are read, and the
    // real size is worked out from them at the end. With one, Int() replaces the 0 or fails.
    out->capacity = sized ? 0 : kMaxCapacity;
    if (!r.Int("capacity", &out->capacity, 1, kMaxCapacity) || !r.Array("messages", &list))
        return false;
    for (int i = 0; i < list.size(); ++i) {
        StoredMessage m;
        const QString at = QStringLiteral("%1.messages[%2]").arg(where).arg(i);
        if (!ReadMessage(list.at(i), at, out->capacity, &m, error))
            return false;
        // insert() would replace the earlier message without a word, so a repeated index is an
        // error.
        if (out->messages.contains(m.index)) {
            *error = at + QStringLiteral(".index %1 is used twice").arg(m.index);
            return false;
        }
        out->messages.insert(m.index, m);
    }
    if (!sized)
        out->capacity = DefaultCapacity(50, out->messages.keys());
    return true;
}

// Checks the entry against the limits already in book, so those must be read before any entry.
bool ReadEntry(const QJsonValue& value, const QString& where, const Phonebook& book,
               PhonebookEntry* out, QString* error) {
    if (!value.isObject()) {
        *error = where + QStringLiteral(" must be an object");
        return false;
    }
    FieldReader r(value.toObject(), where + QLatin1Char('.'), error);
    if (!r.Int("index", &out->index, 1, book.capacity, true) || !r.Text("number", &out->number) ||
        !r.Int("type", &out->type, 128, 255) || !r.Text("text", &out->text))
        return false;
    // size() counts UTF-16 units, and a value of exactly the limit passes.
    if (out->number.size() > book.numberLength)
        return r.Fail("number", QStringLiteral("is longer than numberLength"));
    if (out->text.size() > book.textLength)
        return r.Fail("text", QStringLiteral("is longer than textLength"));
    return true;
}

bool ReadPhonebook(const QJsonValue& value, const QString& where, Phonebook* out, QString* error) {
    if (!value.isObject()) {
        *error = where + QStringLiteral(" must be an object");
        return false;
    }
    FieldReader r(value.toObject(), where + QLatin1Char('.'), error);
    QJsonArray list;
    const bool sized = value.toObject().contains(QLatin1String("capacity"));
    out->capacity = sized ? 0 : kMaxCapacity;
    // The chain runs from left to right, so all limits are in place before the first entry is
    // checked. Lengths the file leaves out keep the values a new Phonebook has.
    if (!r.Int("capacity", &out->capacity, 1, kMaxCapacity) ||
        !r.Int("numberLength", &out->numberLength, 1, 80) ||
        !r.Int("textLength", &out->textLength, 1, 80) || !r.Array("entries", &list))
        return false;
    for (int i = 0; i < list.size(); ++i) {
        PhonebookEntry e;
        const QString at = QStringLiteral("%1.entries[%2]").arg(where).arg(i);
        if (!ReadEntry(list.at(i), at, *out, &e, error))
            return false;
        if (out->entries.contains(e.index)) {
            *error = at + QStringLiteral(".index %1 is used twice").arg(e.index);
            return false;
        }
        out->entries.insert(e.index, e);
    }
    if (!sized)
        out->capacity = DefaultCapacity(100, out->entries.keys());
    return true;
}

// Shared by memories and phone books, with read filling one item. A missing key leaves the
// defaults in out, but a key that is present replaces them all, so an empty object means no items.
template <typename T, typename ReadFn>
bool ReadNamedObjects(const QJsonObject& root, const char* key, QMap<QString, T>* out, ReadFn read,
                      QString* error) {
    const QJsonValue v = root.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    if (!v.isObject()) {
        *error = QStringLiteral("%1 must be an object").arg(QLatin1String(key));
        return false;
    }
    out->clear();
    const QJsonObject obj = v.toObject();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        T item;
        const QString where = QStringLiteral("%1.%2").arg(QLatin1String(key), it.key());
        if (!read(it.value(), where, &item, error))
            return false;
        // Names are stored in upper case, so "me" in the file becomes ME, while error paths keep
        // the spelling of the file.
        out->insert(it.key().toUpper(), item);
    }
    return true;
}

bool ReadSent(const QJsonArray& list, QVector<SentMessage>* out, QString* error) {
    for (int i = 0; i < list.size(); ++i) {
        const QString where = QStringLiteral("sent[%1]").arg(i);
        if (!list.at(i).isObject()) {
            *error = where + QStringLiteral(" must be an object");
            return false;
        }
        FieldReader r(list.at(i).toObject(), where + QLatin1Char('.'), error);
        SentMessage s;
        QString pdu;
        // The range matches the wrap in NextReference(). The PDU is taken as it stands, neither
        // checked nor upper-cased as in ReadMessage.
        if (!r.Int("reference", &s.reference, 0, 255) || !r.Text("pdu", &pdu))
            return false;
        s.pdu = pdu.toLatin1();
        out->append(s);
    }
    return true;
}

} // namespace

int MessageMemory::FirstFreeIndex() const {
    return FirstGap(capacity, messages.keys());
}

int Phonebook::FirstFreeIndex() const {
    return FirstGap(capacity, entries.keys());
}

PhoneState PhoneState::Empty() {
    PhoneState s;
    s.memories.insert(QStringLiteral("ME"), MessageMemory{50, {}});
    s.memories.insert(QStringLiteral("SM"), MessageMemory{20, {}});
    s.phonebooks.insert(QStringLiteral("ME"), Phonebook{100, 40, 18, {}});
    s.phonebooks.insert(QStringLiteral("SM"), Phonebook{50, 20, 14, {}});
    return s;
}

bool PhoneState::FromJson(const QJsonObject& json, PhoneState* out, QString* error) {
    PhoneState s = Empty();
    FieldReader r(json, QString(), error);
    QJsonArray sent, calls;
    bool typeGiven = json.contains(QLatin1String("smscType"));
    if (!r.Text("manufacturer", &s.manufacturer) || !r.Text("model", &s.model) ||
        !r.Text("revision", &s.revision) || !r.Text("imei", &s.imei) || !r.Text("imsi", &s.imsi) ||
        !r.Text("iccid", &s.iccid) || !r.Text("operatorName", &s.operatorName) ||
        !r.Text("operatorShortName", &s.operatorShortName) ||
        !r.Text("operatorCode", &s.operatorCode) || !r.Text("ownNumber", &s.ownNumber) ||
        !r.Text("smsc", &s.smsc) || !r.Int("smscType", &s.smscType, 128, 255) ||
        !r.Array("sent", &sent) || !r.Array("calls", &calls))
        return false;
    if (!typeGiven)
        s.smscType = s.smsc.startsWith(QLatin1Char('+')) ? 145 : 129;
    if (!ReadNamedObjects(json, "memories", &s.memories, ReadMemory, error) ||
        !ReadNamedObjects(json, "phonebooks", &s.phonebooks, ReadPhonebook, error) ||
        !ReadSent(sent, &s.sent, error))
        return false;
    for (int i = 0; i < calls.size(); ++i) {
        if (!calls.at(i).isString()) {
            *error = QStringLiteral("calls[%1] must be a string").arg(i);
            return false;
        }
        s.calls.append(calls.at(i).toString());
    }
    *out = s;
    return true;
}

QJsonObject PhoneState::ToJson() const {
    QJsonObject mems;
    for (auto it = memories.begin(); it != memories.end(); ++it) {
        QJsonArray list;
        for (const StoredMessage& m : it->messages) {
            list.append(QJsonObject{
                {"index", m.index}, {"status", m.status}, {"pdu", QString::fromLatin1(m.pdu)}});
        }
        mems.insert(it.key(), QJsonObject{{"capacity", it->capacity}, {"messages", list}});
    }
    QJsonObject books;
    QMap<QString, Phonebook> allBooks = hiddenPhonebooks;
    for (auto it = phonebooks.begin(); it != phonebooks.end(); ++it)
        allBooks.insert(it.key(), it.value());
    for (auto it = allBooks.begin(); it != allBooks.end(); ++it) {
        QJsonArray list;
        for (const PhonebookEntry& e : it->entries) {
            list.append(QJsonObject{
                {"index", e.index}, {"number", e.number}, {"type", e.type}, {"text", e.text}});
        }
        books.insert(it.key(), QJsonObject{{"capacity", it->capacity},
                                           {"numberLength", it->numberLength},
                                           {"textLength", it->textLength},
                                           {"entries", list}});
    }
    QJsonArray sentList;
    for (const SentMessage& s : sent)
        sentList.append(
            QJsonObject{{"reference", s.reference}, {"pdu", QString::fromLatin1(s.pdu)}});
    return QJsonObject{{"manufacturer", manufacturer},
                       {"model", model},
                       {"revision", revision},
                       {"imei", imei},
                       {"imsi", imsi},
                       {"iccid", iccid},
                       {"operatorName", operatorName},
                       {"operatorShortName", operatorShortName},
                       {"operatorCode", operatorCode},
                       {"ownNumber", ownNumber},
                       {"smsc", smsc},
                       {"smscType", smscType},
                       {"memories", mems},
                       {"phonebooks", books},
                       {"sent", sentList},
                       {"calls", QJsonArray::fromStringList(calls)}};
}

int PhoneState::NextReference() const {
    if (nextReference >= 0)
        return nextReference;
    return sent.isEmpty() ? 1 : (sent.last().reference + 1) % 256;
}
