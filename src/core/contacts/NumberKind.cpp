// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberKind.h"

namespace {
struct KindInfo {
    const char* code;
    const char* label;
    const char* types; // comma-separated vCard TEL types
};

// Rows must follow the order of the NumberKind enumerators: Pager has the value 1 and so finds the
// "PGR" row. A row out of place still compiles but gives a kind another kind's label.
const KindInfo kInfo[kNumberKindCount] = {
    {"BFX", "Business Fax", "work,fax"},
    {"PGR", "Pager", "pager"},
    {"WK1", "Business Telephone", "work,voice"},
    {"MOB", "Mobile Number", "cell"},
    {"HM1", "Home", "home,voice"},
    {"HM2", "Home2", "home,voice"},
    {"HFX", "Home Fax", "home,fax"},
    {"CAR", "Car", "car"},
    {"AST", "Assistant", "x-assistant"},
    {"WK2", "Business2", "work,voice"},
    {"RAD", "Radio", "x-radio"},
};

const KindInfo& Info(NumberKind kind) {
    return kInfo[static_cast<int>(kind)];
}
} // namespace

namespace NumberKinds {

const std::array<NumberKind, kNumberKindCount>& All() {
    static const std::array<NumberKind, kNumberKindCount> all = {
        NumberKind::BusinessFax, NumberKind::Pager,     NumberKind::Business, NumberKind::Mobile,
        NumberKind::Home,        NumberKind::Home2,     NumberKind::HomeFax,  NumberKind::Car,
        NumberKind::Assistant,   NumberKind::Business2, NumberKind::Radio};
    return all;
}

QString Code(NumberKind kind) {
    return QString::fromLatin1(Info(kind).code);
}
QString Label(NumberKind kind) {
    return QString::fromLatin1(Info(kind).label);
}

// The comparison is case-sensitive, and *kind stays untouched when no label matches.
bool FromLabel(const QString& label, NumberKind* kind) {
    for (NumberKind k : All()) {
        if (Label(k) == label) {
            *kind = k;
            return true;
        }
    }
    return false;
}

QStringList Labels() {
    QStringList labels;
    for (NumberKind k : All())
        labels << Label(k);
    return labels;
}

QStringList VCardTypes(NumberKind kind) {
    return QString::fromLatin1(Info(kind).types).split(QLatin1Char(','));
}

bool IsSecondOfPair(NumberKind kind) {
    return kind == NumberKind::Business2 || kind == NumberKind::Home2;
}

NumberKind FirstOfPair(NumberKind kind) {
    if (kind == NumberKind::Business2)
        return NumberKind::Business;
    if (kind == NumberKind::Home2)
        return NumberKind::Home;
    return kind;
}

bool ClassifyTelTypes(const QStringList& t, NumberKind* kind) {
    auto has = [&](const char* type) { return t.contains(QLatin1String(type)); };
    // Fax comes first because a fax TEL usually carries work or home too. With both of them, or
    // with neither, it counts as BusinessFax.
    if (has("fax"))
        *kind = has("home") && !has("work") ? NumberKind::HomeFax : NumberKind::BusinessFax;
    else if (has("pager"))
        *kind = NumberKind::Pager;
    else if (has("cell"))
        *kind = NumberKind::Mobile;
    else if (has("car"))
        *kind = NumberKind::Car;
    else if (has("x-assistant"))
        *kind = NumberKind::Assistant;
    else if (has("x-radio"))
        *kind = NumberKind::Radio;
    else if (has("work"))
        *kind = NumberKind::Business;
    else if (has("home"))
        *kind = NumberKind::Home;
    else
        return false;
    return true;
}

} // namespace NumberKinds
