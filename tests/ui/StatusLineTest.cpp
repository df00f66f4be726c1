// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include <QLabel>
#include <QProgressBar>
#include <functional>

namespace {

// Counts a widget's paints and keeps what it showed at the last one.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* widget, std::function<QString()> shown)
        : m_widget(widget), m_shown(std::move(shown)) {
        widget->installEventFilter(this);
    }
    ~PaintCounter() override { m_widget->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastShown = m_shown();
        }
        return false;
    }
    int paints = 0;
    QString lastShown;

private:
    QWidget* m_widget;
    std::function<QString()> m_shown;
};

class StatusLine : public UiTest {
protected:
    void SetUp() override {
        Start();
        Frame()->show();
        // Past the start-up's own texts and paints.
        QTest::qWait(400);
    }
    QLabel* Label() const { return View()->StatusLine(); }
    QProgressBar* Bar() const { return Find<QProgressBar>(QStringLiteral("progressOperation")); }
    static void Settle() { QTest::qWait(400); }
};

TEST_F(StatusLine, AThousandTextsInOneTurnPaintOnceWithTheLast) {
    PaintCounter counter(Label(), [this] { return Label()->text(); });
    for (int i = 1; i <= 1000; ++i) {
        View()->SetStatus(QStringLiteral("reading SMS : %1").arg(i));
    }
    EXPECT_EQ(Label()->text(), QStringLiteral("reading SMS : 1000")) << "the text is taken at once";
    EXPECT_EQ(counter.paints, 0) << "nothing is painted before the event loop runs";
    Settle();
    EXPECT_LE(counter.paints, 2);
    EXPECT_EQ(counter.lastShown, QStringLiteral("reading SMS : 1000"));
}

TEST_F(StatusLine, TextsAndStepsOverManyTurnsPaintAFewTimesASecondEndingWithTheLast) {
    PaintCounter onLabel(Label(), [this] { return Label()->text(); });
    PaintCounter onBar(Bar(), [this] { return Bar()->text(); });
    View()->SetBusy(true);
    Settle();
    onBar.paints = 0; // showing the bar paints it of itself
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 1000; ++i) {
        View()->SetStatus(QStringLiteral("reading SMS : %1").arg(i));
        View()->SetProgress(QStringLiteral("reading SMS"), i, 1000);
        QApplication::processEvents(); // a text a turn, as they come from the worker
    }
    // Five a second at most, besides the first text's paints (its own and its layout's a turn
    // later) and the one after the last change.
    const int most = int(clock.elapsed() / 200) + 4;
    Settle();
    EXPECT_LE(onLabel.paints, most);
    EXPECT_LE(onBar.paints, most);
    EXPECT_EQ(onLabel.lastShown, QStringLiteral("reading SMS : 1000"));
    EXPECT_EQ(onBar.lastShown, QStringLiteral("reading SMS 1000/1000"));
    View()->SetBusy(false);
}

} // namespace
