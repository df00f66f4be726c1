// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {
// Stops at one character, so "/" survives while "/a//" becomes "/a". File() and RegistryPath() add
// their own slash and rely on this.
QString Stripped(QString dir) {
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString XdgDir(const char* variable, const QString& fallbackBelowHome) {
    const QString value = qEnvironmentVariable(variable);
    // A relative value is passed over like an unset one; otherwise the profile's place would
    // depend on the working directory.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return Stripped(value);
    return QDir::homePath() + fallbackBelowHome;
}

} // namespace

DataPaths DataPaths::Resolve(const QString& explicitDir) {
    QString dir = explicitDir;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("MRSMS_HOME");
    // A folder given either way holds the registry too, so the XDG variables count only when both
    // are empty.
    if (!dir.isEmpty())
        return InFolder(dir);
    DataPaths p;
    p.m_dataDir =
        XdgDir("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/marvosa-sms");
    p.m_configDir =
        XdgDir("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/marvosa-sms");
    return p;
}

DataPaths DataPaths::InFolder(const QString& dir) {
    DataPaths p;
    // Made absolute now, so that a later change of working directory does not move the profile.
    p.m_dataDir = Stripped(QDir(dir).absolutePath());
    p.m_configDir = p.m_dataDir;
    return p;
}

QString DataPaths::File(const QString& name) const {
    return m_dataDir + QLatin1Char('/') + name;
}

QString DataPaths::RegistryPath() const {
    return m_configDir + QStringLiteral("/registry.reg");
}

QString DataPaths::ShareDir() const {
    // An installed program finds share/ beside bin/; a program run from its build tree finds
    // the sources' res/ folder.
    const QStringList candidates{
        qEnvironmentVariable("MRSMS_SHARE_DIR"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/marvosa-sms"),
#ifdef MRSMS_SOURCE_RES_DIR
        QStringLiteral(MRSMS_SOURCE_RES_DIR),
#endif
    };
    // The first candidate that is an existing folder wins; an unset MRSMS_SHARE_DIR gives an empty
    // string and is skipped.
    for (const QString& dir : candidates) {
        if (!dir.isEmpty() && QFileInfo(dir).isDir())
            return QDir(dir).absolutePath();
    }
    return QStringLiteral("/usr/share/marvosa-sms");
}

bool DataPaths::MakePrivateFolder(const QString& dir, QString* error) {
    // The missing levels, from the deepest up to the first one there.
    QStringList missing;
    QString level = QDir::cleanPath(QDir(dir).absolutePath());
    // exists() follows links, so a dangling link looks missing; the second test ends the climb
    // there instead of queueing the link for mkdir. With only /home/u present, /home/u/a/b leaves
    // /home/u/a and /home/u/a/b in the list, parents first as mkdir needs.
    while (!QFileInfo(level).exists() && !QFileInfo(level).isSymLink()) {
        missing.prepend(level);
        const QString up = QFileInfo(level).absolutePath();
        // The root is its own parent; without this the climb would not end.
        if (up == level)
            break;
        level = up;
    }
    for (const QString& folder : missing) {
        // EEXIST is accepted because another run may have made the folder since the look above.
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST) {
            if (error)
                *error = QStringLiteral("cannot create the folder %1: %2")
                             .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // mkdir's mode is cut down by the umask; this sets the owner's three bits regardless of
        // it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Also catches a plain file or a dangling link at dir itself, for which the loop had nothing
    // to create.
    if (!QFileInfo(dir).isDir()) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1: not a folder").arg(dir);
        return false;
    }
    return true;
}

bool DataPaths::EnsureFolders(QString* error) const {
    // With one shared folder the second call is skipped; if the first fails, its error text stays.
    return MakePrivateFolder(m_dataDir, error) &&
           (m_configDir == m_dataDir || MakePrivateFolder(m_configDir, error));
}

QString DataPaths::Untrusted() const {
    // What the program reads and writes in its folders (a folder may hold anything else).
    static const char* const kDataFiles[] = {"MarvosaSms.dat",   "MarvosaSms.dat.lock",
                                             "MarvosaSms.parts", "contacts.vcf",
                                             "MyText.dat",       "QuickReply.dat",
                                             "logMaroSms.txt",   "logLinkedSms.txt",
                                             "demo-phone.json",  "skins"};
    static const char* const kConfigFiles[] = {"registry.reg", "registry.reg.lock", "login-wait"};
    QStringList paths{m_dataDir};
    for (const char* name : kDataFiles)
        paths.append(File(QString::fromLatin1(name)));
    if (m_configDir != m_dataDir)
        paths.append(m_configDir);
    for (const char* name : kConfigFiles)
        paths.append(m_configDir + QLatin1Char('/') + QString::fromLatin1(name));
    QStringList why;
    // Goes through the whole list rather than stopping at the first hit, so the message names each
    // problem: 14 paths for a single-folder profile, 15 when the registry has its own folder.
    for (const QString& path : paths) {
        const QString untrusted = SecureFile::Untrusted(path);
        if (!untrusted.isEmpty())
            why.append(untrusted);
    }
    if (why.isEmpty())
        return QString();
    return QStringLiteral("The profile is not used, since others could have changed it: %1. "
                          "Its folders and files must be yours, and not writable by everyone.")
        .arg(why.join(QStringLiteral("; ")));
}

// Only the file's immediate folder is compared, so a file inside a subfolder of the data folder,
// such as skins, counts as Named.
SecureFile::Place DataPaths::PlaceOf(const QString& path) const {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    for (const QString& own : {m_dataDir, m_configDir}) {
        const QFileInfo ownInfo(own);
        // The text comparison works before the folders exist; the canonical one recognises the
        // same folder reached through a symbolic link. Both must exist for that, since
        // canonicalFilePath() is empty for a missing path and two empty strings would match.
        if (QDir::cleanPath(folder.absoluteFilePath()) == QDir::cleanPath(own) ||
            (folder.exists() && ownInfo.exists() &&
             folder.canonicalFilePath() == ownInfo.canonicalFilePath()))
            return SecureFile::Place::Profile;
    }
    return SecureFile::Place::Named;
}
