// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExtrasScreenshots.h"

#include "extras/CCreditsScroller.h"
#include "extras/CDlgDialer.h"
#include "extras/CDlgFeedback.h"
#include "extras/CDlgInfo.h"
#include "extras/DialerPad.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextStream>

namespace {

// Opens the dialer, the feedback form and About one after another, brings each into a telling
// state and grabs it into a PNG file. Each group has its own block, so its dialogs are gone before
// the next group starts. A picture that cannot be written is reported and counted, and the rest
// are still made.
bool Save(QWidget* w, const QString& outDir, const QString& name) {
    QApplication::processEvents();
    const QString path = outDir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w->grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

// Clicks the pad at each key's place in a grid of three columns and four rows. For "8" the index
// is 7, so column 7 % 3 = 1 and row 7 / 3 = 2 give the point (85, 198). Each key must be one of
// the twelve in the order string.
void Type(CDlgDialer& d, const QString& keys) {
    // The key cells' centres, by key.
    const QString order = QStringLiteral("123456789*0#");
    for (const QChar k : keys) {
        const int i = int(order.indexOf(k));
        const int columns[] = {29, 85, 141}, rows[] = {124, 160, 198, 235};
        QTest::mouseClick(d.Pad(), Qt::LeftButton, {}, QPoint(columns[i % 3], rows[i / 3]));
    }
}

} // namespace

int SaveExtrasDialogs(QWidget* frame, DesktopSession& session, const QString& outDir) {
    int failures = 0;
    {
        CDlgDialer dialer(session, QString(), false, frame);
        dialer.SetTonePlayer({});
        dialer.show();
        Type(dialer, QStringLiteral("0812555"));
        failures += !Save(&dialer, outDir, QStringLiteral("dialer-chess-w"));
        // Typed after the first seven keys, which makes fourteen in all.
        Type(dialer, QStringLiteral("0123456"));
        failures += !Save(&dialer, outDir, QStringLiteral("dialer-chess-w-long-number"));
        QTest::mouseClick(dialer.Pad(), Qt::LeftButton, {}, QPoint(111, 20)); // contacts
        failures += !Save(&dialer, outDir, QStringLiteral("dialer-contacts"));
        QTest::mouseClick(dialer.Pad(), Qt::LeftButton, {}, QPoint(111, 20));
        // The other skin is looked for in the same folder, by swapping the file name in the
        // current path.
        const QString paper =
            dialer.SkinPath().replace(QStringLiteral("chess-w.gif"), QStringLiteral("paper.gif"));
        dialer.LoadSkin(paper);
        dialer.adjustSize();
        failures += !Save(&dialer, outDir, QStringLiteral("dialer-paper"));
    }
    {
        CDlgFeedback feedback(session, QStringLiteral("+447700900123"), frame);
        feedback.findChild<QLineEdit*>(QStringLiteral("m_edtName"))->setText(QStringLiteral("Ann"));
        feedback.findChild<QLineEdit*>(QStringLiteral("m_edtEmail"))
            ->setText(QStringLiteral("ann@example.org"));
        feedback.findChild<QPlainTextEdit*>(QStringLiteral("m_edtComments"))
            ->setPlainText(QStringLiteral("The dialer works with my phone. Thanks!"));
        feedback.show();
        failures += !Save(&feedback, outDir, QStringLiteral("dialog-feedback"));
        feedback.hide();
        // The same form with an empty number, which is what makes it "not set up".
        CDlgFeedback unset(session, QString(), frame);
        unset.show();
        failures += !Save(&unset, outDir, QStringLiteral("dialog-feedback-not-set-up"));
    }
    {
        CDlgInfo info(CDlgInfo::Credits(), {}, frame);
        info.show();
        QApplication::processEvents();
        // The scroller is moved on by hand, so the picture does not depend on how much time has
        // passed.
        for (int i = 0; i < 200; ++i)
            info.Scroller()->Tick();
        failures += !Save(&info, outDir, QStringLiteral("dialog-about"));
    }
    return failures;
}
