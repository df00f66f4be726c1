// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/IconFactory.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using IconFactory::Icon;

// The icon search as a bare desktop has it: no theme, or only the one a test writes.
class IconFallback : public ::testing::Test {
protected:
    void SetUp() override {
        m_theme = QIcon::themeName();
        m_paths = QIcon::themeSearchPaths();
        m_fallbackPaths = QIcon::fallbackSearchPaths();
        ASSERT_TRUE(m_dir.isValid());
        QIcon::setThemeSearchPaths({m_dir.path()});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setFallbackSearchPaths(m_fallbackPaths);
        QIcon::setThemeName(m_theme);
    }
    QTemporaryDir m_dir;

private:
    QString m_theme;
    QStringList m_paths;
    QStringList m_fallbackPaths;
};

// Relative luminance and contrast ratio, worked out here rather than taken from the program.
double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The share of the picture's pixels that stand out from the background it is drawn on.
double Standing(const QImage& picture, const QColor& background) {
    QImage on(picture.size(), QImage::Format_ARGB32);
    on.fill(background);
    QPainter(&on).drawImage(0, 0, picture);
    int standing = 0;
    for (int y = 0; y < on.height(); ++y) {
        for (int x = 0; x < on.width(); ++x) {
            standing += Contrast(on.pixel(x, y), background.rgb()) >= 2.0;
        }
    }
    return double(standing) / (on.width() * on.height());
}

TEST_F(IconFallback, EveryIconIsOurPictogramReadableOnLightAndDarkWindows) {
    const QColor light(0xEF, 0xEF, 0xEF), dark(0x35, 0x35, 0x35);
    for (Icon icon : IconFactory::All()) {
        const QString name = IconFactory::ThemeName(icon);
        SCOPED_TRACE(name.toStdString());
        const QString file = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
        ASSERT_TRUE(QFile::exists(file)) << "no pictogram " << file.toStdString();
        for (int size : {16, 24}) {
            const QImage shown = IconFactory::Themed(icon)
                                     .pixmap(size, size)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_EQ(shown.size(), QSize(size, size)) << "no picture at " << size;
            QImageReader reader(file);
            reader.setScaledSize(QSize(size, size));
            const QImage drawn = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(shown, drawn) << "not the pictogram at " << size;
            // A tenth of the square: black lines vanish on a dark window, white paper without
            // an outline on a light one.
            EXPECT_GT(Standing(shown, light), 0.1) << size << " px on a light window";
            EXPECT_GT(Standing(shown, dark), 0.1) << size << " px on a dark window";
        }
    }
}

TEST_F(IconFallback, TheDesktopThemeWinsWhereItHasTheIcon) {
    const QString theme = m_dir.filePath(QStringLiteral("desk"));
    ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/16x16/actions")));
    QFile index(theme + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=desk\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage magenta(16, 16, QImage::Format_ARGB32);
    magenta.fill(Qt::magenta);
    ASSERT_TRUE(magenta.save(theme + QStringLiteral("/16x16/actions/edit-cut.png")));
    QIcon::setThemeName(QStringLiteral("desk"));

    EXPECT_EQ(IconFactory::Themed(Icon::EditCut).pixmap(16, 16).toImage().pixel(8, 8),
              QColor(Qt::magenta).rgb());
    const QImage copy = IconFactory::Themed(Icon::EditCopy).pixmap(16, 16).toImage();
    EXPECT_EQ(copy, IconFactory::Fallback(Icon::EditCopy).pixmap(16, 16).toImage())
        << "an icon the theme lacks is our own";
}

} // namespace
