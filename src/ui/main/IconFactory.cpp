// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/IconFactory.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <iterator>

namespace IconFactory {

namespace {

struct Named {
    Icon icon;
    const char* name;
};

// In the order of Icon, so that an icon is found by its number.
constexpr Named kNames[] = {
    {Icon::None, ""},
    {Icon::AddressBook, "x-office-address-book"},
    {Icon::EditCut, "edit-cut"},
    {Icon::EditCopy, "edit-copy"},
    {Icon::EditPaste, "edit-paste"},
    {Icon::EditDelete, "edit-delete"},
    {Icon::DocumentSave, "document-save"},
    {Icon::DocumentOpen, "document-open"},
    {Icon::DocumentEdit, "document-edit"},
    {Icon::FaceSmile, "face-smile"},
    {Icon::MailNew, "mail-message-new"},
    {Icon::MailReply, "mail-reply-sender"},
    {Icon::MailForward, "mail-forward"},
    {Icon::MailSend, "mail-send"},
    {Icon::MailReceive, "mail-receive"},
    {Icon::MailSendReceive, "mail-send-receive"},
    {Icon::MailQueue, "mail-queue"},
    {Icon::FolderInbox, "mail-folder-inbox"},
    {Icon::FolderOutbox, "mail-folder-outbox"},
    {Icon::FolderSent, "mail-folder-sent"},
    {Icon::CallStart, "call-start"},
    {Icon::Help, "help-contents"},
    {Icon::Exit, "application-exit"},
    {Icon::PreferencesSystem, "preferences-system"},
    {Icon::PreferencesOther, "preferences-other"},
    {Icon::Shutdown, "system-shutdown"},
    {Icon::PlaybackStart, "media-playback-start"},
};

constexpr bool InOrder() {
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        if (kNames[i].icon != static_cast<Icon>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(std::size(kNames) == static_cast<std::size_t>(Icon::Count) && InOrder(),
              "every icon has its theme name, in the order of Icon");

} // namespace

std::vector<Icon> All() {
    std::vector<Icon> icons;
    for (const Named& n : kNames) {
        if (n.icon != Icon::None) {
            icons.push_back(n.icon);
        }
    }
    return icons;
}

QString ThemeName(Icon icon) {
    return QString::fromLatin1(kNames[static_cast<int>(icon)].name);
}

QIcon Fallback(Icon icon) {
    if (icon == Icon::None) {
        return QIcon();
    }
    return QIcon(QStringLiteral(":/icons/") + ThemeName(icon) + QStringLiteral(".svg"));
}

QIcon Themed(Icon icon) {
    if (icon == Icon::None) {
        return QIcon();
    }
    return QIcon::fromTheme(ThemeName(icon), Fallback(icon));
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pix(size, size);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        // The body is 0.72 of the size high and centred: at 64, h is 46.08 and top is 8.96.
        const qreal w = size, h = size * 0.72, top = (size - h) / 2;
        QRectF body(size * 0.04, top, w * 0.92, h);
        p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), size / 20.0));
        p.setBrush(QColor(0x3d, 0x8b, 0xd8));
        p.drawRoundedRect(body, size * 0.08, size * 0.08);
        QPainterPath flap;
        flap.moveTo(body.topLeft());
        flap.lineTo(body.center().x(), body.top() + h * 0.55);
        flap.lineTo(body.topRight());
        // Without this the body's blue brush would also fill the flap, since drawPath fills open
        // paths too.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, size / 14.0));
        p.drawPath(flap);
        icon.addPixmap(pix);
    }
    return icon;
}

} // namespace IconFactory
