// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContactLookupIndex.h"

QString CContactEntry::Name() const {
    const qsizetype lt = m_strEntry.indexOf(QLatin1Char('<'));
    return lt < 0 ? m_strEntry : m_strEntry.left(lt);
}

// For "Ann<+49170>," the brackets are at 3 and 10, which gives the six characters "+49170". A
// missing ">" has index -1 and is caught by gt < lt.
QString CContactEntry::Number() const {
    const qsizetype lt = m_strEntry.indexOf(QLatin1Char('<'));
    const qsizetype gt = m_strEntry.indexOf(QLatin1Char('>'));
    if (lt < 0 || gt < lt)
        return QString();
    return m_strEntry.mid(lt + 1, gt - lt - 1);
}

QString NormalizeNumber(const QString& number) {
    QString out;
    out.reserve(number.size());
    for (QChar c : number) {
        if (c == QLatin1Char('+') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out += c;
    }
    return out;
}

// "+49 170 1234567" becomes "491701234567" and then "701234567", which is also found inside
// "01701234567". "1234567" leaves only "4567", too short for a substring search, so it is compared
// whole.
QString LookupKey(const QString& number, bool* substring) {
    QString key = NormalizeNumber(number);
    key.remove(QLatin1Char('+'));
    if (key.size() > 4)
        key = key.mid(3);
    *substring = key.size() > 4;
    return key;
}

namespace {
QString RowNumber(const CContactEntry& row) {
    QString n = row.Number();
    n.remove(QLatin1Char('+'));
    return n;
}
} // namespace

QString LinearLookupContactName(const std::vector<CContactEntry>& rows, const QString& number) {
    const QString fallback = NormalizeNumber(number);
    bool substring = false;
    const QString key = LookupKey(number, &substring);
    if (key.isEmpty())
        return fallback; // an empty key would match a contact whose number has no digits
    QString whole = fallback;
    whole.remove(QLatin1Char('+'));
    for (const CContactEntry& row : rows) {
        if (RowNumber(row) == whole)
            return row.Name();
    }
    // A separate walk, so that a whole match further down the table beats a key match higher up.
    for (const CContactEntry& row : rows) {
        const QString n = RowNumber(row);
        const bool match = substring ? n.contains(key) : n.compare(key, Qt::CaseInsensitive) == 0;
        if (match)
            return row.Name();
    }
    return fallback;
}

ContactLookupIndex::ContactLookupIndex(const std::vector<CContactEntry>& rows) {
    m_names.reserve(rows.size());
    m_numbers.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const QString n = RowNumber(rows[i]);
        m_names.push_back(rows[i].Name());
        m_numbers.push_back(n);
        const QString folded = n.toLower();
        // QHash::insert would overwrite, and the first row must win.
        if (!m_exact.contains(folded))
            m_exact.insert(folded, row);
        // "0170123" yields "01701", "17012" and "70123"; a number shorter than kGram yields none.
        for (qsizetype at = 0; at + kGram <= n.size(); ++at) {
            std::vector<int>& holders = m_grams[n.mid(at, kGram)];
            // A piece may repeat within one number, as in "111111". Rows come in ascending order,
            // so checking the last holder is enough to keep each row once.
            if (holders.empty() || holders.back() != row)
                holders.push_back(row);
        }
    }
}

int ContactLookupIndex::FirstContaining(const QString& key) const {
    // The rarest piece of the key gives the fewest rows to check.
    const std::vector<int>* best = nullptr;
    for (qsizetype at = 0; at + kGram <= key.size(); ++at) {
        // A number that contains the key contains each of its pieces, so one unknown piece rules
        // out every row.
        const auto it = m_grams.constFind(key.mid(at, kGram));
        if (it == m_grams.constEnd())
            return -1;
        if (!best || it->size() < best->size())
            best = &*it;
    }
    if (!best)
        return -1;
    // Sharing a piece does not prove that the whole key is there, hence the check. The list is
    // ascending, so the first hit is the first in table order.
    for (int row : *best) {
        if (m_numbers[row].contains(key))
            return row;
    }
    return -1;
}

QString ContactLookupIndex::Lookup(const QString& number) const {
    const QString fallback = NormalizeNumber(number);
    bool substring = false;
    const QString key = LookupKey(number, &substring);
    if (key.isEmpty())
        return fallback;
    QString whole = fallback;
    whole.remove(QLatin1Char('+'));
    if (const auto it = m_exact.constFind(whole); it != m_exact.constEnd())
        return m_names[*it];
    int row = -1;
    if (substring) {
        row = FirstContaining(key);
    } else {
        const auto it = m_exact.constFind(key.toLower());
        row = it == m_exact.constEnd() ? -1 : *it;
    }
    return row < 0 ? fallback : m_names[row];
}
