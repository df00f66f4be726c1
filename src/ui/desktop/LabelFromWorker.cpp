/*
 * Returns a callable that posts each text to the application object, so the label is checked and
 * used only on the interface thread.
 */
#include "desktop/LabelFromWorker.h"

#include <QCoreApplication>
#include <QLabel>

std::function<void(const QString& text)> LabelFromWorker(QPointer<QLabel> label) {
    return [label](const QString& text) {
        QMetaObject::invokeMethod(
            qApp,
            [label, text] {
                if (label) {
                    label->setText(text);
                }
            },
            Qt::QueuedConnection);
    };
}
