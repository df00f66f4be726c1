// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopPalettes.h"
#include "UiFixture.h"
#include "compose/CDlgComposeSms.h"

#include <QLabel>
#include <QToolButton>
#include <cmath>

namespace {

constexpr int kAutomatic = int(0xFF000000);

// Contrast ratio from relative luminance, worked out here rather than taken from the program.
double Luminance(const QColor& c) {
    auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double Contrast(const QColor& a, const QColor& b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// What is painted behind a widget that paints no background of its own.
QColor Behind(const QWidget* w) {
    while (!w->autoFillBackground() && !w->isWindow() && w->parentWidget()) {
        w = w->parentWidget();
    }
    return w->palette().color(w->backgroundRole());
}

struct Case {
    const char* name;
    bool dark;
    int bgColor; // a colour reference, red in the low byte
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ThemeContrast : public UiTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        m_desktop = QApplication::palette();
        QApplication::setPalette(GetParam().dark ? DesktopPalettes::Dark()
                                                 : DesktopPalettes::Light());
        Settings().SetBgColor(GetParam().bgColor);
        SeedStore({UiSms(Folder::Inbox(), "Ann", "where are you"),
                   UiSms(Folder::Inbox(), "Bob", "read one", "20", "09", 1)});
        Start();
    }
    void TearDown() override {
        UiTest::TearDown();
        QApplication::setPalette(m_desktop);
    }
    // Text readable on its background (the usual 4.5 for body text).
    static void ExpectReadable(const QColor& text, const QColor& back, const std::string& what) {
        EXPECT_GE(Contrast(text, back), 4.5)
            << what << ": " << text.name().toStdString() << " on " << back.name().toStdString();
    }
    static void ExpectTextReadable(const QWidget* w) {
        ExpectReadable(w->palette().color(w->foregroundRole()), Behind(w),
                       w->objectName().toStdString());
    }
    static void ExpectBoxReadable(const QWidget* w) {
        ExpectReadable(w->palette().color(QPalette::Text), w->palette().color(QPalette::Base),
                       w->objectName().toStdString());
    }
    QPalette m_desktop;
};

// The list, the counters and labels, the tabs and the preview of the main screen, and the
// compose dialog's labels and boxes, in a light and a dark desktop palette, with "Automatic"
// and with light and dark theme colours.
TEST_P(ThemeContrast, TextStandsOutFromWhatItIsDrawnOn) {
    CSmsListCtrl* list = List();
    ASSERT_GT(list->model()->rowCount(), 0);
    ExpectBoxReadable(list);
    ExpectBoxReadable(View()->Preview());
    for (const char* name : {"m_lblNew", "m_lblIntJumPesanBaru", "m_lblJumPesanTotal",
                             "m_lblIntJumPesanTotal", "m_lblFilterDisplaySms", "m_lblTulisanLog"}) {
        ExpectTextReadable(Find<QLabel>(QString::fromLatin1(name)));
    }
    for (const char* name : {"m_chkInbox", "m_chkOutbox"}) {
        auto* tab = Find<QToolButton>(QString::fromLatin1(name));
        const QColor text = tab->palette().color(QPalette::ButtonText);
        // A checked tab is drawn on the button face, the others on the view.
        ExpectReadable(
            text, tab->isChecked() ? tab->palette().color(QPalette::Button) : Behind(tab), name);
    }

    const CSMS source = Session().Store().Records().front();
    CDlgComposeSms compose(Session(), QStringLiteral("Reply"), &source, false, false, false,
                           Frame());
    compose.show();
    QApplication::processEvents();
    for (const char* name : {"m_strCounter", "m_lblStatus", "m_chkFlash"}) {
        ExpectTextReadable(compose.findChild<QWidget*>(QString::fromLatin1(name)));
    }
    for (const char* name : {"m_edtTo", "m_edtMessage", "m_edtLastSms"}) {
        ExpectBoxReadable(compose.findChild<QWidget*>(QString::fromLatin1(name)));
    }
}

// A theme colour keeps the list's own light background with dark text; "Automatic" is the
// desktop's palette everywhere, the list included.
TEST_P(ThemeContrast, ListColoursFollowTheThemeOrTheDesktop) {
    const QPalette list = List()->palette();
    const QPalette desktop = QApplication::palette();
    if (GetParam().bgColor == kAutomatic) {
        EXPECT_EQ(List()->palette().color(QPalette::Base), desktop.color(QPalette::Base));
        EXPECT_EQ(List()->palette().color(QPalette::Text), desktop.color(QPalette::Text));
        EXPECT_EQ(Behind(Find<QLabel>(QStringLiteral("m_lblNew"))),
                  desktop.color(QPalette::Window));
        return;
    }
    EXPECT_EQ(list.color(QPalette::Base), QColor(0xF8, 0xF8, 0xF8));
    EXPECT_LT(Luminance(list.color(QPalette::Text)), 0.05) << "dark text";
    EXPECT_EQ(View()->Preview()->palette().color(QPalette::Base), QColor(Qt::white));
    const int ref = GetParam().bgColor;
    EXPECT_EQ(Behind(Find<QLabel>(QStringLiteral("m_lblNew"))),
              QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF));
}

const Case kCases[] = {
    {"LightAutomatic", false, kAutomatic}, {"DarkAutomatic", true, kAutomatic},
    {"LightDefault", false, 0x00FFF3BD},   {"DarkDefault", true, 0x00FFF3BD},
    {"DarkWhite", true, 0x00FFFFFF},       {"LightDarkTheme", false, 0x00123456},
    {"DarkDarkTheme", true, 0x00123456},
};

INSTANTIATE_TEST_SUITE_P(Palettes, ThemeContrast, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
