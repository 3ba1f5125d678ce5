// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the window's platform. Qt aborts with a page of advice when it cannot reach the
// display it is given (a DISPLAY no X server answers); the program instead says so in one
// line and exits with status 1, as it does when no display is named at all.
#pragma once

#include <QString>

namespace quorvane {

/// The line for a window that has no display, after "quorvane: ": `reason`, when given, says why.
[[nodiscard]] QString no_display_message(const QString& reason = {});

/// While it lives, Qt's messages are held back; a fatal one about the platform plugin prints
/// no_display_message() naming the display and exits with `exit_status`. Make it just before
/// the QApplication and release it once that exists: the messages held then go on as usual.
class PlatformStartGuard {
public:
    explicit PlatformStartGuard(int exit_status);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    /// Passes on the messages held and restores the previous handler; the destructor does it
    /// when this was not called.
    void release();

private:
    bool held = true;
};

}  // namespace quorvane
