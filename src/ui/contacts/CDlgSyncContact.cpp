// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/CDlgSyncContact.h"

#include "contacts/CContactTable.h"
#include "contacts/CPhonebookSync.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopSession.h"
#include "desktop/LabelFromWorker.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "main/ListFont.h"
#include "profile/ProfileContext.h"
#include "settings/CSetting.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

// Runs a phone book synchronisation from a page without holding up the window. OnSync reads the
// choices, starts a job on the session's worker and learns of its end in a second callback, while
// progress texts reach the status label through LabelFromWorker. m_bSyncing is set from the start
// until that callback: it blocks a second run and tells the destructor that there is a job to
// stop.
CDlgSyncContact::CDlgSyncContact(DesktopSession& session, QWidget* parent)
    : CPropertyPage(tr("Sync PhoneBook"), parent), m_session(session) {
    setObjectName(QStringLiteral("CDlgSyncContact"));
    setFont(ListFont::FromSettings(m_session.Paths()));
    auto* group = new QGroupBox(tr("Sync Type"), this);
    m_rdoToPhone = new QRadioButton(tr("PDA >> Mobile Phone"), group);
    m_rdoToPhone->setObjectName(QStringLiteral("rdoPdaToPhone"));
    m_rdoToPda = new QRadioButton(tr("Mobile Phone >> PDA"), group);
    m_rdoToPda->setObjectName(QStringLiteral("rdoPhoneToPda"));
    m_rdoBoth = new QRadioButton(tr("PDA <<->> Mobile Phone"), group);
    m_rdoBoth->setObjectName(QStringLiteral("rdoBoth"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_rdoToPhone);
    groupLayout->addWidget(m_rdoToPda);
    groupLayout->addWidget(m_rdoBoth);
    m_chkConfirmReplace = new QCheckBox(tr("Confirm before replacing a number"), this);
    m_chkConfirmReplace->setObjectName(QStringLiteral("m_bConfirmReplace"));
    m_chkConfirmAdd = new QCheckBox(tr("Confirm before adding a contact"), this);
    m_chkConfirmAdd->setObjectName(QStringLiteral("m_bConfirmAdd"));
    auto* note = new QLabel(tr("International Mode need '+'/plus sign"), this);
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("m_strStatus"));
    m_lblStatus->setAccessibleDescription(tr("Sync status"));
    m_lblStatus->setWordWrap(true);
    m_btnSync = new QPushButton(tr("Sync"), this);
    m_btnSync->setObjectName(QStringLiteral("btnSync"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_chkConfirmReplace);
    layout->addWidget(m_chkConfirmAdd);
    layout->addWidget(note);
    layout->addWidget(m_btnSync, 0, Qt::AlignLeft);
    layout->addWidget(m_lblStatus);
    layout->addStretch();
    // One direction is checked from the beginning, so Sync can be pressed without choosing.
    m_rdoToPhone->setChecked(true);
    connect(m_btnSync, &QPushButton::clicked, this, &CDlgSyncContact::OnSync);
}

// The boxes are set before their handlers are connected, so showing the stored values does not
// write them back.
void CDlgSyncContact::Load() {
    const CSetting settings(m_session.Paths());
    m_chkConfirmReplace->setChecked(settings.GetIsConfirmReplaceSyncContact() != 0);
    m_chkConfirmAdd->setChecked(settings.GetIsConfirmAddSyncContact() != 0);
    // Stored as they are clicked, not when the sheet closes.
    connect(m_chkConfirmReplace, &QCheckBox::toggled, this, [this](bool on) {
        CSetting(m_session.Paths()).SetIsConfirmReplaceSyncContact(on ? 1 : 0);
    });
    connect(m_chkConfirmAdd, &QCheckBox::toggled, this, [this](bool on) {
        CSetting(m_session.Paths()).SetIsConfirmAddSyncContact(on ? 1 : 0);
    });
}

int CDlgSyncContact::Direction() const {
    // The last case needs no test of its own, so the result is one of the three enum values
    // whatever the buttons say, and OnSync can cast it back.
    return m_rdoBoth->isChecked()    ? CPhonebookSync::Both
           : m_rdoToPda->isChecked() ? CPhonebookSync::PhoneToPda
                                     : CPhonebookSync::PdaToPhone;
}

void CDlgSyncContact::ShowStatus(const QString& text) {
    m_lblStatus->setText(text);
}

void CDlgSyncContact::OnSync() {
    if (m_bSyncing) {
        return;
    }
    const auto direction = static_cast<CPhonebookSync::Direction>(Direction());
    // The boxes are read here and the values copied into the job, because widgets may be used only
    // on the GUI thread.
    const bool confirmReplace = m_chkConfirmReplace->isChecked();
    const bool confirmAdd = m_chkConfirmAdd->isChecked();
    // The job captures this reference instead of the page, so it can go on after the page is
    // destroyed. The session itself must outlive the job.
    DesktopSession& session = m_session;
    // A QPointer becomes null when the label is deleted, so a late text can be told from one that
    // still has a label.
    QPointer<QLabel> label(m_lblStatus);
    // Set before Start, so that the end callback cannot come first and have its reset overwritten.
    // A refused start takes both changes back below.
    m_bSyncing = true;
    m_btnSync->setEnabled(false);
    auto outcome = std::make_shared<QString>(); // written by the worker before done is called
    const bool started = m_session.Worker().Start(
        tr("Sync PhoneBook"),
        [&session, label, direction, confirmReplace, confirmAdd,
         outcome](OperationControl& control) {
            // The run's texts belong to this page.
            const auto showOnPage = LabelFromWorker(label);
            CContactTable* table = session.Profile().Contacts();
            if (!table) {
                // The outcome stays empty on this path, so the end callback leaves this text on
                // the label.
                showOnPage(tr("The address book cannot be read"));
                return false;
            }
            std::unique_ptr<CSMSConnection> link = session.Profile().NewConnection();
            link->SetControl(&control);
            CIrdaPort port(session.GetClock());
            // Built from the link and the port, and declared after them, so it is destroyed before
            // them when the job ends.
            CPhonebookSync sync(*link, port, session.Profile().AddressBook(), *table, session.Ui(),
                                &session.Notifier(), showOnPage);
            // The result is kept while the outcome is copied, so a run that did not finish still
            // reports how it ended.
            const bool finished = sync.SyncPhoneBook(direction, confirmReplace, confirmAdd);
            *outcome = sync.Outcome();
            return finished;
        },
        this,
        [this, outcome](bool ok) {
            // The page is made ready for another run first, whether this one succeeded or not.
            m_bSyncing = false;
            m_btnSync->setEnabled(true);
            // The page ends with how the run ended and what it left unwritten; a run that did
            // not do all it meant to says so on the main status line as well.
            if (!outcome->isEmpty()) {
                ShowStatus(*outcome);
                if (!ok) {
                    // Works on a copy, as replace() changes the string in place: two lines "A" and
                    // "B" become "A; B" on the status line, while the page keeps the line break.
                    m_session.Ui().SetStatus(
                        QString(*outcome).replace(u'\n', QStringLiteral("; ")));
                }
            }
        });
    // The job was not taken on, so the button is released here, and the label names the work that
    // is in the way.
    if (!started) {
        m_bSyncing = false;
        m_btnSync->setEnabled(true);
        ShowStatus(tr("Busy: %1 is still running").arg(m_session.Worker().CurrentName()));
    }
}

std::unique_ptr<CCePropertySheet> CDlgSyncContact::NewSheet(DesktopSession& session,
                                                            QWidget* parent) {
    auto sheet = std::make_unique<CCePropertySheet>(tr("Sync PhoneBook"), parent);
    sheet->setObjectName(QStringLiteral("SyncPhoneBookSheet"));
    sheet->AddPage(new CDlgSyncContact(session, sheet.get()));
    return sheet;
}

// Closed while its phone work runs: nobody is left to tell, so it stops at its next wait.
CDlgSyncContact::~CDlgSyncContact() {
    // Asked only for a run of this page: the worker belongs to the session, and the request could
    // otherwise stop a job started elsewhere.
    if (m_bSyncing) {
        m_session.Worker().RequestStop();
    }
}
