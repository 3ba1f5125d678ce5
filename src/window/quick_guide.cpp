// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/quick_guide.h"

#include "plot/plot_canvas.h"
#include "window/make_action.h"
#include "window/universal_system_app.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvane {

namespace {

// Puts a help command in the menu and shows the guide's HTML, read from the program's resources,
// in a separate text window. The first trigger builds that window and places it by the screen room
// around the main window. Later triggers find it again by its object name among the main window's
// direct children, then show and raise it, so its position and size are kept.
constexpr int guide_width = 640;
constexpr int guide_height = 720;

QDialog* make_guide_window(QMainWindow* root)
{
    // A dialog for its Escape-to-close; shown non-modal so the window stays usable beside it.
    auto* guide = new QDialog(root);
    // The menu action looks the window up by this name; changing it here alone would create a new
    // window on every use.
    guide->setObjectName(QStringLiteral("quick_guide"));
    guide->setWindowTitle(QStringLiteral("Quick Guide"));
    guide->setModal(false);
    guide->resize(guide_width, guide_height);
    auto* text = new QTextBrowser(guide);
    text->setAccessibleName(QStringLiteral("Quick Guide"));
    text->setOpenLinks(false);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setHtml(quick_guide_html());
    auto* layout = new QVBoxLayout(guide);
    layout->addWidget(text);
    return guide;
}

// Beside the window where the screen has room; else over the window's left side, no wider
// than the panel is, so that the plot stays in view.
void place_beside(QDialog* guide, QMainWindow* root, const QWidget* plot)
{
    const QScreen* screen = root->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect free = screen->availableGeometry();
    const QRect window = root->frameGeometry();
    constexpr int narrowest = 360;
    // With the screen ending at 1919 and the window at 1499 there are 420 pixels on the right:
    // enough for the narrowest guide, which becomes 420 wide and starts at 1500.
    const int right_room = free.right() - window.right();
    const int left_room = window.left() - free.left();
    const int height = std::min(guide_height, free.height() - 40);
    QRect place;
    if (right_room >= narrowest) {
        place = QRect(window.right() + 1, window.top(), std::min(guide_width, right_room), height);
    } else if (left_room >= narrowest) {
        const int width = std::min(guide_width, left_room);
        place = QRect(window.left() - width, window.top(), width, height);
    } else {
        const int left = std::max(free.left(), window.left());
        // The guide's own frame, which its size does not include, is not known before it shows.
        constexpr int frame_allowance = 16;
        // The panel's width is taken from the plot's left edge on the screen: a plot at 400 with
        // `left` at 0 gives 400 - 0 - 16 = 384. The clamp keeps the width at least 1 when the plot
        // starts too near the left.
        const int panel_width = plot->mapToGlobal(QPoint(0, 0)).x() - left - frame_allowance;
        place = QRect(left, window.top(), std::clamp(panel_width, 1, std::min(guide_width, free.width())), height);
    }
    guide->resize(place.size());
    guide->move(place.topLeft());
}

}  // namespace

QString quick_guide_html()
{
    QFile file(QStringLiteral(":/help/quick_guide.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QAction* add_quick_guide_action(UniversalSystemApp& app)
{
    QMainWindow* root = app.main_window();
    QAction* action = make_action(root,
                                  {QStringLiteral("&Quick Guide"), {QKeySequence(Qt::Key_F1)},
                                   QStringLiteral("What the modes, marks and commands mean"),
                                   QStringLiteral("quick_guide")},
                                  nullptr);
    QMenu* help = app.help_menu();
    // Inserting before a null action appends, which covers an empty menu.
    help->insertAction(help->actions().isEmpty() ? nullptr : help->actions().constLast(), action);

    const QWidget* plot = app.plot_canvas();
    QObject::connect(action, &QAction::triggered, root, [root, plot] {
        auto* guide = root->findChild<QDialog*>(QStringLiteral("quick_guide"), Qt::FindDirectChildrenOnly);
        if (guide == nullptr) {
            guide = make_guide_window(root);
            place_beside(guide, root, plot);
        }
        guide->show();
        guide->raise();
        guide->activateWindow();
    });
    return action;
}

}  // namespace quorvane
