// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class CMainFrame;
class DesktopSession;

// The Conversations view: the list, a conversation with received, sent, delivered, failed and
// queued messages, and the reply box with a text in it, into outDir; the number of pictures
// that could not be made. It adds messages to the store: call it last.
int SaveConversations(CMainFrame* frame, DesktopSession& session, const QString& outDir);
