// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

#include <vector>

// Icons from the desktop's theme, with pictograms of our own where the theme has none (the
// offscreen platform, bare window managers): res/icons/NAME.svg, compiled in.
namespace IconFactory {

// Every icon the program asks the theme for. An icon is added here, to the table of theme
// names in IconFactory.cpp and as res/icons/NAME.svg.
enum class Icon {
    None,
    AddressBook,
    EditCut,
    EditCopy,
    EditPaste,
    EditDelete,
    DocumentSave,
    DocumentOpen,
    DocumentEdit,
    FaceSmile,
    MailNew,
    MailReply,
    MailForward,
    MailSend,
    MailReceive,
    MailSendReceive,
    MailQueue,
    FolderInbox,
    FolderOutbox,
    FolderSent,
    CallStart,
    Help,
    Exit,
    PreferencesSystem,
    PreferencesOther,
    Shutdown,
    PlaybackStart,
    Count
};

// Every icon but None, for those that walk all of them.
std::vector<Icon> All();
// The icon-theme name, "" for None.
QString ThemeName(Icon icon);
// Our own pictogram, whatever the theme has.
QIcon Fallback(Icon icon);
// The theme's icon of that name where the desktop has one, else our own; None: no icon.
QIcon Themed(Icon icon);
// The program's own icon (an envelope), used for the window and the tray.
QIcon AppIcon();

} // namespace IconFactory
