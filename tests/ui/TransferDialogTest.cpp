// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "main/SmsListModel.h"
#include "transfer/CDlgExport.h"
#include "transfer/CDlgImport.h"

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Drives the export and import dialogs against a real session on a temporary profile, then checks
// the files written, the boxes shown and the records stored. WriteExport makes input in the
// program's own text format and StartImport feeds it to an import dialog through its path field
// and OK button. The import runs on the session's worker, so a test must call WaitIdle, and
// process events, before it looks at the store, the list or the closed dialog. Tests that need
// existing messages call SeedStore before Start, and dialogs are made after Start because they
// take the session and main frame.
class TransferDialog : public UiTest {
protected:
    // An export file of count Inbox lines, each of its own minute, in the profile's folder.
    QString WriteExport(int count) {
        // A line has 42 characters plus the digits of its index, so reserving 48 per line covers
        // indexes of up to six digits without a reallocation.
        QString lines;
        lines.reserve(count * 48);
        for (int i = 0; i < count; ++i) {
            // Index 61 gives day 61 % 28 + 1 = 06 and time 01:01:00. The day repeats after 28
            // lines and the clock after 1440, so stamps are distinct for the first 10080 lines,
            // their least common multiple. Stopping at day 28 keeps every date valid.
            lines += QStringLiteral("Inbox\t%1/01/26  %2:%3:00\t0811\tAnn\tline %4 \r\n")
                         .arg(i % 28 + 1, 2, 10, QChar(u'0'))
                         .arg(i / 60 % 24, 2, 10, QChar(u'0'))
                         .arg(i % 60, 2, 10, QChar(u'0'))
                         .arg(i);
        }
        const QString path = profile.File(QStringLiteral("in.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes FF FE are the little-endian UTF-16 byte order mark. The code units written
        // next are in the host's order, so mark and text agree on a little-endian machine.
        f.write("\xFF\xFE", 2);
        // size() counts 16-bit code units while write() wants bytes, hence the doubling. The file
        // is closed when f goes out of scope, so its content is complete before the caller uses
        // the path.
        f.write(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2);
        return path;
    }
    // Fills in the path directly instead of using the file chooser. The import must already be
    // under way when the click returns; the caller then waits for it or cancels it.
    void StartImport(CDlgImport& d, const QString& path) {
        d.show();
        d.findChild<QLineEdit*>("m_edtPath")->setText(path);
        QTest::mouseClick(d.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        EXPECT_TRUE(d.IsImporting());
    }
};

// The export starts in the home folder (not "\") and joins folder and name with "/".
TEST_F(TransferDialog, ExportStartsAtHomeAndWritesIntoTheChosenFolder) {
    SeedStore({UiSms(Folder::Inbox(), "Ann", "one"), UiSms(Folder::Sent(), "", "two")});
    Start();
    QTemporaryDir dir;
    CDlgExport d(Session(), Frame());
    EXPECT_EQ(d.Location(), QDir::homePath());
    auto* form = d.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    QStringList labels;
    for (int row = 0; row < form->rowCount(); ++row) {
        // Labels that share a row with a field have the label role, while a heading across both
        // columns has the spanning role. A row lacks one or the other, so itemAt may return null,
        // and the casts let such cells drop out.
        for (auto role : {QFormLayout::LabelRole, QFormLayout::SpanningRole}) {
            QLayoutItem* item = form->itemAt(row, role);
            if (auto* label = qobject_cast<QLabel*>(item ? item->widget() : nullptr)) {
                labels << label->text();
            }
        }
    }
    EXPECT_EQ(labels, (QStringList{"Save As", "Nama  :", "Type    :", "Location :"}));
    QString started;
    // The replaced chooser notes the folder it is offered and returns the temporary one, so the
    // click on Browse completes without a real folder dialog waiting for input.
    d.SetFolderChooser([&](QWidget*, const QString& start) {
        started = start;
        return dir.path();
    });
    QTest::mouseClick(d.findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
    EXPECT_EQ(started, QDir::homePath());
    EXPECT_EQ(d.Location(), dir.path());
    auto* name = d.findChild<QLineEdit*>("m_edtName");
    name->setText(QStringLiteral("backup"));
    QTest::mouseClick(d.findChild<QPushButton*>("btnExport"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    QFile f(dir.filePath(QStringLiteral("backup.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray bytes = f.readAll();
    // Skips the two bytes of the byte order mark and halves the rest, since fromUtf16 takes a
    // length in code units, not bytes.
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Inbox\t21/12/26  10:30:00")));
    EXPECT_TRUE(
        boxes.SawBox(QStringLiteral("Exporting SMS finished. 2 messages has been processed."),
                     QStringLiteral("Info")));
}

// A name that is taken is replaced only when the user says so; a folder of that name is never
// written over.
TEST_F(TransferDialog, ExportAsksBeforeReplacingAFile) {
    SeedStore({UiSms(Folder::Inbox(), "Ann", "one")});
    Start();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.txt"));
    {
        // The inner scope closes the file, so "old" is on disk before the dialog looks at it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    auto readBack = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    CDlgExport d(Session(), Frame());
    // The location ends in a slash on purpose: the question expected below holds path with a
    // single slash, so joining folder and name must not double it.
    d.findChild<QLineEdit*>("m_edtLocation")->setText(dir.path() + QLatin1Char('/'));
    auto* name = d.findChild<QLineEdit*>("m_edtName");
    auto* exportButton = d.findChild<QPushButton*>("btnExport");

    name->setText(QStringLiteral("folder"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.boxes.last().text.endsWith(QStringLiteral("folder.txt is a folder; choose "
                                                                "another name.")))
        << boxes.boxes.last().text.toStdString();
    // Rejected is also the result a QDialog starts with, so this says that the dialog was not
    // accepted, not that it was closed.
    EXPECT_EQ(d.result(), QDialog::Rejected);

    name->setText(QStringLiteral("backup"));
    // The answer is queued before the click because the question is asked and answered while the
    // click is handled. The box list keeps growing through the test, hence a count of 2 here.
    boxes.QueueAnswers({MsgAnswer::No});
    QTest::mouseClick(exportButton, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes.last().text, path + QStringLiteral(" already exists. Replace it?"));
    EXPECT_EQ(boxes.boxes.last().caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(boxes.boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(readBack(), QByteArray("old"));
    EXPECT_EQ(d.result(), QDialog::Rejected) << "the dialog stays for another name";

    boxes.QueueAnswers({MsgAnswer::Yes});
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(readBack().startsWith("\xFF\xFE"));
}

// The chooser's pattern follows the format; the import runs on the worker, shows its
// progress and the records reach the store.
TEST_F(TransferDialog, ImportShowsProgressAndFillsTheStore) {
    Start();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString lines = QStringLiteral("Inbox\t01/02/26  08:09:10\t0811\tAnn\tfirst \r\n"
                                             "Sent\t01/02/26  08:09:11\t0812\tBob\tsecond \r\n");
        f.write("\xFF\xFE", 2);
        f.write(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2);
    }
    CDlgImport d(Session(), Frame());
    d.show();
    // The path is still empty, so accepting must only show a box and leave the dialog open.
    d.accept();
    EXPECT_TRUE(
        boxes.SawBox(QStringLiteral("Please fill the import filename"), QStringLiteral("Info")));
    EXPECT_TRUE(d.isVisible());

    QStringList patterns;
    d.SetFileChooser([&](QWidget*, const QString& pattern) {
        patterns.append(pattern);
        return path;
    });
    // The program's own format is picked last, so it is the one in force when the tab-separated
    // file is imported further down.
    d.findChild<QRadioButton*>("rdoMPhone")->click();
    QTest::mouseClick(d.findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
    d.findChild<QRadioButton*>("rdoOwn")->click();
    QTest::mouseClick(d.findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
    EXPECT_EQ(patterns, (QStringList{"*.csv", "*.txt"}));
    EXPECT_EQ(d.findChild<QLineEdit*>("m_edtPath")->text(), path);

    d.accept();
    EXPECT_TRUE(d.IsImporting());
    ASSERT_TRUE(WaitIdle());
    QApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.findChild<QLabel*>("m_lblProgress")->text(),
              QStringLiteral("importing SMS line 2/2"));
    int found = 0;
    for (const CSMS& r : Session().Store().Records()) {
        // Each comparison adds 0 or 1. The lines in the file end in a space before the line break,
        // so a match also shows that the space is not part of the stored text.
        found += r.m_strText == QStringLiteral("first") || r.m_strText == QStringLiteral("second");
    }
    EXPECT_EQ(found, 2);
    EXPECT_EQ(OnDisk().size(), 2u) << "the import saved the store";
}

// The shown folder takes an import's records as one run of rows, sorted in with the others,
// the selection staying on its message (one row at a time made a large import quadratic).
TEST_F(TransferDialog, ImportedMessagesReachTheListInOneStep) {
    // The seeded message is from 15 December and the imported ones are all from January of the
    // same year, so by date they lie on one side of it.
    SeedStore({UiSms(Folder::Inbox(), "Bob", "seeded", "15", "12", 1)});
    Start();
    View()->ShowFolder(Folder::Inbox());
    SmsListModel* model = View()->Model();
    ASSERT_EQ(model->ItemCount(), 1);
    List()->setCurrentIndex(model->index(0, 0));
    const RecordId seeded = model->IdAt(0);
    int inserts = 0;
    // One rowsInserted signal covers one contiguous range, so a count of 1 for 300 messages means
    // they went in together.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&inserts] { ++inserts; });
    CDlgImport d(Session(), Frame());
    StartImport(d, WriteExport(300));
    ASSERT_TRUE(WaitIdle());
    QApplication::processEvents();
    EXPECT_EQ(inserts, 1);
    ASSERT_EQ(model->ItemCount(), 301);
    EXPECT_EQ(model->IdAt(List()->currentIndex().row()), seeded);
    // The order reached by inserting is noted before Fill rebuilds the list from the same query.
    // Any difference means that an insertion and a full fill place rows by different rules.
    std::vector<RecordId> shown;
    for (int row = 0; row < model->ItemCount(); ++row) {
        shown.push_back(model->IdAt(row));
    }
    model->Fill(model->CurrentQuery());
    for (int row = 0; row < model->ItemCount(); ++row) {
        ASSERT_EQ(model->IdAt(row), shown[row]) << "row " << row << " is not where a fill puts it";
    }
}

// Cancel while importing stops the import at its next line: what was read is stored and saved,
// the box says where it stopped, and the dialog closes once the import has ended.
TEST_F(TransferDialog, CancelStopsAnImportAndKeepsWhatWasRead) {
    Start();
    const int lines = 100000;
    CDlgImport d(Session(), Frame());
    StartImport(d, WriteExport(lines));
    auto* progress = d.findChild<QLabel*>("m_lblProgress");
    // Waits for the first progress text, so that the cancel comes after reading has begun. The
    // busy check ends the loop if the import finishes first, and the assertion after it then
    // reports that.
    while (Session().Worker().IsBusy() && progress->text().isEmpty()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(Session().Worker().IsBusy()) << "the import ended before it could be cancelled";
    QTest::mouseClick(d.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    QApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
    const int stored = Session().Store().Count();
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, lines);
    EXPECT_EQ(OnDisk().size(), size_t(stored));
    const QString said = boxes.BoxTexts().join(u'|');
    EXPECT_TRUE(said.contains(QStringLiteral("importing SMS cancelled after line %1/%2; what was "
                                             "read is kept. (%1 added")
                                  .arg(stored)
                                  .arg(lines)))
        << said.toStdString();
}

} // namespace
