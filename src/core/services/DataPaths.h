// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SecureFile.h"

#include <QString>

// Where the program keeps its files: the data folder ($XDG_DATA_HOME/marvosa-sms, or the folder
// given by --data-dir or MRSMS_HOME) and the registry file ($XDG_CONFIG_HOME/marvosa-sms, or the
// data folder when one was given).
class DataPaths {
public:
    // explicitDir: the --data-dir argument, or empty. MRSMS_HOME is used when it is empty.
    static DataPaths Resolve(const QString& explicitDir = QString());
    // A profile rooted at one folder (tests, second profiles): data and registry both there.
    static DataPaths InFolder(const QString& dir);

    QString DataDir() const { return m_dataDir; }     // no trailing slash
    QString ConfigDir() const { return m_configDir; } // no trailing slash
    QString File(const QString& name) const;          // data folder + "/" + name

    QString StorePath() const { return File(QStringLiteral("MarvosaSms.dat")); }
    QString LogPath() const { return File(QStringLiteral("logMaroSms.txt")); }
    QString LinkedLogPath() const { return File(QStringLiteral("logLinkedSms.txt")); }
    QString MyTextPath() const { return File(QStringLiteral("MyText.dat")); }
    QString QuickReplyPath() const { return File(QStringLiteral("QuickReply.dat")); }
    QString RegistryPath() const;
    // The folder of the shipped sounds and skins when the data folder has none.
    QString ShareDir() const;

    // Whether a file at path is one of the profile's (it lies in the data or registry folder)
    // or a place the user named elsewhere.
    SecureFile::Place PlaceOf(const QString& path) const;

    // Whether the profile may be used: its folders and the files the program keeps in them must
    // belong to the user, and nobody but the user and a group may write to them (another user's
    // settings would decide which address book is read and whether messages leave the phone).
    // Empty when so, else a text naming each one that is not.
    QString Untrusted() const;

    // Creates the data and config folders when missing, each level made 0700; folders that are
    // there already keep their mode. False when that fails.
    bool EnsureFolders(QString* error = nullptr) const;
    // Creates dir and the missing folders above it, each 0700; existing ones are left alone.
    static bool MakePrivateFolder(const QString& dir, QString* error = nullptr);

private:
    QString m_dataDir;
    QString m_configDir;
};
