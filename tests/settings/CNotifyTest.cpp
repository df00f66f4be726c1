// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CNotify.h"
#include "QtPrinters.h"
#include "TempProfile.h"
#include "services/Notifier.h"
#include "services/RecordingUserInterface.h"
#include "settings/CSetting.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives each test a fresh profile with the four sound files under their default names. The content
// is only a stub, because RecordingNotifier notes the paths it is asked to play. Tests change
// settings after notify is built and expect the next call to follow them, so CNotify must not rely
// on values read at construction.
class Notify : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"finish_rec.wav", "sent.wav", "newmsg.wav", "Loudest.wav"})
            ASSERT_TRUE(profile.Write(QLatin1String(name), "RIFF"));
    }
    QString Sound(const char* name) const { return profile.File(QLatin1String(name)); }

    // The order of these members matters: settings and notify are initialised from profile, and
    // notify also takes notifier and ui, so notify has to come last.
    TempProfile profile;
    CSetting settings{profile.Paths()};
    RecordingNotifier notifier;
    RecordingUserInterface ui;
    CNotify notify{profile.Paths(), notifier, ui};
};

struct SoundCase {
    const char* what;
    // Changes only the switches that differ from the defaults, so each row also depends on what
    // the defaults are.
    std::function<void(CSetting&)> configure;
    QStringList expected; // file names played by rec, sent, newmsg, tap in that order
};

// Which of the four sounds play under which switches.
TEST_F(Notify, SwitchesDecideWhatPlays) {
    const SoundCase cases[] = {
        {"defaults", [](CSetting&) {}, {"finish_rec.wav", "sent.wav", "newmsg.wav"}},
        {"master off silences all but the tap",
         [](CSetting& s) {
             // The other three switches are left on here and still play nothing, so the master
             // switch overrides them. The tap has its own switch, off by default, which the master
             // does not affect.
             s.SetIsSuaraOn(0);
             s.SetIsSuaraTapIconOn(1);
         },
         {"Loudest.wav"}},
        {"each on its own",
         [](CSetting& s) {
             s.SetIsSuaraRecOn(0);
             s.SetIsSuaraNewMsgOn(0);
         },
         {"sent.wav"}},
        {"only rec and new",
         [](CSetting& s) { s.SetIsSuaraSentOn(0); },
         {"finish_rec.wav", "newmsg.wav"}},
        {"tap with the rest",
         [](CSetting& s) { s.SetIsSuaraTapIconOn(1); },
         {"finish_rec.wav", "sent.wav", "newmsg.wav", "Loudest.wav"}},
    };
    for (const SoundCase& c : cases) {
        // Each case gets its own profile, because switches are stored there and would otherwise
        // carry over into the next row.
        TempProfile fresh;
        for (const char* name : {"finish_rec.wav", "sent.wav", "newmsg.wav", "Loudest.wav"})
            ASSERT_TRUE(fresh.Write(QLatin1String(name), "RIFF"));
        CSetting s(fresh.Paths());
        // The switches are set through one object and read by CNotify through the same profile
        // paths.
        c.configure(s);
        RecordingNotifier played;
        RecordingUserInterface boxes;
        CNotify n(fresh.Paths(), played, boxes);
        // The call order has to match the order of the names in expected, since the recorder keeps
        // one list for all four sounds.
        n.PlayRecSound();
        n.PlaySentSound();
        n.PlayNewMsgSound();
        n.PlayTapSound();
        QStringList expected;
        // The recorder holds full paths, so the bare names are expanded with the folder of this
        // case's own profile.
        for (const QString& name : c.expected)
            expected.append(fresh.File(name));
        EXPECT_EQ(played.played, expected) << c.what;
        // A sound that is switched off must stay silent without being reported as missing.
        EXPECT_TRUE(boxes.boxes.isEmpty()) << c.what;
    }
}

TEST_F(Notify, MissingFileSaysSoOnEveryAttemptAndPlaysNothing) {
    // The folder "nowhere" is never created, and no file called ding.wav exists in the profile, so
    // a search by file name cannot succeed either.
    const QString gone = profile.Dir() + QStringLiteral("/nowhere/ding.wav");
    ASSERT_TRUE(settings.SetSuaraNewMsg(gone));
    notify.PlayNewMsgSound();
    // The repeat is deliberate: two attempts must give two boxes, so the first report may not
    // suppress the second.
    notify.PlayNewMsgSound();
    EXPECT_TRUE(notifier.played.isEmpty());
    ASSERT_EQ(ui.boxes.size(), 2);
    for (const RecordingUserInterface::Box& box : ui.boxes) {
        EXPECT_EQ(box.text, QStringLiteral("Sound file %1 cannot be found.").arg(gone));
        EXPECT_EQ(box.caption, QStringLiteral("ERROR"));
        EXPECT_EQ(box.icon, MsgIcon::Warning);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
    }
    EXPECT_EQ(settings.GetSuaraNewMsg(), gone); // the setting stays as it was
}

// A path taken over from the handheld names a file that is in the data folder here.
TEST_F(Notify, HandheldPathFindsTheFileByName) {
    // The path uses backslashes, which do not separate folders on Linux. CNotify has to split it
    // itself and look for its last part, finish_rec.wav, in the data folder.
    ASSERT_TRUE(settings.SetSuaraRec(QStringLiteral("\\Program Files\\Marosms\\finish_rec.wav")));
    notify.PlayRecSound();
    EXPECT_EQ(notifier.played, QStringList{Sound("finish_rec.wav")});
    EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(Notify, LedFollowsTheNewSmsSetting) {
    notify.SetLedBlinkOnNewSms(true);
    // The setting is off by default, so the call above must not reach the notifier at all.
    EXPECT_TRUE(notifier.ledCalls.isEmpty());
    settings.SetIsLedOnNewSms(1);
    notify.SetLedBlinkOnNewSms(true);
    notify.SetLedBlinkOnNewSms(false);
    settings.SetIsLedOnNewSms(0);
    notify.SetLedBlink(false); // closing the view switches it off whatever the setting
    // Three entries from four calls: the first was dropped, the next two passed while the setting
    // was 1, and the last went through SetLedBlink, which does not ask the setting.
    EXPECT_EQ(notifier.ledCalls,
              (QStringList{QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("off")}));
}

TEST_F(Notify, KeepAwakeHoldsTheDisplayUntilOffOrTheEnd) {
    // A recorder declared outside the inner block outlives n, so its state can still be checked
    // after n is destroyed.
    RecordingNotifier display;
    {
        CNotify n(profile.Paths(), display, ui);
        n.KeepAwake(true);
        EXPECT_TRUE(display.displayAwake);
        n.KeepAwake(false);
        EXPECT_FALSE(display.displayAwake);
        // Left on when the block ends, so only the destructor of n can release the display.
        // DisplayOn in between must not end the hold.
        n.KeepAwake(true);
        n.DisplayOn();
        EXPECT_TRUE(display.displayAwake);
    }
    // Dropping the notifier in the middle of long work lets the display sleep again.
    EXPECT_FALSE(display.displayAwake);
}

} // namespace
