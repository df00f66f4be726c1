// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One row of the contact table: one number of one contact.
struct CContactEntry {
    QString m_strEntry;      // name + "<" + normalised number + ">," + kind code
    QString m_strCategories; // the contact's categories text as the address book gives it
    unsigned char m_bChecked = 0;

    // The text before the first "<".
    QString Name() const;
    // The text between the first "<" and the first ">".
    QString Number() const;
};
