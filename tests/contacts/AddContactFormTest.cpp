// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/AddContactForm.h"
#include "QtPrinters.h"
#include "app/CSMS.h"
#include "services/RecordingUserInterface.h"

#include <gtest/gtest.h>

namespace {

// Checks the contact form's rules through functions called without a form object: which names are
// offered for saving, which check stops a save, and how categories and a message's number are
// read. Message boxes go to a recording interface, so a test can compare what the user would have
// been told.
TEST(AddContactForm, SaveAsChoices) {
    EXPECT_EQ(AddContactForm::SaveAsChoices("", "Doe"), QStringList({"Doe"}));
    EXPECT_EQ(AddContactForm::SaveAsChoices("John", ""), QStringList({"John"}));
    EXPECT_EQ(AddContactForm::SaveAsChoices("John", "Doe"),
              QStringList({"John", "Doe", "John, Doe", "John Doe", "Doe, John", "Doe John"}));
    EXPECT_TRUE(AddContactForm::SaveAsChoices("", "").isEmpty());
}

// The rows fix the order of the checks. The second has a typed name and a number, yet the missing
// first and last name is reported; the third lacks both name to file under and number, and the
// name comes first. An empty message marks a save that must pass, even with a name outside the
// offered choices.
TEST(AddContactForm, SaveChecksInOrder) {
    struct Case {
        const char *first, *last, *fileAs, *number, *message;
    } cases[] = {
        {"", "", "", "", "Last Name / First Name must be filled"},
        {"", "", "Typed", "1", "Last Name / First Name must be filled"},
        {"A", "", "", "", "Contact name must be filled"},
        {"", "B", "B", "", "Contact number still empty"},
        {"A", "B", "Not In List", "+1 555", ""},
    };
    for (const Case& c : cases) {
        RecordingUserInterface ui;
        const bool ok = AddContactForm::ConfirmSave(c.first, c.last, c.fileAs, c.number, ui);
        EXPECT_EQ(ok, *c.message == '\0') << c.message;
        if (*c.message) {
            // ASSERT stops here on a wrong count, since the next lines read box 0.
            ASSERT_EQ(ui.boxes.size(), 1);
            EXPECT_EQ(ui.boxes[0].text, c.message);
            EXPECT_EQ(ui.boxes[0].caption, "Error");
        } else {
            EXPECT_TRUE(ui.boxes.isEmpty());
        }
    }
}

TEST(AddContactForm, CategoriesAndNumberOfAMessage) {
    // Names are trimmed, and pieces that are empty or only spaces are dropped.
    EXPECT_EQ(AddContactForm::CategoryChoices(" Work |Golf||  |Family|"),
              QStringList({"Work", "Golf", "Family"}));
    CSMS received;
    received.m_strFromNumber = "+15550001";
    received.m_strToNumber = "ignored";
    EXPECT_EQ(AddContactForm::NumberOf(received), "+15550001");
    // With no sender set, the recipients come back as one string, not split at the semicolon.
    CSMS written;
    written.m_strToNumber = "111;+222";
    EXPECT_EQ(AddContactForm::NumberOf(written), "111;+222");
}

} // namespace
