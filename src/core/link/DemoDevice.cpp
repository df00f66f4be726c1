/*
 * Starting the demo phone here always fails, with null and an optional message.
 */
#include "DemoDevice.h"

std::unique_ptr<PortDevice> DemoDevice::Start(const QString& stateFile, QString* error) {
    if (error) {
        *error = QStringLiteral("the demo phone is not available in this build");
    }
    (void)stateFile;
    return nullptr;
}
