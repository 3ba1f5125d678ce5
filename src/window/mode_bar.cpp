// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/mode_bar.h"

#include "lesson/mode_catalogue.h"
#include "window/fonts.h"
#include "window/wheel_guard.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

namespace quorvane {

// Builds a framed row of prompt and mode selector, fills the selector from the catalogue and
// appends the row to the parent's layout, which must already exist and be a box layout.
QComboBox* add_mode_bar(QWidget* parent, int margin, const QString& current)
{
    auto* top_bar = new QFrame(parent);
    auto* row = new QHBoxLayout(top_bar);
    // The bar's inner margin, then 5 px on either side of each widget.
    constexpr int widget_pad = 5;
    // With a margin of 10, the prompt starts 15 px from the left and stands 2 * 5 = 10 px from the
    // selector.
    row->setContentsMargins(margin + widget_pad, margin, margin, margin);
    row->setSpacing(2 * widget_pad);
    auto* prompt = new QLabel(QStringLiteral("Select Visualization:"), top_bar);
    prompt->setFont(sans_font(12, true));
    auto* selector = new QComboBox(top_bar);
    selector->setAccessibleName(QStringLiteral("Visualization mode"));
    for (const Mode& mode : mode_catalogue()) {
        selector->addItem(mode.name);
        selector->setItemData(selector->count() - 1, mode.description, Qt::ToolTipRole);
    }
    selector->setToolTip(mode_selector_tooltip());
    prompt->setToolTip(selector->toolTip());
    guard_against_stray_wheel(selector);
    // Needs the items in place: a name that matches none of them leaves the first mode showing.
    selector->setCurrentText(current);
    prompt->setBuddy(selector);
    row->addWidget(prompt);
    row->addWidget(selector);
    // The stretch takes the spare width, keeping both widgets at the left.
    row->addStretch(1);
    static_cast<QBoxLayout*>(parent->layout())->addWidget(top_bar);
    return selector;
}

}  // namespace quorvane
