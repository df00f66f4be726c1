// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CDlgSmsOpt.h"

#include "main/ListFont.h"
#include "settings/CSetting.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// Carries nine SMS settings from CSetting to a column of widgets and back. The constructor only
// reserves room; Load makes the widgets and fills them, and Apply reads them. Apply therefore
// needs Load to have run, since the widget pointers are null until then. Load and Apply each open
// their own CSetting on m_paths, and between the two the widgets alone hold what the user changed.
constexpr int kMaxCut = 9999;
}

CDlgSmsOpt::CDlgSmsOpt(const DataPaths& paths, QWidget* parent)
    : CPropertyPage(tr("Sms"), parent), m_paths(paths) {
    setObjectName(QStringLiteral("CDlgSmsOpt"));
    // The controls are made when the page is first shown, after the sheet took its size:
    // room for them is asked for now.
    const QFontMetrics fm = fontMetrics();
    // Measured with the font in effect now, before Load sets the one from the settings. With a
    // line spacing of 16 pixels the height comes to 18 * 16 + 96 = 384.
    setMinimumSize(fm.horizontalAdvance(tr("Display confirmation when delete SMS")) + 96,
                   fm.lineSpacing() * 18 + 96);
}

// Only a stored 1 ticks the box; another number shows it clear, and Apply then writes 0. The page
// owns the box, and the caller places it in a layout.
QCheckBox* CDlgSmsOpt::Check(const QString& text, const QString& name, int value) {
    auto* check = new QCheckBox(text, this);
    check->setObjectName(name);
    check->setChecked(value == 1);
    return check;
}

void CDlgSmsOpt::Load() {
    // Comes before the edits are made: they inherit the page's font, and two sizes below are taken
    // from their font metrics.
    setFont(ListFont::FromSettings(m_paths));
    CSetting s(m_paths);
    auto* signatureLabel = new QLabel(tr("Signature SMS"), this);
    m_edtSignature = new QPlainTextEdit(s.GetSignature(), this);
    m_edtSignature->setObjectName(QStringLiteral("edtSignature"));
    m_edtSignature->setAccessibleName(tr("Signature SMS"));
    // Three text lines and 12 pixels more: 3 * 16 + 12 = 60 at a line spacing of 16. A longer
    // signature scrolls.
    m_edtSignature->setFixedHeight(m_edtSignature->fontMetrics().lineSpacing() * 3 + 12);
    signatureLabel->setBuddy(m_edtSignature);
    m_chkPrefix = Check(tr("SMS Prefix"), QStringLiteral("chkSmsPrefix"), s.GetIsSmsPrefix());
    m_edtPrefix = new QLineEdit(s.GetSmsPrefix(), this);
    m_edtPrefix->setObjectName(QStringLiteral("edtSmsPrefix"));
    m_edtPrefix->setAccessibleName(tr("SMS Prefix text"));
    m_chkSavePrefix =
        Check(tr("Save SMS Prefix"), QStringLiteral("chkSaveSmsPrefix"), s.GetIsSaveSmsPrefix());
    m_chkQuote =
        Check(tr("Quote when replying SMS"), QStringLiteral("chkQuoteSms"), s.GetIsQuoteSms());
    m_chkCut = Check(tr("Cut the quoted SMS when more"), QStringLiteral("chkCutQuotedSms"),
                     s.GetIsCutQuotedSms());
    m_edtCut = new QLineEdit(QString::number(s.GetNumCutQuotedSms()), this);
    m_edtCut->setObjectName(QStringLiteral("edtNumCutQuotedSms"));
    m_edtCut->setAccessibleName(tr("Cut the quoted SMS after characters"));
    // Holds typing to 0 to 9999, but an empty edit can still occur, which Apply has to handle. A
    // validator does not check text set by code, so the stored number is shown as it is.
    m_edtCut->setValidator(new QIntValidator(0, kMaxCut, m_edtCut));
    m_edtCut->setMaximumWidth(m_edtCut->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                              16);
    m_chkConfirmDelete = Check(tr("Display confirmation when delete SMS"),
                               QStringLiteral("chkConfirmDelSms"), s.GetIsConfirmDelSms());
    m_chkSenderOnForward =
        Check(tr("Add sender name when forwarding SMS"), QStringLiteral("chkShowSenderForwardSms"),
              s.GetIsShowSenderForwardSms());

    auto* prefixRow = new QHBoxLayout;
    prefixRow->addWidget(m_chkPrefix);
    prefixRow->addWidget(m_edtPrefix, 1);
    auto* cutRow = new QHBoxLayout;
    // Indented under the check box above, whose sentence this row goes on with: "when more",
    // "than", the number, "character".
    cutRow->addSpacing(24);
    cutRow->addWidget(new QLabel(tr("than"), this));
    cutRow->addWidget(m_edtCut);
    cutRow->addWidget(new QLabel(tr("character"), this));
    cutRow->addStretch(1);
    // Becomes the page's own layout. Qt accepts one layout for a widget and Load makes new widgets
    // at each call, so it must run only once for a page.
    auto* column = new QVBoxLayout(this);
    column->addWidget(signatureLabel);
    column->addWidget(m_edtSignature);
    column->addLayout(prefixRow);
    column->addWidget(m_chkSavePrefix);
    column->addWidget(m_chkQuote);
    column->addWidget(m_chkCut);
    column->addLayout(cutRow);
    column->addWidget(m_chkConfirmDelete);
    column->addWidget(m_chkSenderOnForward);
    column->addStretch(1);
}

// Writes the values whether or not they changed, with ticks as 1 or 0, the numbers Check reads
// back.
void CDlgSmsOpt::Apply() {
    CSetting s(m_paths);
    s.SetIsQuoteSms(m_chkQuote->isChecked() ? 1 : 0);
    s.SetIsShowSenderForwardSms(m_chkSenderOnForward->isChecked() ? 1 : 0);
    s.SetSignature(m_edtSignature->toPlainText());
    s.SetIsCutQuotedSms(m_chkCut->isChecked() ? 1 : 0);
    bool ok = false;
    // On text it cannot read toInt returns 0, so without the flag an emptied edit would look the
    // same as a typed 0.
    const int cut = m_edtCut->text().toInt(&ok);
    if (ok) { // an emptied edit keeps the stored length
        s.SetNumCutQuotedSms(cut);
    }
    s.SetIsConfirmDelSms(m_chkConfirmDelete->isChecked() ? 1 : 0);
    s.SetIsSmsPrefix(m_chkPrefix->isChecked() ? 1 : 0);
    s.SetSmsPrefix(m_edtPrefix->text());
    s.SetIsSaveSmsPrefix(m_chkSavePrefix->isChecked() ? 1 : 0);
}
