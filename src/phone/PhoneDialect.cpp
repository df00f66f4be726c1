// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PhoneDialect.h"

#include <QRegularExpression>

namespace {

constexpr int kMaxCapacity = 1000;
constexpr int kMaxPadding = 176; // the size of a SIM's message record

bool TakesValue(const QString& opt) {
    return opt == QLatin1String("--cpms-min") || opt == QLatin1String("--prompt-style") ||
           opt == QLatin1String("--phonebooks") || opt == QLatin1String("--phonebook-capacity") ||
           opt == QLatin1String("--pdu-padding");
}

// Each switch of the dialect that takes no value.
bool* Flag(const QString& opt, PhoneDialect* d) {
    if (opt == QLatin1String("--empty-cms321"))
        return &d->emptyListingError;
    if (opt == QLatin1String("--echo-off"))
        return &d->echoOff;
    if (opt == QLatin1String("--cmgf-refused-once"))
        return &d->pduModeRefusedOnce;
    if (opt == QLatin1String("--cmgf-forgotten"))
        return &d->pduModeForgotten;
    return nullptr;
}

// Both limits are inclusive. The number lands in *out even when it is out of range, so the target
// is only meaningful after true.
bool ToCount(const QString& text, int min, int max, int* out) {
    bool ok = false;
    *out = text.toInt(&ok);
    return ok && *out >= min && *out <= max;
}

bool ReadBooks(const QString& value, QStringList* out) {
    static const QRegularExpression name(QStringLiteral("^[A-Z][A-Z0-9]$"));
    out->clear();
    for (const QString& part : value.split(QLatin1Char(','))) {
        // Trimming and upper-casing come before the checks, so "fd, sm" gives FD and SM while
        // "SM,sm" is refused as a duplicate. An empty value splits into one empty part, which the
        // pattern rejects.
        const QString book = part.trimmed().toUpper();
        if (!name.match(book).hasMatch() || out->contains(book))
            return false;
        out->append(book);
    }
    return !out->isEmpty();
}

bool ApplyValue(const QString& opt, const QString& value, PhoneDialect* d) {
    if (opt == QLatin1String("--cpms-min"))
        return ToCount(value, 1, 3, &d->cpmsMin);
    if (opt == QLatin1String("--phonebook-capacity"))
        return ToCount(value, 1, kMaxCapacity, &d->phonebookCapacity);
    if (opt == QLatin1String("--pdu-padding"))
        return ToCount(value, 0, kMaxPadding, &d->pduPadding);
    if (opt == QLatin1String("--phonebooks"))
        return ReadBooks(value, &d->phonebooks);
    if (value == QLatin1String("crlf"))
        d->prompt = PhoneDialect::Prompt::CrLf;
    else if (value == QLatin1String("bare"))
        d->prompt = PhoneDialect::Prompt::Bare;
    else if (value == QLatin1String("noblank"))
        d->prompt = PhoneDialect::Prompt::NoBlank;
    else
        return false;
    return true;
}

Phonebook NewBook(const QString& name) {
    // A SIM book is smaller and takes shorter names than the handset's own.
    return name == QLatin1String("ME") ? Phonebook{100, 40, 18, {}} : Phonebook{50, 20, 14, {}};
}

} // namespace

QByteArray PhoneDialect::PromptBytes() const {
    switch (prompt) {
    case Prompt::Bare:
        return "> ";
    case Prompt::NoBlank:
        return "\r\n>";
    case Prompt::CrLf:
        break;
    }
    return "\r\n> ";
}

QByteArray PhoneDialect::ListedPdu(const QByteArray& pdu) const {
    return pduPadding > 0 ? pdu + QByteArray(2 * pduPadding, 'F') : pdu;
}

bool PhoneDialect::Parse(QStringList* args, PhoneDialect* out, QString* error) {
    if (!LineEndStyle::Parse(args, &out->lineEnds, error))
        return false;
    QStringList rest;
    for (int i = 0; i < args->size(); ++i) {
        const QString& opt = args->at(i);
        if (bool* flag = Flag(opt, out)) {
            *flag = true;
            continue;
        }
        if (!TakesValue(opt)) {
            rest.append(opt);
            continue;
        }
        if (i + 1 >= args->size()) {
            *error = opt + QStringLiteral(" needs a value");
            return false;
        }
        const QString value = args->at(++i);
        if (!ApplyValue(opt, value, out)) {
            *error = QStringLiteral("%1: bad value \"%2\"").arg(opt, value);
            return false;
        }
    }
    *args = rest;
    return true;
}

bool PhoneDialect::Apply(PhoneState* state, QString* error) const {
    if (!phonebooks.isEmpty()) {
        // Visible and hidden books are pooled so that a book hidden earlier can come back with its
        // entries. With ME and SM in the state and FD,SM in the list, SM is taken from the pool,
        // FD is created and ME is left over to be hidden.
        QMap<QString, Phonebook> all = state->phonebooks;
        for (auto it = state->hiddenPhonebooks.begin(); it != state->hiddenPhonebooks.end(); ++it)
            all.insert(it.key(), it.value());
        state->phonebooks.clear();
        state->hiddenPhonebooks.clear();
        for (const QString& name : phonebooks)
            state->phonebooks.insert(name, all.contains(name) ? all.take(name) : NewBook(name));
        state->hiddenPhonebooks = all;
    }
    if (phonebookCapacity <= 0)
        return true;
    for (auto it = state->phonebooks.begin(); it != state->phonebooks.end(); ++it) {
        // Entries are sorted by index, so the last key is enough: an entry at 120 rules out a
        // capacity of 100.
        if (!it->entries.isEmpty() && it->entries.lastKey() > phonebookCapacity) {
            *error = QStringLiteral("--phonebook-capacity %1: the %2 phone book has an entry at %3")
                         .arg(phonebookCapacity)
                         .arg(it.key())
                         .arg(it->entries.lastKey());
            return false;
        }
        it->capacity = phonebookCapacity;
    }
    return true;
}
