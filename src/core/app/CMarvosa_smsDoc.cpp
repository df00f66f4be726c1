#include "CMarvosa_smsDoc.h"

#include "StoreArchive.h"
#include "services/SecureFile.h"
#include "services/UserInterface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

CMarvosa_smsDoc::CMarvosa_smsDoc(const DataPaths& paths, UserInterface& ui)
    : m_strStorePath(paths.StorePath()), m_strLogPath(paths.LogPath()),
      m_strMyTextPath(paths.MyTextPath()), m_strQuickReplyPath(paths.QuickReplyPath()),
      m_paths(paths), m_ui(ui) {}

CMarvosa_smsDoc::~CMarvosa_smsDoc() {
    RemoveAllRecords();
}

CSMS& CMarvosa_smsDoc::AddRecord(const CSMS& record) {
    m_smsStore.push_back(record);
    m_smsStore.back().m_pOriginal = nullptr;
    return m_smsStore.back();
}

namespace {
bool SameTime(const CSMS& a, const CSMS& b) {
    return a.m_strHour == b.m_strHour && a.m_strMinute == b.m_strMinute &&
           a.m_strSecond == b.m_strSecond;
}

bool Matches(CMarvosa_smsDoc::FindRule rule, const CSMS& stored, const CSMS& shown) {
    if (stored.m_strFrom != shown.m_strFrom)
        return false;
    switch (rule) {
    case CMarvosa_smsDoc::FindRule::SenderAndTime:
        return SameTime(stored, shown);
    case CMarvosa_smsDoc::FindRule::MessageAndTime:
        return SameTime(stored, shown) && stored.m_strToNumber == shown.m_strToNumber &&
               stored.m_strText == shown.m_strText;
    case CMarvosa_smsDoc::FindRule::AlreadyStored:
        // The incoming record's folder decides; a sent message found again in the phone has
        // the time of decoding, so its time cannot take part.
        if (stored.m_strText != shown.m_strText)
            return false;
        return shown.IsInFolder(Folder::Sent()) ? stored.m_strToNumber == shown.m_strToNumber
                                                : SameTime(stored, shown);
    }
    return false;
}

const QString kCannotOpen = QStringLiteral("mrSMS file cannot be opened");

class FileSink : public ByteSink {
public:
    explicit FileSink(QSaveFile& file) : m_file(file) {}
    bool Write(const char* data, qint64 size) override { return m_file.write(data, size) == size; }

private:
    QSaveFile& m_file;
};
} // namespace

CSMS* CMarvosa_smsDoc::FindRecord(FindRule rule, const CSMS& shown) {
    for (CSMS& stored : m_smsStore) {
        if (Matches(rule, stored, shown))
            return &stored;
    }
    return nullptr;
}

bool CMarvosa_smsDoc::IsAlreadyStored(const CSMS& candidate) const {
    for (const CSMS& stored : m_smsStore) {
        if (Matches(FindRule::AlreadyStored, stored, candidate))
            return true;
    }
    return false;
}

bool CMarvosa_smsDoc::RemoveRecord(const CSMS* stored) {
    for (auto it = m_smsStore.begin(); it != m_smsStore.end(); ++it) {
        if (&*it == stored) {
            m_smsStore.erase(it);
            return true;
        }
    }
    return false;
}

int CMarvosa_smsDoc::RemoveFolder(const QString& folder) {
    int removed = 0;
    for (auto it = m_smsStore.begin(); it != m_smsStore.end();) {
        if (it->IsInFolder(folder)) {
            it = m_smsStore.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void CMarvosa_smsDoc::RemoveAllRecords() {
    m_smsStore.clear();
}

bool CMarvosa_smsDoc::LoadStore() {
    m_loadFailed = false;
    QFileInfo info(m_strStorePath);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(m_strStorePath);
    // Only a regular file has a size to read up to; anything else is not a store.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const QString why = info.isFile() ? file.errorString() : QStringLiteral("not a file");
        m_ui.MessageBox(kCannotOpen, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        SetAside(QStringLiteral("it cannot be opened: %1").arg(why));
        return false;
    }
    QString error;
    const bool read = StoreArchive::Read(file, file.size(), m_smsStore, &error);
    const bool ioError = file.error() != QFileDevice::NoError;
    file.close();
    if (!read) {
        if (ioError)
            m_ui.MessageBox(kCannotOpen, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        SetAside((ioError ? QStringLiteral("it cannot be read: %1")
                          : QStringLiteral("it is damaged: %1"))
                     .arg(error));
        return false;
    }
    return true;
}

QString CMarvosa_smsDoc::FreeSetAsideName() const {
    const QFileInfo store(m_strStorePath);
    const QString stem = store.dir().filePath(
        store.fileName() + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + QStringLiteral("-%1").arg(n);
    return name;
}

// A file that could not be read is moved out of the way, never overwritten: the user may still
// recover it. When it cannot be moved, saving is refused instead.
bool CMarvosa_smsDoc::SetAside(const QString& problem) {
    m_loadFailed = true;
    QFile file(m_strStorePath);
    const QString target = FreeSetAsideName();
    if (file.rename(target)) {
        m_setAsidePath = target;
        SecureFile::MakePrivate(target);
        m_ui.MessageBox(QStringLiteral("The message store %1 could not be read: %2.\n"
                                       "It has been kept as %3. mrSMS starts with an empty "
                                       "store.")
                            .arg(m_strStorePath, problem, target),
                        QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
        return true;
    }
    m_saveRefused = true;
    m_ui.MessageBox(QStringLiteral("The message store %1 could not be read: %2.\n"
                                   "It could not be set aside either (%3), so mrSMS will not "
                                   "save its messages until that file has been moved away.")
                        .arg(m_strStorePath, problem, file.errorString()),
                    QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

bool CMarvosa_smsDoc::SaveStore() {
    if (m_saveRefused) {
        const QFileInfo info(m_strStorePath);
        if (info.exists() || info.isSymLink()) {
            m_ui.MessageBox(QStringLiteral("The messages were not saved: the store file %1 "
                                           "could not be read and would be replaced. Move it "
                                           "away, then save again.")
                                .arg(m_strStorePath),
                            QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        m_saveRefused = false; // the unread file is gone from its place: nothing to overwrite
    }
    // The new file is written beside the old one and replaces it only once it is complete.
    QSaveFile file(m_strStorePath);
    if (!file.open(QIODevice::WriteOnly)) {
        m_ui.MessageBox(kCannotOpen, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    FileSink fileSink(file);
    std::unique_ptr<ByteSink> filter = m_saveFilter ? m_saveFilter(fileSink) : nullptr;
    const bool written = StoreArchive::Write(m_smsStore, filter ? *filter : fileSink);
    if (!written || !file.commit()) {
        const QString why =
            written ? file.errorString()
                    : (file.error() != QFileDevice::NoError ? file.errorString()
                                                            : QStringLiteral("write failed"));
        file.cancelWriting();
        m_ui.MessageBox(QStringLiteral("mrSMS file cannot be saved (%1). The file on disk is "
                                       "unchanged; the messages are still in memory.")
                            .arg(why),
                        QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    return true;
}
