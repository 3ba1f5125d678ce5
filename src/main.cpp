// SPDX-License-Identifier: GPL-3.0-or-later
#include "dpi_awareness.h"
#include "window/universal_system_app.h"

#include <QApplication>
#include <QMainWindow>

// Runs the main window under Qt's event loop; root precedes app, so app is destroyed while its
// window still exists.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow root;
    quorvane::declare_dpi_awareness();
    quorvane::UniversalSystemApp app(&root);
    root.show();
    return QApplication::exec();
}
