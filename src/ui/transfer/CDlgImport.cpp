// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/CDlgImport.h"

#include "main/ListFont.h"

#include "app/CMarvosa_smsDoc.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopSession.h"
#include "desktop/LabelFromWorker.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "profile/ProfileContext.h"
#include "transfer/SmsImporter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgImport::CDlgImport(DesktopSession& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("CDlgImport"));
    setFont(ListFont::FromSettings(m_session.Paths()));
    setWindowTitle(tr("Import"));
    m_rdoOwn = new QRadioButton(tr("File Marvosa SMS ( *.txt )"), this);
    m_rdoOwn->setObjectName(QStringLiteral("rdoOwn"));
    m_rdoSimple = new QRadioButton(tr("File Simple SMS ( *.txt )"), this);
    m_rdoSimple->setObjectName(QStringLiteral("rdoSimple"));
    m_rdoMPhone = new QRadioButton(tr("File MPhone ( *.csv )"), this);
    m_rdoMPhone->setObjectName(QStringLiteral("rdoMPhone"));
    m_rdoOwn->setChecked(true);
    m_edtPath = new QLineEdit(this);
    m_edtPath->setObjectName(QStringLiteral("m_edtPath"));
    m_edtPath->setAccessibleName(tr("File"));
    m_edtPath->setMinimumWidth(320);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setToolTip(tr("Choose the file"));
    browse->setAccessibleName(tr("Choose the file"));
    browse->setFixedWidth(36);
    m_lblProgress = new QLabel(this);
    m_lblProgress->setObjectName(QStringLiteral("m_lblProgress"));
    m_lblProgress->setAccessibleDescription(tr("Import progress"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    m_btnOk = buttons->button(QDialogButtonBox::Ok);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(tr("File"), this));
    file->addWidget(m_edtPath, 1);
    file->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("File Import Type :"), this));
    layout->addWidget(m_rdoOwn);
    layout->addWidget(m_rdoSimple);
    layout->addWidget(m_rdoMPhone);
    layout->addLayout(file);
    layout->addWidget(m_lblProgress);
    layout->addWidget(buttons);
    connect(browse, &QPushButton::clicked, this, &CDlgImport::OnBrowse);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgImport::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgImport::reject);
    m_chooser = [](QWidget* owner, const QString& pattern) {
        return QFileDialog::getOpenFileName(owner, tr("File Open"), QString(), pattern);
    };
    m_edtPath->setFocus();
}

int CDlgImport::Format() const {
    // Own is the fallback, so a state with no button checked still gives a format. The result is
    // an int because the header does not know ImportFormat; Pattern() and accept() cast it back.
    return int(m_rdoMPhone->isChecked()   ? ImportFormat::MPhone
               : m_rdoSimple->isChecked() ? ImportFormat::Simple
                                          : ImportFormat::Own);
}

QString CDlgImport::Pattern() const {
    return SmsImporter::FilePattern(static_cast<ImportFormat>(Format()));
}

void CDlgImport::OnBrowse() {
    // Calling an empty std::function would throw, so a missing chooser counts as a cancelled
    // choice, and a path already typed stays.
    const QString path = m_chooser ? m_chooser(this, Pattern()) : QString();
    if (!path.isEmpty()) {
        m_edtPath->setText(path);
    }
}

// Cancel during an import stops it before its next line; what was read is kept and saved, and
// the dialog closes when the import has ended.
void CDlgImport::reject() {
    if (!m_bImporting) {
        QDialog::reject();
        return;
    }
    m_session.Worker().RequestStop();
}

void CDlgImport::accept() {
    if (m_bImporting) {
        return;
    }
    const QString path = m_edtPath->text();
    if (path.isEmpty()) {
        m_session.Ui().MessageBox(tr("Please fill the import filename"), tr("Info"));
        return;
    }
    if (!m_session.HasStore()) {
        m_lblProgress->setText(tr("Busy: the messages are still being read"));
        return;
    }
    const auto format = static_cast<ImportFormat>(Format());
    DesktopSession& session = m_session;
    QPointer<QLabel> label(m_lblProgress);
    m_bImporting = true;
    m_btnOk->setEnabled(false);
    const bool started = m_session.Worker().Start(
        tr("Import"),
        [&session, label, path, format](OperationControl& control) {
            SmsImporter importer(session.Store(), session.Ui(), session.Profile().ContactNames(),
                                 &session.Notifier());
            importer.SetProgress(LabelFromWorker(label));
            importer.SetCancelCheck([&control] { return control.Cancelled(); });
            return importer.Import(path, format);
        },
        this,
        [this](bool) {
            m_bImporting = false;
            m_btnOk->setEnabled(true);
            QDialog::accept();
        });
    if (!started) {
        m_bImporting = false;
        m_btnOk->setEnabled(true);
        m_lblProgress->setText(
            tr("Busy: %1 is still running").arg(m_session.Worker().CurrentName()));
    }
}
