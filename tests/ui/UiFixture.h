// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop program on a throw-away profile, driven as a user would: the real main window,
// message boxes answered by a recorder, the dialogs of other features recorded.

#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "main/CMainFrame.h"
#include "main/CMarvosa_smsApp.h"
#include "main/CMarvosa_smsView.h"
#include "main/CSmsListCtrl.h"
#include "main/DialogFactory.h"
#include "main/MirrorRow.h"
#include "services/RecordingUserInterface.h"
#include "settings/CSetting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Readable failures for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// Prints {"a", "b"} as [a, b]. Elements are not quoted, so one that contains a comma and a space
// looks like two.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

// Stands in for the program's other dialogs: no window opens and nothing waits for input. Calls
// are noted in the fields, and the answers come from fields a test can set beforehand.
class RecordingDialogs : public DialogFactory {
public:
    void Compose(QWidget*, const ComposeRequest& request) override { composed.push_back(request); }
    void Dialer(QWidget*, const QString& number, bool autoDial) override {
        dialled.append(number + (autoDial ? QStringLiteral(" (auto)") : QString()));
    }
    bool AddToContact(QWidget*, const QString& number) override {
        contactNumbers.append(number);
        return false;
    }
    // The text is handed over even when quickReplyChosen is false, so a caller has to go by the
    // return value to tell a cancelled choice.
    bool QuickReply(QWidget*, QString& text) override {
        ++quickRepliesShown;
        text = quickReplyText;
        return quickReplyChosen;
    }
    // Overwrites whatever the caller passed in with the preset field and text, and reports the
    // search as confirmed.
    bool Search(QWidget*, int& field, QString& text) override {
        field = searchField;
        text = searchText;
        return true;
    }
    void SmsLog(QWidget*, const QString& path) override { logsShown.append(path); }
    void SmsOptions(QWidget*) override { ++smsOptionsShown; }
    void About(QWidget*) override { ++aboutShown; }
    void SyncPhoneBook(QWidget*) override { opened.append(QStringLiteral("sync")); }
    void ExportSms(QWidget*) override { opened.append(QStringLiteral("export")); }
    void ImportSms(QWidget*) override { opened.append(QStringLiteral("import")); }
    void Settings(QWidget*, DesktopSession&, CMarvosa_smsView&) override { ++settingsShown; }
    void Sounds(QWidget*, DesktopSession&) override { ++soundsShown; }

    std::vector<ComposeRequest> composed;
    QStringList dialled;
    int aboutShown = 0;
    QStringList contactNumbers;
    QStringList logsShown;
    int smsOptionsShown = 0;
    QStringList opened;
    QString quickReplyText;
    bool quickReplyChosen = true;
    int quickRepliesShown = 0;
    int searchField = 1;
    int settingsShown = 0;
    int soundsShown = 0;
    QString searchText;
};

// With the defaults a record is stamped 21/12/26 10:30:00, so two of them tie on time; a test that
// depends on order passes its own day or hour. The id is not set here.
inline CSMS UiSms(const QString& folder, const QString& from, const QString& text,
                  const QString& day = QStringLiteral("21"),
                  const QString& hour = QStringLiteral("10"), int read = 0) {
    CSMS r;
    r.m_strDay = day;
    r.m_strMonth = QStringLiteral("12");
    r.m_strYear = QStringLiteral("26");
    r.m_strHour = hour;
    r.m_strMinute = QStringLiteral("30");
    r.m_strSecond = QStringLiteral("00");
    r.m_strFrom = from;
    r.m_strFromNumber = QStringLiteral("6281234567890");
    r.m_strToNumber = QStringLiteral("+6281999");
    r.m_strToName = QStringLiteral("Ann");
    r.m_strText = text;
    r.m_strFolder = folder;
    r.m_bRead = read;
    return r;
}

// A record as the window's mirror holds it.
inline MirrorRow Row(const CSMS& r) {
    return MirrorRow::Of(r.m_nId, r);
}

// Runs the program for one test. SeedStore and Settings work on the profile's files and can be
// used before Start, while Frame, View, List and Session go through app and need Start to have
// succeeded.
class UiTest : public ::testing::Test {
protected:
    // Writes through a document of its own that is gone before the program starts, with a separate
    // recorder so that its boxes do not mix with those a test counts. Loading first means that the
    // new records join those already stored.
    void SeedStore(const std::vector<CSMS>& records) {
        RecordingUserInterface quiet;
        CMarvosa_smsDoc doc(profile.Paths(), quiet);
        doc.LoadStore();
        for (const CSMS& r : records) {
            doc.AddRecord(r);
        }
        ASSERT_TRUE(doc.SaveStore());
    }
    CSetting Settings() const { return CSetting(profile.Paths()); }

    // Starts the program; device: the phone of this run ("" for the setting).
    void Start(const QString& device = QString()) {
        Settings().SetIsShowSplash(0);
        app = std::make_unique<CMarvosa_smsApp>(profile.Paths(), device, &boxes, &dialogs);
        ASSERT_EQ(app->StartUp({}), CMarvosa_smsApp::Start::Running)
            << boxes.BoxTexts().join("; ").toStdString();
        // A fixed size keeps the layout the same between runs, which helps ClickRow, whose target
        // is computed from the row's position on screen.
        Frame()->resize(900, 640);
        QApplication::processEvents();
    }
    void TearDown() override {
        if (app && Frame()) {
            Frame()->close();
        }
        // Leaves app null, so a second call does nothing and a test may call Start again.
        app.reset();
    }

    CMainFrame* Frame() const { return app->MainFrame(); }
    CMarvosa_smsView* View() const { return Frame()->View(); }
    CSmsListCtrl* List() const { return View()->List(); }
    DesktopSession& Session() const { return *app->Session(); }
    template <typename T> T* Find(const QString& name) const {
        T* w = Frame()->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString Text(int row) const { return View()->Model()->Item(row).m_strText; }
    // What a cell or the preview reads, without the marks that isolate each field's direction.
    static QString Plain(QString shown) {
        // U+2066 to U+2069 are Unicode's directional isolates: three openers and the closing mark.
        // They are invisible but would make a comparison with plain text fail.
        shown.remove(QRegularExpression(QStringLiteral("[\u2066-\u2069]")));
        return shown;
    }
    QString Cell(int row, int column) const {
        return Plain(List()->model()->index(row, column).data().toString());
    }
    QString PreviewShown() const { return Plain(View()->Preview()->toPlainText()); }
    void ClickRow(int row) {
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // list widget itself.
        const QRect r = List()->visualRect(List()->model()->index(row, 2));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, r.center());
    }
    bool WaitIdle(int ms = 30000) {
        QElapsedTimer t;
        t.start();
        while (Session().Worker().IsBusy() && t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Delivers what the worker posted just before it went idle, which the loop may have left
        // in the queue. The result is false only if the worker is still busy after the time limit.
        QApplication::processEvents();
        return !Session().Worker().IsBusy();
    }
    // The stored records as the file on disk has them now.
    std::list<CSMS> OnDisk() const {
        // Loads the file into a fresh document, so the result shows what was really saved and not
        // what the running session holds in memory.
        RecordingUserInterface quiet;
        CMarvosa_smsDoc doc(profile.Paths(), quiet);
        doc.LoadStore();
        return doc.Records().ToList();
    }

    // Members are destroyed in reverse order, so app, declared last, goes before the recorders it
    // has pointers to and before the profile it runs on.
    TempProfile profile;
    RecordingUserInterface boxes;
    RecordingDialogs dialogs;
    std::unique_ptr<CMarvosa_smsApp> app;
};
