// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "extras/CCreditsScroller.h"
#include "extras/CDlgInfo.h"
#include "main/CommandIds.h"

#include <QPushButton>
#include <QRegularExpression>

namespace {

bool AllWhite(const QImage& image) {
    // The mask drops the alpha byte, so only red, green and blue are compared.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                return false;
    return true;
}

TEST(CreditsScrollerTest, RisesFromTheBottomLineAndStartsAgainAfterPassingTheTop) {
    CCreditsScroller scroller(QStringLiteral("\tHeading\n\rplain\nthird"));
    scroller.setFixedSize(260, 240);
    scroller.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroller));
    EXPECT_TRUE(scroller.Running());
    EXPECT_EQ(scroller.Position(), 240);
    EXPECT_TRUE(AllWhite(scroller.grab().toImage())) << "nothing shows below the bottom line";

    // The picture: the heading in blue, the other lines in black.
    const QImage& picture = scroller.Picture();
    bool blue = false, black = false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Thresholds are used because smoothed letter edges blend with the background; one
            // pixel of each colour is enough.
            blue |= c.blue() > 200 && c.red() < 60;
            black |= c.red() < 40 && c.green() < 40 && c.blue() < 40;
        }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(black);

    // One tick raises the picture by one pixel, so 40 ticks take its top from 240 to 200. The
    // event loop does not run in between, so the timer cannot add steps of its own.
    for (int i = 0; i < 40; ++i)
        scroller.Tick();
    EXPECT_EQ(scroller.Position(), 200);
    EXPECT_FALSE(AllWhite(scroller.grab().toImage())) << "the first line has risen";

    // From 200 the top needs 200 plus the picture's height in ticks to reach minus that height,
    // where the last row has just left. The tick after that jumps back to 240.
    const int untilGone = 200 + picture.height();
    for (int i = 0; i < untilGone; ++i)
        scroller.Tick();
    EXPECT_EQ(scroller.Position(), -picture.height());
    scroller.Tick();
    EXPECT_EQ(scroller.Position(), 240) << "once past the top it starts again";
    EXPECT_EQ(scroller.Renders(), 1) << "the text is drawn once";

    scroller.hide();
    EXPECT_FALSE(scroller.Running());
}

TEST(CreditsScrollerTest, TheTimerMovesItEverySixtyMilliseconds) {
    CCreditsScroller scroller(CDlgInfo::Credits());
    scroller.setFixedSize(260, 240);
    scroller.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroller));
    EXPECT_EQ(CCreditsScroller::kTickMs, 60);
    // Any movement passes: a single tick, due after 60 ms, is enough, and the long limit allows
    // for a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(scroller.Position() < 240, 10000);
}

TEST(AboutTest, CreditsNameTheProgramAndItsVersion) {
    const QString credits = CDlgInfo::Credits();
    // The leading tab is what makes the first line a heading. The digits are left open so that a
    // new version number does not break the test.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\tMarvosa SMS \\d+\\.\\d+\\.\\d+\n"))
                    .match(credits)
                    .hasMatch())
        << credits.toStdString();
    EXPECT_TRUE(credits.contains(QStringLiteral("Marvosa SMS developers")));
}

class About : public UiTest {};

TEST_F(About, TheMenuOpensItAndItsButtonOpensFeedback) {
    Start();
    // The menu command is only counted by the fixture's dialogs; the dialog itself is built below,
    // with a callback that counts the feedback clicks.
    Frame()->RunCommand(CommandId::About);
    EXPECT_EQ(dialogs.aboutShown, 1);

    int opened = 0;
    CDlgInfo info(
        CDlgInfo::Credits(), [&opened](QWidget*) { ++opened; }, Frame());
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Info"));
    info.show();
    QTest::mouseClick(info.findChild<QPushButton*>(QStringLiteral("btnFeedback")), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(info.Scroller()->height(), 240);
}

} // namespace
