// SPDX-License-Identifier: GPL-3.0-or-later
// The compose dialog and the contact picker, offscreen: one key stroke in a 1,000-character
// message with its counter brought up to date, and one Find key stroke on a 5,000-contact book.
#include "TempProfile.h"
#include "compose/CDlgComposeSms.h"
#include "contacts/CContactListCtrl.h"
#include "desktop/DesktopSession.h"
#include "services/Clock.h"
#include "services/RecordingUserInterface.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

namespace {

TempProfile* g_profile = nullptr;

// A key typed at the end of the message, then taken back, so that the text stays 1,000 long.
void BM_CounterPerKeyStroke(benchmark::State& state) {
    RecordingUserInterface boxes;
    SystemClock clock;
    DesktopSession session(g_profile->Paths(), boxes, clock);
    session.LoadStore();
    while (!session.HasStore()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    CDlgComposeSms dialog(session, QStringLiteral("Baru"), nullptr, false, false, false);
    auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("m_edtMessage"));
    auto* counter = dialog.findChild<QLabel*>(QStringLiteral("m_strCounter"));
    edit->setPlainText(QString(999, QLatin1Char('a')));
    dialog.show();
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    bool add = true;
    for (auto _ : state) {
        if (add) {
            cursor.insertText(QStringLiteral("\u20AC"));
        } else {
            cursor.deletePreviousChar();
        }
        add = !add;
        benchmark::DoNotOptimize(counter->text());
    }
    if (counter->text().isEmpty()) {
        state.SkipWithError("no counter");
    }
}
BENCHMARK(BM_CounterPerKeyStroke)->Unit(benchmark::kMicrosecond);

std::vector<CContactEntry> Book(int contacts) {
    std::vector<CContactEntry> rows;
    const char* kinds[] = {",MOB", ",HM1", ",WK1", ",CAR"};
    for (int i = 0; i < contacts; ++i) {
        CContactEntry e;
        const QChar first(QLatin1Char(char('A' + i % 26)));
        const QChar second(QLatin1Char(char('a' + (i / 26) % 26)));
        e.m_strEntry = QString(first) + second +
                       QStringLiteral("name %1<0812%2>%3")
                           .arg(i)
                           .arg(i, 6, 10, QLatin1Char('0'))
                           .arg(QLatin1String(kinds[i % 4]));
        e.m_strCategories = i % 3 ? QStringLiteral("Work") : QStringLiteral("Family");
        rows.push_back(e);
    }
    return rows;
}

// Find typed one letter more, then one less: the list refilled and laid out each time.
void BM_PickerFilterPerKeyStroke(benchmark::State& state) {
    const std::vector<CContactEntry> book = Book(5000);
    CContactListCtrl list;
    list.resize(400, 500);
    list.show();
    ContactPickerRules::Query query;
    list.Fill(book, query);
    QApplication::processEvents();
    const QString finds[] = {QString(), QStringLiteral("b"), QStringLiteral("bc")};
    int step = 0;
    for (auto _ : state) {
        query.find = finds[step % 3];
        ++step;
        list.Fill(book, query);
        list.repaint();
        benchmark::DoNotOptimize(list.Shown().size());
    }
}
BENCHMARK(BM_PickerFilterPerKeyStroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempProfile profile;
    g_profile = &profile;
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
