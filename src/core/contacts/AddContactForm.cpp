// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddContactForm.h"

#include "app/CSMS.h"
#include "services/UserInterface.h"

namespace AddContactForm {

QStringList SaveAsChoices(const QString& first, const QString& last) {
    QStringList choices;
    if (!first.isEmpty())
        choices << first;
    if (!last.isEmpty())
        choices << last;
    if (!first.isEmpty() && !last.isEmpty()) {
        // "Ann" and "Lee" add "Ann, Lee", "Ann Lee", "Lee, Ann" and "Lee Ann", in that order,
        // after the two single names.
        choices << first + QLatin1String(", ") + last << first + QLatin1Char(' ') + last
                << last + QLatin1String(", ") + first << last + QLatin1Char(' ') + first;
    }
    return choices;
}

QStringList CategoryChoices(const QString& categoryList) {
    QStringList choices;
    for (const QString& piece : categoryList.split(QLatin1Char('|'))) {
        // Trimming comes before the empty test, so a piece of blanks is dropped too: "Work |
        // |Home" gives "Work" and "Home".
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            choices << trimmed;
    }
    return choices;
}

QString NumberOf(const CSMS& record) {
    return record.m_strFromNumber.isEmpty() ? record.m_strToNumber : record.m_strFromNumber;
}

QStringList Recipients(const QString& numbers) {
    QStringList out;
    for (const QString& piece : numbers.split(QLatin1Char(';'))) {
        const QString number = piece.trimmed();
        if (!number.isEmpty() && !out.contains(number))
            out << number;
    }
    return out;
}

QString CheckSave(const QString& first, const QString& last, const QString& fileAs,
                  const QString& number) {
    if (first.isEmpty() && last.isEmpty())
        return QStringLiteral("Last Name / First Name must be filled");
    if (fileAs.isEmpty())
        return QStringLiteral("Contact name must be filled");
    if (number.isEmpty())
        return QStringLiteral("Contact number still empty");
    if (number.contains(QLatin1Char(';')))
        return QStringLiteral("A contact takes one number: choose one of the recipients");
    return QString();
}

bool ConfirmSave(const QString& first, const QString& last, const QString& fileAs,
                 const QString& number, UserInterface& ui) {
    const QString problem = CheckSave(first, last, fileAs, number);
    if (problem.isEmpty())
        return true;
    ui.MessageBox(problem, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

} // namespace AddContactForm
