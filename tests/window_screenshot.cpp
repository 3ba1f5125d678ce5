// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the real window in a chosen mode with chosen slider values and saves it as PNG.
// Usage: window_screenshot OUT.png [MODE [KEY=VALUE | pin | characteristics | zoom=F ...]]
// "pin" pins the curve of the values set so far; "characteristics" shows the characteristics;
// "zoom=F" sets the plot's zoom factor.
#include "plot/plot_canvas.h"
#include "window/universal_system_app.h"

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: window_screenshot OUT.png [MODE [KEY=VALUE | pin | characteristics | zoom=F ...]]\n");
        return 2;
    }
    QMainWindow root;
    quorvane::UniversalSystemApp app(&root);
    if (args.size() > 2) {
        const int index = app.mode_selector()->findText(args[2]);
        if (index < 0) {
            std::fprintf(stderr, "unknown mode: %s\n", qPrintable(args[2]));
            return 2;
        }
        app.mode_selector()->setCurrentIndex(index);
        emit app.mode_selector()->activated(index);
    }
    for (const QString& setting : args.mid(3)) {
        if (setting == QLatin1String("pin")) {
            app.pin_current_curve();
            continue;
        }
        if (setting.startsWith(QLatin1String("zoom="))) {
            app.plot_canvas()->set_zoom(setting.mid(5).toDouble());
            continue;
        }
        if (setting == QLatin1String("characteristics")) {
            app.set_characteristics_shown(true);
            continue;
        }
        const QStringList parts = setting.split('=');
        if (parts.size() != 2 || !app.slider_registry().contains(parts[0])) {
            std::fprintf(stderr, "bad setting: %s\n", qPrintable(setting));
            return 2;
        }
        app.set_slider_value(parts[0], parts[1].toDouble());
    }
    root.show();
    int status = 1;
    QTimer::singleShot(1500, [&] {
        status = root.grab().save(args[1]) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
