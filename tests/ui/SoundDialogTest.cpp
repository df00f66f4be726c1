// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "services/Notifier.h"
#include "settings/CDlgSound.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

class SoundDialog : public ::testing::Test {
protected:
    // The callback captures the fixture, so the dialog must not outlive it; the tests keep the
    // pointer in a local, which goes first.
    std::unique_ptr<CDlgSound> Open() {
        auto d = std::make_unique<CDlgSound>(profile.Paths(), notifier, nullptr,
                                             [this](QWidget*, const QString& start) {
                                                 starts << start;
                                                 return chosen;
                                             });
        d->show();
        return d;
    }
    CSetting Settings() const { return CSetting(profile.Paths()); }
    // Clicks near the left edge, where the box itself is drawn. The centre of a check box
    // stretched wide can lie beyond its label, where a click does not toggle it.
    static void Tick(QCheckBox* check) {
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    }

    TempProfile profile;
    RecordingNotifier notifier;
    QStringList starts;
    QString chosen;
};

// A fresh profile has no sounds of its own: the defaults play, and are browsed from, where the
// sounds that ship with the program are, as they do when messages come.
TEST_F(SoundDialog, DefaultSoundsPlayFromWhereTheyShip) {
    auto dialog = Open();
    // Holds the precondition: the path in the edit names no file, so whatever plays next comes
    // from the fallback.
    ASSERT_FALSE(QFileInfo::exists(dialog->findChild<QLineEdit*>("edtSuaraRec")->text()));
    QTest::mouseClick(dialog->findChild<QToolButton*>("m_btnTestSuaraReceive"), Qt::LeftButton);
    // An assertion that ends the test, because first() below must not be called on an empty list.
    ASSERT_EQ(notifier.played.size(), 1);
    EXPECT_TRUE(notifier.played.first().endsWith(QLatin1String("/finish_rec.wav")));
    EXPECT_TRUE(QFileInfo::exists(notifier.played.first()))
        << notifier.played.first().toStdString();
    QTest::mouseClick(dialog->findChild<QToolButton*>("m_btnSuaraReceive"), Qt::LeftButton);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts.first(), QFileInfo(notifier.played.first()).absolutePath());
}

TEST_F(SoundDialog, CancelWritesNothing) {
    const QString rec = Settings().GetSuaraRec();
    auto dialog = Open();
    Tick(dialog->findChild<QCheckBox*>("chkSoundOn"));
    dialog->findChild<QLineEdit*>("edtSuaraRec")->setText(QStringLiteral("/tmp/other.wav"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    // Sounds are on in a fresh profile, so a tick written in spite of Cancel would read 0 here.
    EXPECT_EQ(Settings().GetIsSuaraOn(), 1);
    EXPECT_EQ(Settings().GetSuaraRec(), rec);
}

TEST_F(SoundDialog, BrowsePlayAndOkWriteTheValues) {
    // Set before the click, as the callback reads chosen only when the dialog calls it.
    chosen = profile.File(QStringLiteral("ding.wav"));
    ASSERT_TRUE(profile.Write(QStringLiteral("ding.wav"), QByteArray("RIFF")));
    auto dialog = Open();
    QTest::mouseClick(dialog->findChild<QToolButton*>("m_btnSuaraSent"), Qt::LeftButton);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("edtSuaraSent")->text(), chosen);
    ASSERT_EQ(starts.size(), 1);
    // Played whatever the switches say.
    Tick(dialog->findChild<QCheckBox*>("chkSoundOn"));
    QTest::mouseClick(dialog->findChild<QToolButton*>("m_btnTestSuaraSent"), Qt::LeftButton);
    EXPECT_EQ(notifier.played, QStringList{chosen});
    chosen.clear(); // the chooser cancelled: the edit keeps its text
    QTest::mouseClick(dialog->findChild<QToolButton*>("m_btnSuaraNewMsg"), Qt::LeftButton);
    const QString newMsg = dialog->findChild<QLineEdit*>("edtSuaraNewMsg")->text();
    EXPECT_FALSE(newMsg.isEmpty());
    Tick(dialog->findChild<QCheckBox*>("chkTapIcon"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(Settings().GetIsSuaraOn(), 0);
    EXPECT_EQ(Settings().GetIsSuaraTapIconOn(), 1);
    // The path is built again because chosen was cleared above to play the cancelled chooser.
    EXPECT_EQ(Settings().GetSuaraSent(), profile.File(QStringLiteral("ding.wav")));
    EXPECT_EQ(Settings().GetSuaraNewMsg(), newMsg);
    for (const char* button : {"m_btnSuaraReceive", "m_btnTestSuaraReceive", "m_btnSuaraNewMsg",
                               "m_btnTestSuaraNewMsg"}) {
        auto* b = dialog->findChild<QToolButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        EXPECT_FALSE(b->toolTip().isEmpty()) << button;
    }
}

// Browsing without a chooser of the test's opens the program's own file chooser.
TEST_F(SoundDialog, BrowseOpensTheFileChooser) {
    CDlgSound dialog(profile.Paths(), notifier, nullptr);
    dialog.show();
    QString title;
    QTimer poll;
    // The click below does not return while the modal chooser is open, so the timer has to be
    // running beforehand and reject it from inside the chooser's own event loop. If no QFileDialog
    // comes up, title stays empty and the comparison fails.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            title = chooser->windowTitle();
            chooser->reject();
        }
    });
    poll.start(20);
    const QString before = dialog.findChild<QLineEdit*>("edtSuaraSent")->text();
    QTest::mouseClick(dialog.findChild<QToolButton*>("m_btnSuaraSent"), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("File Open"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edtSuaraSent")->text(), before);
}

} // namespace
