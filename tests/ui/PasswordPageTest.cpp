// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "settings/CCePropertySheet.h"
#include "settings/CDlgPasswordOpt.h"
#include "settings/PasswordDigest.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the password page of the settings sheet through its widgets and compares the message
// boxes and stored settings with what is expected. Each test opens the page on a temporary
// profile, and ends its input by accepting the sheet. Two writes are kept apart: the update button
// stores the password at once, while the lock flag reaches the settings only on accept. A test
// that needs a password in place beforehand therefore writes it before calling Open.
class PasswordPageTest : public ::testing::Test {
protected:
    // The flags shown come from the arguments, not from the profile, so a page can open with the
    // lock checked while the stored flag is still 0.
    void Open(bool active, bool mask) {
        sheet = std::make_unique<CCePropertySheet>(QString());
        page = new CDlgPasswordOpt(profile.Paths(), ui);
        page->SetFlags(active, mask);
        sheet->AddPage(page);
        sheet->show();
    }
    // A missing widget is reported by name but does not end the test; the caller still gets the
    // null pointer.
    template <typename T> T* Find(const QString& name) const {
        T* w = page->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void Update(const QString& first, const QString& second) {
        Find<QLineEdit>(QStringLiteral("edtPassword"))->setText(first);
        Find<QLineEdit>(QStringLiteral("edtRetype"))->setText(second);
        QTest::mouseClick(Find<QPushButton>(QStringLiteral("btnUpdate")), Qt::LeftButton);
    }
    CSetting Settings() const { return CSetting(profile.Paths()); }

    // Members are destroyed in reverse order, so the sheet goes before the profile and the
    // recorder that its page was given.
    TempProfile profile;
    RecordingUserInterface ui;
    std::unique_ptr<CCePropertySheet> sheet;
    CDlgPasswordOpt* page = nullptr;
};

TEST_F(PasswordPageTest, UpdateChecksBothTextsAndStoresOnlyTheSaltedForm) {
    Open(true, false);
    const struct {
        const char* first;
        const char* second;
        const char* message;
    } cases[] = {
        {"", "", "password field still empty"},
        {"1234", "", "password field still empty"},
        {"1234", "1243", "password you've been entered do not match"},
        {"1234567890", "1234567890", "password has been saved"},
    };
    // One empty field is enough for the "empty" message, so "1234" with "" is not reported as a
    // mismatch. Clearing the boxes first makes the count of 1 belong to this update alone.
    for (const auto& c : cases) {
        ui.boxes.clear();
        Update(QLatin1String(c.first), QLatin1String(c.second));
        ASSERT_EQ(ui.boxes.size(), 1) << c.message;
        EXPECT_EQ(ui.boxes[0].text, QLatin1String(c.message));
        EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("Info"));
    }
    const QString stored = Settings().GetPassword();
    EXPECT_TRUE(PasswordDigest::IsCurrentForm(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("1234567890")));
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("1234567890"), stored),
              PasswordDigest::Match::Right);
    // Update writes the password only; the lock waits for the sheet to close.
    EXPECT_EQ(Settings().GetIsActivePass(), 0);
    sheet->accept();
    EXPECT_EQ(Settings().GetIsActivePass(), 1);
}

TEST_F(PasswordPageTest, LockCannotComeOnWithoutASavedPassword) {
    Open(false, false);
    auto* active = Find<QCheckBox>(QStringLiteral("chkActivePassword"));
    auto* group = Find<QGroupBox>(QStringLiteral("grpChangePassword"));
    EXPECT_FALSE(group->isEnabled());
    QTest::mouseClick(active, Qt::LeftButton);
    EXPECT_TRUE(ui.SawBox(QStringLiteral("Dont forget to fill/change the password below"),
                          QStringLiteral("Warning")));
    EXPECT_TRUE(group->isEnabled());
    // Drops the warning from the click, so that the single box counted below is the one raised on
    // accept.
    ui.boxes.clear();
    sheet->accept();
    EXPECT_EQ(Settings().GetIsActivePass(), 0);
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_TRUE(ui.boxes[0].text.contains(QStringLiteral("no password has been saved")));
}

TEST_F(PasswordPageTest, HandheldPasswordIsEnoughForTheLock) {
    // Stored directly in the handheld form, without the update button: accept must turn the lock
    // on and raise no box.
    Settings().SetPassword(PasswordDigest::HandheldDigest(QStringLiteral("1234")));
    Open(true, true);
    sheet->accept();
    EXPECT_EQ(Settings().GetIsActivePass(), 1);
    EXPECT_EQ(Settings().GetIsMaskPass(), 1);
    EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(PasswordPageTest, MaskFollowsTheCheckAndSwitchingOffIsWritten) {
    Settings().SetPassword(PasswordDigest::Make(QStringLiteral("1234")));
    // Starts from 1 so that the 0 read at the end proves a write, not a default.
    Settings().SetIsActivePass(1);
    Open(true, false);
    auto* mask = Find<QCheckBox>(QStringLiteral("chkMaskPassword"));
    auto* edit = Find<QLineEdit>(QStringLiteral("edtPassword"));
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(mask, Qt::LeftButton);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("edtRetype"))->echoMode(), QLineEdit::Password);
    // Unchecking the lock disables the mask box but keeps its check, which is why the mask flag is
    // still stored as 1.
    QTest::mouseClick(Find<QCheckBox>(QStringLiteral("chkActivePassword")), Qt::LeftButton);
    EXPECT_FALSE(mask->isEnabled());
    sheet->accept();
    EXPECT_EQ(Settings().GetIsActivePass(), 0);
    EXPECT_EQ(Settings().GetIsMaskPass(), 1);
}

} // namespace
