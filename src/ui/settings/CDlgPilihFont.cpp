// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CDlgPilihFont.h"

#include "main/ListFont.h"
#include "settings/CSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Lets the user choose the face, size and smoothing of the list font. Load fills the controls from
// the settings, and a change in them runs UpdatePreview, which shows the font that WorkingFont
// makes from the current choice. Nothing is stored until Apply, which writes the three values and
// then runs applyFont. The size is held in m_size rather than read from the combo, since a stored
// size may be missing from this list.
const int kSizes[] = {7, 8, 9, 10};
}

CDlgPilihFont::CDlgPilihFont(const DataPaths& paths, SettingsEffects effects, QWidget* parent)
    : CPropertyPage(tr("Font"), parent), m_paths(paths), m_effects(std::move(effects)) {
    setObjectName(QStringLiteral("CDlgPilihFont"));
}

void CDlgPilihFont::Load() {
    setFont(ListFont::FromSettings(m_paths));
    CSetting s(m_paths);
    const QString face = s.GetFontFace();
    m_size = s.GetFontSize();

    m_cbFace = new QComboBox(this);
    m_cbFace->setObjectName(QStringLiteral("cbFontFace"));
    m_cbFace->setAccessibleName(tr("Font"));
    m_cbFace->setEditable(true);
    // Return in the edit would otherwise add the typed name to the list of installed families.
    m_cbFace->setInsertPolicy(QComboBox::NoInsert);
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    m_cbFace->addItems(families);
    // MatchFixedString alone ignores case; with the second flag the whole name must match exactly.
    const int found = m_cbFace->findText(face, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Without a match the index is -1, which empties the edit, so the stored name has to be put in
    // afterwards.
    m_cbFace->setCurrentIndex(found);
    if (found < 0) {
        m_cbFace->setEditText(face); // not installed: kept as typed
    }

    m_cbSize = new QComboBox(this);
    m_cbSize->setObjectName(QStringLiteral("cbFontSize"));
    m_cbSize->setAccessibleName(tr("Size"));
    for (int size : kSizes) {
        m_cbSize->addItem(QString::number(size), size);
    }
    // With a stored 12 the combo is blank, but m_size stays 12 and Apply writes 12 back unless the
    // user picks another size.
    m_cbSize->setCurrentIndex(m_cbSize->findData(m_size)); // another size selects nothing

    m_chkClearType = new QCheckBox(QStringLiteral("ClearType"), this);
    m_chkClearType->setObjectName(QStringLiteral("chkClearType"));
    m_chkClearType->setToolTip(tr("Smooth (antialiased) letters"));
    m_chkClearType->setChecked(s.GetIsClearType() == 1);

    auto* previewTitle = new QLabel(tr("Preview"), this);
    QFont bold = previewTitle->font();
    bold.setBold(true);
    previewTitle->setFont(bold);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #C0C0C0"));
    m_lblPreview = new QLabel(QStringLiteral("AaBbCcXxYyZz"), this);
    m_lblPreview->setObjectName(QStringLiteral("lblPreview"));
    m_lblPreview->setMinimumHeight(48);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Font:"), this), 0, 0);
    grid->addWidget(m_cbFace, 0, 1);
    grid->addWidget(new QLabel(tr("Size:"), this), 1, 0);
    grid->addWidget(m_cbSize, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("Mode:"), this), 2, 0);
    grid->addWidget(m_chkClearType, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addSpacing(8);
    column->addWidget(previewTitle);
    column->addWidget(line);
    column->addWidget(m_lblPreview);
    column->addStretch(1);

    // Comes both when a name is typed and when a family is picked from the list.
    connect(m_cbFace, &QComboBox::editTextChanged, this, &CDlgPilihFont::UpdatePreview);
    // activated comes from the user's choice alone, so code that sets the index cannot overwrite
    // m_size.
    connect(m_cbSize, &QComboBox::activated, this, [this] {
        m_size = m_cbSize->currentData().toInt();
        UpdatePreview();
    });
    connect(m_chkClearType, &QCheckBox::toggled, this, &CDlgPilihFont::UpdatePreview);
    // The signals were connected after the controls were filled, so the first preview has to be
    // asked for.
    UpdatePreview();
}

// Needs the controls that Load makes. The style hint steers Qt to a sans-serif face when the named
// family is not installed.
QFont CDlgPilihFont::WorkingFont() const {
    QFont f(m_cbFace->currentText().trimmed());
    f.setStyleHint(QFont::SansSerif);
    // Qt takes only point sizes above 0; with another value the font keeps its default size.
    if (m_size > 0) {
        f.setPointSize(m_size);
    }
    f.setStyleStrategy(m_chkClearType->isChecked() ? QFont::PreferAntialias : QFont::NoAntialias);
    return f;
}

void CDlgPilihFont::UpdatePreview() {
    m_lblPreview->setFont(WorkingFont());
}

void CDlgPilihFont::Apply() {
    // Trimmed as in WorkingFont, so the stored name is the previewed one. A name of spaces counts
    // as empty, and then size and smoothing are not written either.
    const QString face = m_cbFace->currentText().trimmed();
    if (face.isEmpty()) {
        return; // no font can be made of no name: the list font stays as it was
    }
    CSetting s(m_paths);
    s.SetFontFace(face);
    s.SetFontSize(m_size);
    s.SetIsClearType(m_chkClearType->isChecked() ? 1 : 0);
    // Run after the three writes, so that an effect reading the settings finds the new font.
    SettingsEffects::Run(m_effects.applyFont);
}
