// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ColourPickerAccessible.h"

#include "settings/CColourPicker.h"
#include "settings/ColourPopup.h"

#include <QAccessibleWidget>

namespace {

// Links the colour picker and its popup on the accessibility tree. Install registers Factory with
// Qt, which calls it when an object needs an interface. The picker names its open popup as its
// child and the popup names the picker as its parent, so the tree can be walked both ways.
class PickerInterface : public QAccessibleWidget {
public:
    explicit PickerInterface(CColourPicker* picker)
        : QAccessibleWidget(picker, QAccessible::ButtonDropDown) {}

    // Asked anew at each call, since the popup comes and goes: one child while there is one, else
    // none.
    int childCount() const override { return Popup() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && Popup() ? QAccessible::queryAccessibleInterface(Popup()) : nullptr;
    }
    // Compares the objects behind the interfaces; -1 means not a child.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && Popup() && child->object() == Popup() ? 0 : -1;
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    // Both actions end in the click a mouse would give; other names do nothing.
    void doAction(const QString& name) override {
        if (name == pressAction() || name == showMenuAction()) {
            Picker()->click();
        }
    }

private:
    // The constructor takes only a CColourPicker, so the cast holds.
    CColourPicker* Picker() const { return static_cast<CColourPicker*>(widget()); }
    QFrame* Popup() const { return Picker()->Popup(); }
};

// The popup window's parent on the tree is its picker, not the application.
class PopupInterface : public QAccessibleWidget {
public:
    explicit PopupInterface(ColourPopup* popup) : QAccessibleWidget(popup, QAccessible::Grouping) {}
    QAccessibleInterface* parent() const override {
        QWidget* picker = widget()->parentWidget();
        return picker ? QAccessible::queryAccessibleInterface(picker) : QAccessibleWidget::parent();
    }
};

// Qt tries an object's class name and then those of its base classes. Null leaves the object to
// other factories.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("CColourPicker")) {
        return new PickerInterface(static_cast<CColourPicker*>(object));
    }
    if (className == QLatin1String("ColourPopup")) {
        return new PopupInterface(static_cast<ColourPopup*>(object));
    }
    return nullptr;
}

} // namespace

// The static is initialised once, so later calls do not register the factory again.
void ColourPickerAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}
