// SPDX-License-Identifier: GPL-3.0-or-later
#include "CNotify.h"

#include "CSetting.h"
#include "services/Notifier.h"
#include "services/UserInterface.h"

#include <QFileInfo>

CNotify::CNotify(const DataPaths& paths, Notifier& notifier, UserInterface& ui)
    : m_paths(paths), m_notifier(notifier), m_ui(ui) {}

CNotify::~CNotify() {
    if (m_keepingAwake)
        m_notifier.KeepDisplayAwake(false);
}

void CNotify::PlayRecSound() {
    const CSetting s(m_paths);
    if (s.GetIsSuaraOn() && s.GetIsSuaraRecOn())
        Play(s.GetSuaraRec());
}

void CNotify::PlaySentSound() {
    const CSetting s(m_paths);
    if (s.GetIsSuaraOn() && s.GetIsSuaraSentOn())
        Play(s.GetSuaraSent());
}

void CNotify::PlayNewMsgSound() {
    const CSetting s(m_paths);
    if (s.GetIsSuaraOn() && s.GetIsSuaraNewMsgOn())
        Play(s.GetSuaraNewMsg());
}

void CNotify::PlayTapSound() {
    const CSetting s(m_paths);
    if (s.GetIsSuaraTapIconOn())
        Play(m_paths.File(TapSoundName()));
}

void CNotify::SetLedBlink(bool on) {
    m_notifier.SetLedBlink(on);
}

void CNotify::SetLedBlinkOnNewSms(bool on) {
    if (CSetting(m_paths).GetIsLedOnNewSms() == 1)
        SetLedBlink(on);
}

void CNotify::KeepAwake(bool on) {
    if (on == m_keepingAwake)
        return;
    m_keepingAwake = on;
    m_notifier.KeepDisplayAwake(on);
}

void CNotify::DisplayOn() {}

// A sound named by a path that is not there (a path taken over from the handheld, or a default
// in a data folder that has no sounds) is looked for by its file name in the data folder and
// then among the sounds that ship with the program.
QString CNotify::Resolve(const QString& path) const {
    return ResolveSound(m_paths, path);
}

QString CNotify::ResolveSound(const DataPaths& paths, const QString& path) {
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return path;
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(cut + 1);
    if (name.isEmpty())
        return QString();
    const QString share = paths.ShareDir();
    for (const QString& candidate : {paths.File(name), share + QStringLiteral("/sounds/") + name,
                                     share + QLatin1Char('/') + name}) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

void CNotify::Play(const QString& path) {
    const QString file = Resolve(path);
    if (file.isEmpty()) {
        QString text = QStringLiteral("Sound file ## cannot be found.");
        text.replace(QStringLiteral("##"), path);
        m_ui.MessageBox(text, QStringLiteral("ERROR"), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    m_notifier.PlayWav(file);
}
