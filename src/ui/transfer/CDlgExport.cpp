// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/CDlgExport.h"

#include "main/ListFont.h"

#include "app/CMarvosa_smsDoc.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "transfer/SmsExporter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgExport::CDlgExport(DesktopSession& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("CDlgExport"));
    setFont(ListFont::FromSettings(m_session.Paths()));
    setWindowTitle(tr("Export"));
    m_edtName = new QLineEdit(SmsExporter::DefaultFileName(), this);
    m_edtName->setObjectName(QStringLiteral("m_edtName"));
    m_edtName->setAccessibleName(tr("File name"));
    m_edtType = new QLineEdit(QStringLiteral("*.txt"), this);
    m_edtType->setObjectName(QStringLiteral("m_edtType"));
    m_edtType->setAccessibleName(tr("Type"));
    m_edtType->setEnabled(false);
    m_edtLocation = new QLineEdit(QDir::homePath(), this);
    m_edtLocation->setObjectName(QStringLiteral("m_edtLocation"));
    m_edtLocation->setAccessibleName(tr("Location"));
    m_edtLocation->setMinimumWidth(300);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setToolTip(tr("Choose the folder"));
    browse->setAccessibleName(tr("Choose the folder"));
    browse->setFixedWidth(36);
    auto* exportButton = new QPushButton(tr("Export"), this);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* location = new QHBoxLayout;
    location->addWidget(m_edtLocation, 1);
    location->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(new QLabel(tr("Save As"), this));
    form->addRow(tr("Nama  :"), m_edtName);
    form->addRow(tr("Type    :"), m_edtType);
    form->addRow(tr("Location :"), location);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(browse, &QPushButton::clicked, this, &CDlgExport::OnBrowse);
    connect(exportButton, &QPushButton::clicked, this, &CDlgExport::OnExport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_chooser = [](QWidget* owner, const QString& start) {
        return QFileDialog::getExistingDirectory(owner, tr("Choose Directory"), start);
    };
}

QString CDlgExport::Location() const {
    return m_edtLocation->text();
}

// Starts from the folder now in the edit. An empty m_chooser is treated like a cancelled choice,
// and both leave the location unchanged.
void CDlgExport::OnBrowse() {
    const QString folder = m_chooser ? m_chooser(this, m_edtLocation->text()) : QString();
    if (!folder.isEmpty()) {
        m_edtLocation->setText(folder);
    }
}

// The command line overwrites as scripts expect; a user who picked a taken name is asked.
bool CDlgExport::MayReplace(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) {
        return true;
    }
    const QString question = file.isDir() ? tr("%1 is a folder; choose another name.")
                                          : tr("%1 already exists. Replace it?");
    const MsgAnswer answer =
        m_session.Ui().MessageBox(question.arg(QDir::toNativeSeparators(path)), tr("Confirmation"),
                                  file.isDir() ? MsgButtons::Ok : MsgButtons::YesNo,
                                  file.isDir() ? MsgIcon::Warning : MsgIcon::Question);
    return !file.isDir() && answer == MsgAnswer::Yes;
}

void CDlgExport::OnExport() {
    const QString path = SmsExporter::ExportPath(m_edtLocation->text(), m_edtName->text());
    if (path.isEmpty()) {
        return;
    }
    if (!m_session.HasStore() || !m_session.StoreFree()) {
        m_session.Ui().MessageBox(tr("Busy: %1 is still running; export afterwards.")
                                      .arg(m_session.Worker().CurrentName()),
                                  tr("Info"));
        return;
    }
    if (!MayReplace(path)) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SmsExporter exporter(m_session.Ui());
    const bool ok = exporter.Export(m_session.Store().Records(), path);
    QApplication::restoreOverrideCursor();
    if (ok) {
        accept();
    }
}
