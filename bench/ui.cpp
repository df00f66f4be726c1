// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program with a store of 100,000 messages (--records=N for another size, e.g.
// 1000000), offscreen: start-up to the first painted window, showing a folder with its first
// paint, sorting by each column, scrolling a page; the status line and progress bar during a
// retrieval. At the end: the window's memory against mrsms-cli list's, the interface thread's
// longest busy stretch when a message is read, and a retrieval's CPU against the command line's.
#include "BenchMessage.h"
#include "TempProfile.h"
#include "WindowFigures.h"
#include "app/CMarvosa_smsDoc.h"
#include "conversations/ConversationListModel.h"
#include "conversations/ConversationThreadModel.h"
#include "conversations/ConversationsPane.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "main/CMainFrame.h"
#include "main/CMarvosa_smsApp.h"
#include "main/CMarvosa_smsView.h"
#include "main/CSmsListCtrl.h"
#include "main/SmsListModel.h"
#include "services/RecordingUserInterface.h"
#include "settings/CSetting.h"
#include "transfer/CDlgImport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextStream>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

namespace {

int kRecords = 100000;

// Benchmark functions receive nothing but their state, so the profile reaches them through this
// pointer. It is not owned; main sets it before the benchmarks run and keeps the profile alive
// until after the last Program.
TempProfile* g_profile = nullptr;

// Writes the store and settings once, under the paths that every Program is later started with.
void MakeStore(const DataPaths& paths) {
    RecordingUserInterface quiet;
    CMarvosa_smsDoc doc(paths, quiet);
    for (int i = 0; i < kRecords; ++i) {
        CSMS r = BenchMessage(i);
        // Name and number use the same remainder, so they stay paired: record 501 comes from
        // "Sender 1" with +62812000001.
        r.m_strFrom = QStringLiteral("Sender %1").arg(i % 500);
        r.m_strFromNumber = QStringLiteral("+62812%1").arg(i % 500, 6, 10, QLatin1Char('0'));
        r.m_strFolder = QStringLiteral("Inbox");
        // Every third record is unread, 33,334 of the 100,000, so the list has both kinds to
        // paint.
        r.m_bRead = i % 3 == 0 ? 0 : 1;
        doc.AddRecord(r);
    }
    doc.SaveStore();
    CSetting s(paths);
    s.SetIsShowSplash(0);
    s.SetIsGetSmsWhenActive(0);
}

// One running program. The boxes are declared before the app, which is given their address, so
// they are destroyed after it. Start must be called before app is used.
struct Program {
    RecordingUserInterface boxes;
    std::unique_ptr<CMarvosa_smsApp> app;
    void Start() {
        app = std::make_unique<CMarvosa_smsApp>(g_profile->Paths(), QString(), &boxes);
        app->StartUp({});
        // A fixed size keeps the painted area the same from run to run. grab() then paints at
        // once, without an event loop.
        app->MainFrame()->resize(1000, 700);
        app->MainFrame()->grab(); // the first paint
    }
};

void BM_StartUpToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        Program p;
        p.Start();
        state.PauseTiming();
        p.app->MainFrame()->close();
        // Destroyed by hand while the clock is stopped; left to the end of the scope, the shutdown
        // would count as start-up time.
        p.app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShowFolderAndPaint(benchmark::State& state) {
    Program p;
    p.Start();
    CMarvosa_smsView* view = p.app->MainFrame()->View();
    for (auto _ : state) {
        // The program is started once, outside the loop. Grabbing the viewport after the change
        // makes painting part of each round.
        view->ShowFolder(QStringLiteral("Inbox"));
        view->List()->viewport()->grab();
    }
    // MakeStore puts every record into Inbox, so this shows whether the list was full during the
    // measurement.
    state.counters["rows"] = view->Model()->ItemCount();
    p.app->MainFrame()->close();
}
BENCHMARK(BM_ShowFolderAndPaint)->Unit(benchmark::kMillisecond);

void BM_SortByColumn(benchmark::State& state) {
    Program p;
    p.Start();
    CMarvosa_smsView* view = p.app->MainFrame()->View();
    const int key = int(state.range(0));
    for (auto _ : state) {
        view->Model()->SetSortKey(key);
        view->List()->viewport()->grab();
        state.PauseTiming();
        // Key 1 goes to 4 and the keys -1, 2, 3 and 4 go to 1, so the timed call never sets the
        // key already in force.
        view->Model()->SetSortKey(key == 1 ? 4 : 1); // each round sorts from another order
        state.ResumeTiming();
    }
    p.app->MainFrame()->close();
}
BENCHMARK(BM_SortByColumn)->Arg(1)->Arg(-1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_ScrollAPage(benchmark::State& state) {
    Program p;
    p.Start();
    CSmsListCtrl* list = p.app->MainFrame()->View()->List();
    QScrollBar* bar = list->verticalScrollBar();
    int page = 0;
    for (auto _ : state) {
        // Moves on a page each round and wraps near the end. With a page step of 30 and a maximum
        // of 99970, round 3332 goes to 99960 and round 3333 to 20. The list must be longer than
        // the window, as a maximum of 0 cannot divide.
        bar->setValue((++page * bar->pageStep()) % bar->maximum());
        list->viewport()->grab();
    }
    p.app->MainFrame()->close();
}
BENCHMARK(BM_ScrollAPage)->Unit(benchmark::kMicrosecond);

// One key stroke in the tool bar's filter over the 100,000 Inbox messages, up to the next
// paint of the list: 0 the first letter, 1 a second one (narrowing what the first left), 2 a
// character no message holds (every text searched), 3 Backspace back to one letter (the whole
// folder searched again), 4 Backspace to an empty field (the whole folder shown again).
void BM_FilterKeyStroke(benchmark::State& state) {
    Program p;
    p.Start();
    CMainFrame* frame = p.app->MainFrame();
    QLineEdit* edit = frame->findChild<QLineEdit*>(QStringLiteral("m_edtFilter"));
    CSmsListCtrl* list = frame->View()->List();
    const struct {
        const char* before;
        const char* key; // "" : Backspace
    } strokes[] = {{"", "q"}, {"q", "x"}, {"", "#"}, {"qx", ""}, {"q", ""}};
    const auto& stroke = strokes[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(QString::fromLatin1(stroke.before));
        list->viewport()->grab();
        state.ResumeTiming();
        if (*stroke.key) {
            edit->insert(QString::fromLatin1(stroke.key));
        } else {
            edit->backspace();
        }
        list->viewport()->grab();
    }
    state.counters["rows"] = frame->View()->Model()->ItemCount();
    frame->close();
}
BENCHMARK(BM_FilterKeyStroke)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Ctrl+A in the 100,000 Inbox messages and a read mark on all of them (0 unread, 1 read), up
// to the next paint; the store's marks included.
void BM_MarkAllSelected(benchmark::State& state) {
    Program p;
    p.Start();
    CMarvosa_smsView* view = p.app->MainFrame()->View();
    const bool read = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        view->List()->clearSelection();
        view->List()->selectAll();
        view->MarkSelected(!read);
        view->List()->viewport()->grab();
        state.ResumeTiming();
        view->List()->selectAll();
        view->MarkSelected(read);
        view->List()->viewport()->grab();
    }
    state.counters["unread"] = view->NewCount();
    p.app->MainFrame()->close();
}
BENCHMARK(BM_MarkAllSelected)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Delete of 40,000 selected messages of the open Sent folder (no question): one change of the
// store, up to the next paint.
void BM_DeleteSelected(benchmark::State& state) {
    constexpr int kFolder = 40000;
    Program p;
    p.Start();
    CSetting(g_profile->Paths()).SetIsConfirmDelSms(0);
    CMarvosa_smsView* view = p.app->MainFrame()->View();
    CMarvosa_smsDoc& store = p.app->Session()->Store();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kFolder; ++i) {
            CSMS r = BenchMessage(i);
            r.m_strFolder = QStringLiteral("Sent");
            r.m_bRead = 1;
            store.AddRecord(r);
        }
        view->OpenFolderTab(QStringLiteral("Sent"));
        view->List()->selectAll();
        view->List()->viewport()->grab();
        state.ResumeTiming();
        view->DeleteSelected();
        view->List()->viewport()->grab();
    }
    state.counters["rows"] = kFolder;
    p.app->MainFrame()->close();
}
BENCHMARK(BM_DeleteSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Delete All SMS" of a folder of 40,000 messages that is open in the list: the store drops
// them and the list follows (one pass), up to the next paint.
void BM_DeleteAllOfAnOpenFolder(benchmark::State& state) {
    constexpr int kFolder = 40000;
    Program p;
    p.Start();
    CMarvosa_smsView* view = p.app->MainFrame()->View();
    CMarvosa_smsDoc& store = p.app->Session()->Store();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kFolder; ++i) {
            CSMS r = BenchMessage(i);
            r.m_strFolder = QStringLiteral("Sent");
            r.m_bRead = 1;
            store.AddRecord(r);
        }
        view->OpenFolderTab(QStringLiteral("Sent"));
        view->List()->viewport()->grab();
        state.ResumeTiming();
        store.RemoveFolder(QStringLiteral("Sent"));
        view->List()->viewport()->grab();
    }
    state.counters["rows"] = kFolder;
    p.app->MainFrame()->close();
}
BENCHMARK(BM_DeleteAllOfAnOpenFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

// The Import dialog reading an export of 200,000 Inbox lines into the store while the Inbox
// is open in the list, up to the dialog's close and the next paint.
void BM_WindowImport(benchmark::State& state) {
    constexpr int kLines = 200000;
    Program p;
    p.Start();
    CMarvosa_smsView* view = p.app->MainFrame()->View();
    DesktopSession& session = *p.app->Session();
    const QString path = g_profile->File(QStringLiteral("import.txt"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Texts of their own each round, so that nothing is dropped as already stored.
        QString lines;
        lines.reserve(kLines * 60);
        for (int i = 0; i < kLines; ++i) {
            lines += QStringLiteral("Inbox\t%1/%2/25  %3:%4:%5\t+6281%6\tSender %7\tround %8 "
                                    "line %9 \r\n")
                         .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                         .arg(i / 28 % 12 + 1, 2, 10, QLatin1Char('0'))
                         .arg(i / 336 % 24, 2, 10, QLatin1Char('0'))
                         .arg(i / 8064 % 60, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'))
                         .arg(i % 500)
                         .arg(i % 500)
                         .arg(round)
                         .arg(i);
        }
        ++round;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("\xFF\xFE", 2) != 2 ||
            file.write(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2) !=
                lines.size() * 2) {
            state.SkipWithError("the import file cannot be written");
            break;
        }
        file.close();
        view->ShowFolder(QStringLiteral("Inbox"));
        CDlgImport dialog(session, p.app->MainFrame());
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("m_edtPath"))->setText(path);
        state.ResumeTiming();
        dialog.accept();
        while (session.Worker().IsBusy() || dialog.isVisible()) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        view->List()->viewport()->grab();
    }
    state.counters["lines"] = kLines;
    state.counters["rows"] = view->Model()->ItemCount();
    p.app->MainFrame()->close();
}
BENCHMARK(BM_WindowImport)->Unit(benchmark::kMillisecond)->Iterations(2);

// Counts the paints of one widget and remembers what it showed at the last one.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* widget, std::function<QString()> shown)
        : m_widget(widget), m_shown(std::move(shown)) {
        widget->installEventFilter(this);
    }
    ~PaintCounter() override { m_widget->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastShown = m_shown();
        }
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
    QString lastShown;

private:
    QWidget* m_widget;
    std::function<QString()> m_shown;
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// 10,000 status texts and 5,000 progress steps from the worker, as the reading of a listing
// gives them (one text a line, one step an entry); the argument is the pause between lines in
// microseconds (0: as fast as they come). Counts the paints of the status line and the
// progress bar and the interface thread's CPU time, up to the paint of the last text.
void BM_StatusTextsOfARetrieval(benchmark::State& state) {
    constexpr int kLines = 10000;
    Program p;
    p.Start();
    CMarvosa_smsView* view = p.app->MainFrame()->View();
    DesktopSession& session = *p.app->Session();
    QLabel* label = view->StatusLine();
    QProgressBar* bar =
        p.app->MainFrame()->findChild<QProgressBar*>(QStringLiteral("progressOperation"));
    const auto pause = std::chrono::microseconds(state.range(0));
    const QString last = QStringLiteral("reading SMS : %1").arg(kLines);
    double cpuMs = 0;
    int labelPaints = 0;
    int barPaints = 0;
    for (auto _ : state) {
        PaintCounter onLabel(label, [label] { return label->text(); });
        PaintCounter onBar(bar, [bar] { return bar->text(); });
        const double cpuBefore = ThreadCpuMs();
        view->SetBusy(true);
        session.Worker().Start(
            QStringLiteral("bench"),
            [&session, pause](OperationControl& control) {
                for (int line = 1; line <= kLines; ++line) {
                    session.Ui().SetStatus(QStringLiteral("reading SMS : %1").arg(line));
                    if (line % 2 == 0) {
                        control.Progress(QStringLiteral("reading SMS"), line / 2, kLines / 2);
                    }
                    if (pause.count() > 0) {
                        std::this_thread::sleep_for(pause);
                    }
                }
                return true;
            },
            view, [](bool) {});
        while (session.Worker().IsBusy() || onLabel.lastShown != last) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents); // no spinning
        }
        view->SetBusy(false);
        cpuMs += ThreadCpuMs() - cpuBefore;
        labelPaints += onLabel.paints;
        barPaints += onBar.paints;
    }
    state.counters["label_paints"] =
        benchmark::Counter(labelPaints, benchmark::Counter::kAvgIterations);
    state.counters["bar_paints"] =
        benchmark::Counter(barPaints, benchmark::Counter::kAvgIterations);
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    p.app->MainFrame()->close();
}
BENCHMARK(BM_StatusTextsOfARetrieval)
    ->Arg(0)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// 100,000 records in 2,000 conversations, one of them of 5,000 messages, received and sent;
// the window with the Conversations view open.
constexpr int kConversations = 2000;
constexpr int kLongConversation = 5000;

QString ConversationNumber(int n) {
    return QStringLiteral("+62813%1").arg(n, 7, 10, QLatin1Char('0'));
}

const DataPaths& ConversationProfile() {
    static TempProfile profile;
    static bool made = false;
    if (!made) {
        made = true;
        RecordingUserInterface quiet;
        CMarvosa_smsDoc doc(profile.Paths(), quiet);
        std::vector<CSMS> records;
        records.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            CSMS r = BenchMessage(i);
            // The first 5,000 are one person's; the rest go round the other 1,999.
            const int party = i < kLongConversation ? 0 : 1 + i % (kConversations - 1);
            const bool received = i % 2 == 0;
            r.m_strFolder = received ? QStringLiteral("Inbox") : QStringLiteral("Sent");
            (received ? r.m_strFromNumber : r.m_strToNumber) = ConversationNumber(party);
            (received ? r.m_strFrom : r.m_strToName) = QStringLiteral("Person %1").arg(party);
            r.m_bRead = party == 0 || i % 3 != 0 ? 1 : 0;
            records.push_back(r);
        }
        doc.AddRecords(records);
        doc.SaveStore();
        CSetting s(profile.Paths());
        s.SetIsShowSplash(0);
        s.SetIsGetSmsWhenActive(0);
    }
    return profile.Paths();
}

struct ConversationProgram {
    RecordingUserInterface boxes;
    std::unique_ptr<CMarvosa_smsApp> app;
    ConversationsPane* pane = nullptr;
    void Start() {
        app = std::make_unique<CMarvosa_smsApp>(ConversationProfile(), QString(), &boxes);
        app->StartUp({});
        app->MainFrame()->resize(1000, 700);
        app->MainFrame()
            ->findChild<QToolButton*>(QStringLiteral("m_chkConversations"))
            ->setChecked(true);
        pane = app->MainFrame()->View()->Conversations();
        app->MainFrame()->grab();
    }
};

// The conversation list grouped anew from the window's copy of the records, to its first paint.
void BM_ConversationListFill(benchmark::State& state) {
    ConversationProgram p;
    p.Start();
    for (auto _ : state) {
        p.pane->Conversations()->Fill();
        p.pane->ConversationView()->viewport()->grab();
    }
    state.counters["conversations"] = p.pane->Conversations()->rowCount();
    p.app->MainFrame()->close();
}
BENCHMARK(BM_ConversationListFill)->Unit(benchmark::kMillisecond);

// Opening the conversation of 5,000 messages: its messages in time order, laid out, scrolled to
// the newest and painted.
void BM_OpenLongConversation(benchmark::State& state) {
    ConversationProgram p;
    p.Start();
    const QString longKey = p.pane->Conversations()->List().At(0).key;
    const QString otherKey = p.pane->Conversations()->List().At(1).key;
    for (auto _ : state) {
        state.PauseTiming();
        p.pane->Open(otherKey);
        QApplication::processEvents();
        state.ResumeTiming();
        p.pane->Open(longKey);
        p.pane->ThreadView()->viewport()->grab();
    }
    state.counters["messages"] = p.pane->Thread()->rowCount();
    p.app->MainFrame()->close();
}
BENCHMARK(BM_OpenLongConversation)->Unit(benchmark::kMillisecond);

// The next batch of earlier messages of that conversation, once its view is scrolled to the
// top, to the next paint.
void BM_ShowEarlierMessages(benchmark::State& state) {
    ConversationProgram p;
    p.Start();
    const QString longKey = p.pane->Conversations()->List().At(0).key;
    const QString otherKey = p.pane->Conversations()->List().At(1).key;
    QScrollBar* bar = p.pane->ThreadView()->verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        p.pane->Open(otherKey);
        p.pane->Open(longKey);
        p.pane->ThreadView()->viewport()->grab();
        state.ResumeTiming();
        bar->setValue(bar->minimum());
        QApplication::processEvents(); // the batch comes on the next turn of the event loop
        p.pane->ThreadView()->viewport()->grab();
    }
    state.counters["rows"] = p.pane->Thread()->rowCount();
    p.app->MainFrame()->close();
}
BENCHMARK(BM_ShowEarlierMessages)->Unit(benchmark::kMillisecond);

// Takes --records=N and --window-memory=FOLDER out of the arguments.
QString TakeOptions(int& argc, char** argv) {
    QString memoryOf;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--records=")) {
            kRecords = std::max(1, arg.mid(10).toInt());
        } else if (arg.startsWith("--window-memory=")) {
            memoryOf = QString::fromLocal8Bit(arg.mid(16));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return memoryOf;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && qstrcmp(argv[1], "--peak-of") == 0) {
        QStringList args;
        for (int i = 3; i < argc; ++i) {
            args << QString::fromLocal8Bit(argv[i]);
        }
        return WindowFigures::ReportPeakOf(QString::fromLocal8Bit(argv[2]), args);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString memoryOf = TakeOptions(argc, argv);
    QApplication app(argc, argv);
    if (!memoryOf.isEmpty()) {
        return WindowFigures::ReportWindowMemory(memoryOf);
    }
    // The benchmarks change their store (imports, deletes); the figures start from the store
    // as it was made.
    TempProfile made;
    MakeStore(made.Paths());
    TempProfile profile;
    WindowFigures::CopyProfile(made, profile, true);
    g_profile = &profile;
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    const QString cli = QStringLiteral(MRSMS_CLI_BIN);
    {
        TempProfile copy;
        WindowFigures::CopyProfile(made, copy, true);
        WindowFigures::Memory(copy.Dir(), cli, kRecords);
    }
    {
        TempProfile copy;
        WindowFigures::CopyProfile(made, copy, true);
        RecordingUserInterface boxes;
        CMarvosa_smsApp window(copy.Paths(), QString(), &boxes);
        window.StartUp({});
        window.MainFrame()->resize(1000, 700);
        window.MainFrame()->grab();
        WindowFigures::ReadMessages(window, 3);
        window.MainFrame()->close();
    }
    WindowFigures::Retrieval(made, false, cli, kRecords);
    WindowFigures::Retrieval(made, true, cli, kRecords);
    return 0;
}
