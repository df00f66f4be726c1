// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/ContactPickerRules.h"

#include <QCoreApplication>
#include <algorithm>

namespace ContactPickerRules {

namespace {

const QString kLetters = QStringLiteral("#ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// The zones' right bounds on a bar 240 wide.
const int kBounds[] = {26, 52, 78, 104, 130, 156, 181, 205, 240};
constexpr int kBarWidth = 240;

// The last four characters in capitals, comma included: "Ann,mob" gives ",MOB".
QString Kind(const QString& entry) {
    return entry.right(4).toUpper();
}

bool HiddenByFilter(const QString& kind, int filter) {
    if (filter != MobileCarRadio) {
        return false;
    }
    static const QStringList others = {",BFX", ",PGR", ",WK1", ",WK2",
                                       ",HM1", ",HM2", ",HFX", ",AST"};
    return others.contains(kind);
}

} // namespace

QStringList FilterChoices() {
    return {QCoreApplication::translate("ContactPickerRules", "All"),
            QCoreApplication::translate("ContactPickerRules", "Mobile"),
            QCoreApplication::translate("ContactPickerRules", "Mob+Car+Rad")};
}

QStringList CategoryChoices(const QString& categoryList) {
    QStringList choices;
    for (const QString& piece : categoryList.split(QLatin1Char('|'))) {
        const QString c = piece.trimmed();
        if (!c.isEmpty() && !choices.contains(c)) {
            choices.append(c);
        }
    }
    std::sort(choices.begin(), choices.end());
    choices.prepend(QCoreApplication::translate("ContactPickerRules", "All"));
    return choices;
}

std::vector<CContactEntry> Shown(const std::vector<CContactEntry>& rows, const Query& query,
                                 const QSet<QString>& remembered) {
    std::vector<CContactEntry> shown;
    for (const CContactEntry& row : rows) {
        // Remembered entries match on their whole text, kind code and letter case included, unlike
        // the find prefix.
        const bool kept = !remembered.isEmpty() && remembered.contains(row.m_strEntry);
        const QString kind = Kind(row.m_strEntry);
        if (HiddenByFilter(kind, query.filter)) {
            continue;
        }
        if (!kept) {
            if (query.filter == MobileOnly && kind != QLatin1String(",MOB")) {
                continue;
            }
            if (!query.category.isEmpty() &&
                row.m_strCategories.compare(query.category, Qt::CaseInsensitive) != 0) {
                continue;
            }
            if (!query.find.isEmpty() &&
                !row.m_strEntry.startsWith(query.find, Qt::CaseInsensitive)) {
                continue;
            }
        }
        CContactEntry e = row;
        // The copy's tick comes from remembered alone and replaces whatever the row carried.
        e.m_bChecked = kept ? 1 : 0;
        shown.push_back(std::move(e));
    }
    return shown;
}

QString ResultText(const std::vector<CContactEntry>& shown) {
    QStringList out;
    for (const CContactEntry& e : shown) {
        if (e.m_bChecked) {
            // "Ann,MOB" has seven characters, so the first three, "Ann", are kept.
            out.append(e.m_strEntry.left(e.m_strEntry.size() - 4));
        }
    }
    return out.join(QLatin1Char(';'));
}

int TickedCount(const std::vector<CContactEntry>& shown) {
    return int(std::count_if(shown.begin(), shown.end(),
                             [](const CContactEntry& e) { return e.m_bChecked != 0; }));
}

std::vector<CContactEntry> Matching(const std::vector<CContactEntry>& rows, const QString& text) {
    std::vector<CContactEntry> out;
    for (const CContactEntry& row : rows) {
        if (text.isEmpty() || row.m_strEntry.startsWith(text, Qt::CaseInsensitive)) {
            out.push_back(row);
        }
    }
    return out;
}

int LetterZone(int x, int width) {
    if (width <= 0 || x < 0 || x >= width) {
        return -1;
    }
    // Brings x to the scale of kBounds; the 64-bit product cannot overflow. With x 100 on a width
    // of 480, scaled is 50, and 52 is the first bound above it: zone 1.
    const int scaled = int(qint64(x) * kBarWidth / width);
    for (int z = 0; z < 9; ++z) {
        if (kBounds[z] > scaled) {
            return z;
        }
    }
    return -1;
}

QChar LetterOf(int zone, int tap) {
    // Zone 2 with tap 1 gives index 7, "G". An index outside the string, as from zone -1 with taps
    // 0 to 2, gives a null QChar.
    const int i = zone * 3 + tap;
    return i >= 0 && i < kLetters.size() ? kLetters.at(i) : QChar();
}

} // namespace ContactPickerRules
