// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// What applying the settings does to the main window. The Settings sheet gets them from the
// main view; a test gives its own. An empty function does nothing.
struct SettingsEffects {
    std::function<void()> applyBackground;    // bgColor was written
    std::function<void()> applyFont;          // FontFace, FontSize, IsClearType were written
    std::function<void()> armScheduler;       // the scheduler values were written
    std::function<void(int)> setPreviewLimit; // characters of the list's text, -1 for all
    std::function<void()> redrawList;         // every item of the SMS list again
    std::function<void()> grabButtons;        // the mapped buttons follow IsAktifButMapper

    static void Run(const std::function<void()>& f) {
        if (f) {
            f();
        }
    }
};
