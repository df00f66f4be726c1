/*
 * Runs an export and an import through their dialogs, with a temporary folder for the text file
 * and injected choosers in place of the system's file dialogs. The export test seeds the store
 * before Start and reads the written file back; it is finished when the click on its button
 * returns. The import test writes its file by hand and then looks for the records in the session
 * and on disk. The import runs on the worker, so that test has to wait for it.
 */
#include "UiFixture.h"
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

class TransferDialog : public UiTest {};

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
        // itemAt gives null for a role the row does not fill, and the cast gives null for a widget
        // that is not a label, so only real labels are collected, row by row.
        for (auto role : {QFormLayout::LabelRole, QFormLayout::SpanningRole}) {
            QLayoutItem* item = form->itemAt(row, role);
            if (auto* label = qobject_cast<QLabel*>(item ? item->widget() : nullptr)) {
                labels << label->text();
            }
        }
    }
    EXPECT_EQ(labels, (QStringList{"Save As", "Nama  :", "Type    :", "Location :"}));
    QString started;
    // Keeps the folder the dialog proposes and answers with the temporary one, so Location moves
    // from home to dir.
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
    // The name was typed as "backup"; the export adds ".txt" itself.
    QFile f(dir.filePath(QStringLiteral("backup.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    // The first two bytes are the byte-order mark and are skipped; the rest is read as UTF-16.
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(f.readAll().constData() + 2));
    // The time comes from the defaults of UiSms: day 21, month 12, year 26, at 10:30:00.
    EXPECT_TRUE(text.contains(QStringLiteral("Inbox\t21/12/26  10:30:00")));
    EXPECT_TRUE(
        boxes.SawBox(QStringLiteral("Exporting SMS finished. 2 messages has been processed."),
                     QStringLiteral("Info")));
}

// The chooser's pattern follows the format; the import runs on the worker, shows its
// progress and the records reach the store.
TEST_F(TransferDialog, ImportShowsProgressAndFillsTheStore) {
    Start();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    {
        // The block ends the file's life here, so everything is written and closed before the
        // import opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString lines = QStringLiteral("Inbox\t01/02/26  08:09:10\t0811\tAnn\tfirst \r\n"
                                             "Sent\t01/02/26  08:09:11\t0812\tBob\tsecond \r\n");
        f.write("\xFF\xFE", 2);
        // size() counts 16-bit units, so the number of bytes is twice that.
        f.write(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2);
    }
    CDlgImport d(Session(), Frame());
    d.show();
    // With no file name, accept must warn and leave the dialog open, not start an import.
    d.accept();
    EXPECT_TRUE(
        boxes.SawBox(QStringLiteral("Please fill the import filename"), QStringLiteral("Info")));
    EXPECT_TRUE(d.isVisible());

    QStringList patterns;
    d.SetFileChooser([&](QWidget*, const QString& pattern) {
        patterns.append(pattern);
        return path;
    });
    d.findChild<QRadioButton*>("rdoMPhone")->click();
    QTest::mouseClick(d.findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
    // Switching back to this format last also leaves it selected for the import below, which is
    // the format of the file written above.
    d.findChild<QRadioButton*>("rdoOwn")->click();
    QTest::mouseClick(d.findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
    EXPECT_EQ(patterns, (QStringList{"*.csv", "*.txt"}));
    EXPECT_EQ(d.findChild<QLineEdit*>("m_edtPath")->text(), path);

    d.accept();
    EXPECT_TRUE(d.IsImporting());
    // Must not close the dialog while the worker is still importing into it; it is gone once the
    // worker is idle and the events are handled.
    d.reject();
    EXPECT_TRUE(d.isVisible()) << "the import ends before the dialog closes";
    ASSERT_TRUE(WaitIdle());
    QApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
    // The dialog is hidden but not yet destroyed, so its last progress text can still be read.
    EXPECT_EQ(d.findChild<QLabel*>("m_lblProgress")->text(),
              QStringLiteral("importing SMS line 2/2"));
    int found = 0;
    for (const CSMS& r : Session().Store().Records()) {
        found += r.m_strText == QStringLiteral("first") || r.m_strText == QStringLiteral("second");
    }
    EXPECT_EQ(found, 2);
    EXPECT_EQ(OnDisk().size(), 2u) << "the import saved the store";
}

} // namespace
