// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/LabelFromWorker.h"

#include <QCoreApplication>
#include <QLabel>
#include <memory>
#include <mutex>

namespace {
// The newest text not yet shown; one queued call at a time carries whichever is newest then, so
// that work telling every line of a long file does not flood the interface thread.
struct Pending {
    std::mutex lock;
    QString text;
    bool posted = false;
};
} // namespace

std::function<void(const QString& text)> LabelFromWorker(QPointer<QLabel> label) {
    auto pending = std::make_shared<Pending>();
    return [label, pending](const QString& text) {
        {
            const std::lock_guard<std::mutex> hold(pending->lock);
            pending->text = text;
            if (pending->posted) {
                return;
            }
            pending->posted = true;
        }
        QMetaObject::invokeMethod(
            qApp,
            [label, pending] {
                QString newest;
                {
                    const std::lock_guard<std::mutex> hold(pending->lock);
                    newest = pending->text;
                    pending->posted = false;
                }
                if (label) {
                    label->setText(newest);
                }
            },
            Qt::QueuedConnection);
    };
}
