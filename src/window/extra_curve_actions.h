// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QMenu;
class QObject;

namespace quorvane {

class UniversalSystemApp;

/// View › Show Phase (Ctrl+Shift+F) and Show Envelope (Ctrl+Shift+E): checkable, saved as
/// view preferences, each change one undo step of `app`.
struct ExtraCurveActions {
    QAction* phase = nullptr;
    QAction* envelope = nullptr;
};
[[nodiscard]] ExtraCurveActions make_extra_curve_actions(UniversalSystemApp& app, QObject* owner, QMenu* menu);

}  // namespace quorvane
