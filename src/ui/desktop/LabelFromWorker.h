// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QLabel;

// A text sink for work on the worker thread that shows each text in a label of its window: the
// text arrives queued on the interface thread, and nothing happens once the label is gone.
std::function<void(const QString& text)> LabelFromWorker(QPointer<QLabel> label);
