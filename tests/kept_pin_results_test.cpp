// SPDX-License-Identifier: GPL-3.0-or-later
// The pins' characteristics and cursor readout are kept from one redraw to the next while
// only the live curve moves: after every kind of change they read as a window that opened
// the same state afresh.
#include "app_fixture.h"
#include "io/scenario.h"
#include "plot/plot_canvas.h"
#include "window/app_files.h"
#include "lesson/mode_catalogue.h"

#include <QLabel>

#include <functional>
#include <string>
#include <vector>

namespace quorvane::testing {
namespace {

// Drives one long-lived window through a list of changes and, after each, builds a second window
// from the first one's scenario and compares the text both show. The changes add up, because the
// same window takes them in order, so a later comparison also covers what earlier steps left
// behind.
struct Shown {
    QString characteristics;
    QString readout;
};

Shown shown(UniversalSystemApp& app)
{
    return {app.characteristics_label()->text(), app.plot_canvas()->accessibleDescription()};
}

TEST(KeptPinResults, ReadAsAFreshWindowAfterEveryChange)
{
    QMainWindow root;
    UniversalSystemApp app(&root);
    app.apply(initial_scenario(*exact_mode(second_order)));
    app.set_slider_value(QStringLiteral("zeta"), 0.3);
    app.pin_current_curve();
    app.set_slider_value(QStringLiteral("zeta"), 0.8);
    app.pin_current_curve();
    app.set_characteristics_shown(true);
    // Placed once and not repeated after a change; the fresh window's cursor must use the same 1.5
    // for the readouts to be comparable.
    app.plot_canvas()->show_cursor_at(1.5);

    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"live value", [&] { app.set_slider_value(QStringLiteral("zeta"), 0.55); }},
        {"x range", [&] { app.set_slider_value(QStringLiteral("t_max"), 7.0); }},
        {"y range", [&] { app.set_slider_value(QStringLiteral("y_max"), 1.8); }},
        {"a pin added", [&] { app.pin_current_curve(); }},
        {"another live value", [&] { app.set_slider_value(QStringLiteral("wn"), 2.0); }},
        {"pins cleared and one pinned", [&] {
             // By now pins were taken at zeta 0.3, 0.8 and 0.55. The new one is taken at 1.2
             // before the live value moves to 0.1, so text kept from an old pin or from the live
             // curve would differ.
             app.clear_pins();
             app.set_slider_value(QStringLiteral("zeta"), 1.2);
             app.pin_current_curve();
             app.set_slider_value(QStringLiteral("zeta"), 0.1);
         }},
    };
    for (const auto& [name, change] : changes) {
        change();
        QMainWindow fresh_root;
        UniversalSystemApp fresh(&fresh_root);
        apply_scenario(fresh, app.scenario());
        fresh.plot_canvas()->show_cursor_at(1.5);
        const Shown kept = shown(app);
        const Shown made = shown(fresh);
        EXPECT_EQ(kept.characteristics, made.characteristics) << name;
        EXPECT_EQ(kept.readout, made.readout) << name;
        // Two empty readouts would compare equal, so this keeps the check above from passing on
        // nothing.
        EXPECT_FALSE(made.readout.isEmpty()) << name;
    }
}

}  // namespace
}  // namespace quorvane::testing
