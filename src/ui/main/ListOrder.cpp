// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/ListOrder.h"

#include "main/MirrorRow.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace ListOrder {

QString Folded(const QString& text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = from[i].unicode();
        if (u < 0x80) {
            to[i] = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
        } else {
            return text.toCaseFolded(); // rare: leave the whole text to Qt
        }
    }
    return out;
}

std::vector<int> ByTime(const std::vector<const MirrorRow*>& rows, int key) {
    struct Keyed {
        quint64 time;
        qint32 seq;
        int at;
    };
    const int column = key > 0 ? key : -key;
    const int n = int(rows.size());
    std::vector<Keyed> keyed(n);
    for (int i = 0; i < n; ++i) {
        // The time of day is the lower six digits.
        const quint64 stamp = rows[i]->Stamp();
        keyed[i] = {column == 1 ? stamp : stamp % 1000000, rows[i]->linkSeq, i};
    }
    const bool later = key == 1 || key == -2;
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.time != b.time) {
            return later ? a.time > b.time : a.time < b.time;
        }
        if (column == 1 && a.seq != b.seq) {
            return key > 0 ? a.seq > b.seq : a.seq < b.seq;
        }
        return a.at < b.at;
    });
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) {
        order[i] = keyed[i].at;
    }
    return order;
}

namespace {

// The first four UTF-16 units of the folded text, the first in the highest bits, shorter texts
// filled with zeros: unequal prefixes order the texts as a compare of the folded texts does.
// Empty (needs) when a unit is not plain ASCII: the whole text is folded then.
bool AsciiPrefix(const QString& text, quint64& prefix) {
    prefix = 0;
    const qsizetype n = std::min<qsizetype>(text.size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        char16_t u = 0;
        if (i < n) {
            u = text.at(i).unicode();
            if (u >= 0x80) {
                return false;
            }
            if (u >= 'A' && u <= 'Z') {
                u = char16_t(u + 32);
            }
        }
        prefix = (prefix << 16) | u;
    }
    return true;
}

quint64 PrefixOf(const QString& folded) {
    quint64 prefix = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        prefix = (prefix << 16) | (i < folded.size() ? folded.at(i).unicode() : 0);
    }
    return prefix;
}

} // namespace

std::vector<int> ByText(const std::vector<QString>& texts, int key) {
    struct Keyed {
        quint64 prefix;
        int at;
    };
    const int n = int(texts.size());
    std::vector<Keyed> keyed(n);
    std::vector<QString> folded(n);
    std::vector<char> isFolded(n, 0);
    for (int i = 0; i < n; ++i) {
        quint64 prefix = 0;
        if (!AsciiPrefix(texts[i], prefix)) {
            folded[i] = Folded(texts[i]);
            isFolded[i] = 1;
            prefix = PrefixOf(folded[i]);
        }
        keyed[i] = {prefix, i};
    }
    std::sort(keyed.begin(), keyed.end(), [key](const Keyed& a, const Keyed& b) {
        if (a.prefix != b.prefix) {
            return key > 0 ? a.prefix < b.prefix : a.prefix > b.prefix;
        }
        return a.at < b.at;
    });
    const auto whole = [&](int i) -> const QString& {
        if (!isFolded[i]) {
            folded[i] = Folded(texts[i]);
            isFolded[i] = 1;
        }
        return folded[i];
    };
    // Rows of one prefix in the order of their whole texts, each distinct text folded and
    // compared once (a folder holds many messages from one sender, many equal texts).
    for (int begin = 0; begin < n;) {
        int end = begin + 1;
        while (end < n && keyed[end].prefix == keyed[begin].prefix) {
            ++end;
        }
        if (end - begin > 1) {
            QHash<QString, int> slotOf;
            std::vector<int> first; // a row of each distinct text
            std::vector<int> slot(end - begin);
            for (int j = begin; j < end; ++j) {
                const QString& text = texts[keyed[j].at];
                auto found = slotOf.constFind(text);
                if (found == slotOf.constEnd()) {
                    found = slotOf.insert(text, int(first.size()));
                    first.push_back(keyed[j].at);
                }
                slot[j - begin] = found.value();
            }
            if (first.size() > 1) {
                std::vector<int> distinct(first.size());
                for (size_t d = 0; d < distinct.size(); ++d) {
                    distinct[d] = int(d);
                }
                const auto compare = [&](int a, int b) {
                    return QString::compare(whole(first[a]), whole(first[b]), Qt::CaseSensitive);
                };
                std::sort(distinct.begin(), distinct.end(), [&](int a, int b) {
                    const int c = compare(a, b);
                    return key > 0 ? c < 0 : c > 0;
                });
                // Texts that fold alike rank alike.
                std::vector<int> rank(first.size());
                int r = 0;
                for (size_t d = 0; d < distinct.size(); ++d) {
                    if (d > 0 && compare(distinct[d - 1], distinct[d]) != 0) {
                        ++r;
                    }
                    rank[distinct[d]] = r;
                }
                std::vector<std::pair<int, int>> ranked(end - begin);
                for (int j = begin; j < end; ++j) {
                    ranked[j - begin] = {rank[slot[j - begin]], keyed[j].at};
                }
                std::sort(ranked.begin(), ranked.end());
                for (int j = begin; j < end; ++j) {
                    keyed[j].at = ranked[j - begin].second;
                }
            }
        }
        begin = end;
    }
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) {
        order[i] = keyed[i].at;
    }
    return order;
}

} // namespace ListOrder
