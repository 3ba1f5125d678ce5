// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/parameter_panel.h"

#include "window/caption_label.h"
#include "window/column_layout.h"
#include "window/double_slider.h"
#include "window/fonts.h"

#include <QFrame>
#include <QVBoxLayout>

namespace quorvane {

// Stacks rows in one container widget, each row a child widget with its own column layout that the
// adding methods fill. Sliders are also registered by key, and the registry does not own them: the
// widget tree does, so clear() must empty both together.
ParameterPanel::ParameterPanel(QWidget* parent) : rows(new QWidget(parent))
{
    column(rows);
}

void ParameterPanel::clear()
{
    // Direct children only: deleting a row deletes the widgets inside it, and a recursive search
    // would list those too and delete them twice.
    qDeleteAll(rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    registry.clear();
}

QVBoxLayout* ParameterPanel::add_row(int vertical_margin)
{
    auto* row = new QWidget(rows);
    rows->layout()->addWidget(row);
    return column(row, 0, vertical_margin);
}

void ParameterPanel::add_heading(const QString& text)
{
    QVBoxLayout* row = add_row(5);
    auto* heading = new CaptionLabel(text, row->parentWidget());
    heading->setFont(sans_font(10, false, true));
    heading->keep_groups_together(true);
    row->addWidget(heading);
}

void ParameterPanel::add_separator()
{
    QVBoxLayout* row = add_row(10);
    auto* separator = new QFrame(row->parentWidget());
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    row->addWidget(separator);
}

DoubleSlider* ParameterPanel::add_slider(const QString& caption, const QString& key, double vmin, double vmax,
                                         const QString& tooltip)
{
    QVBoxLayout* layout = add_row(8);
    QWidget* block = layout->parentWidget();

    auto* label = new CaptionLabel(caption, block);
    label->setFont(sans_font(11));
    label->keep_groups_together(true);
    layout->addWidget(label);

    auto* slider = new DoubleSlider(vmin, vmax, block);
    slider->setObjectName(key);
    slider->setAccessibleName(caption);
    label->setBuddy(slider);
    label->setToolTip(tooltip);
    slider->setToolTip(tooltip);
    layout->addWidget(slider);
    // A key used again replaces the registered pointer, while the earlier slider stays in its row.
    registry[key] = slider;
    return slider;
}

void ParameterPanel::chain_tab_order(QWidget* first, const std::vector<QWidget*>& tail) const
{
    QWidget* previous = first;
    // Walks the widget tree, which keeps the order rows were added in; the registry sorts by key
    // and would put "K" before "t_max". Without sliders, `first` links straight to the tail.
    for (QWidget* next : rows->findChildren<DoubleSlider*>()) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    for (QWidget* next : tail) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

}  // namespace quorvane
