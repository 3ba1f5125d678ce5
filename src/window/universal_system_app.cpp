// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/universal_system_app.h"

#include "plot/plot_canvas.h"
#include "window/double_slider.h"
#include "window/fonts.h"
#include "window/mode_catalogue.h"
#include "window/redraw_cycle.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QVBoxLayout>

namespace quorvane {

namespace {

constexpr int window_width = 1100;
constexpr int window_height = 800;
// The left pane asks for 400 px and the figure for 500 px; extra width goes 1 : 3.
constexpr int controls_width = 400;
constexpr int figure_width = 500;
constexpr int figure_height = 400;
constexpr int pane_margin = 10;

const QString about_text = QStringLiteral(
    "Quorvane\n\nDeveloped for VARN412\n\nThanks to: Amara, Bastien, Chiara, Dmitri");

QVBoxLayout* column(QWidget* widget, int horizontal_margin = 0, int vertical_margin = 0)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(horizontal_margin, vertical_margin, horizontal_margin, vertical_margin);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

UniversalSystemApp::UniversalSystemApp(QMainWindow* root) : root(root), system_mode(first_order)
{
    root->setWindowTitle(QStringLiteral("Quorvane"));
    root->resize(window_width, window_height);

    QMenu* help = root->menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&About"), root, [this] { show_about(); });

    auto* central = new QWidget(root);
    QVBoxLayout* layout = column(central);
    build_top_bar(central);

    auto* panes = new QSplitter(Qt::Horizontal, central);
    panes->setChildrenCollapsible(false);
    panes->addWidget(build_controls());
    auto* plot_pane = new QFrame(panes);
    canvas = new PlotCanvas(plot_pane);
    canvas->resize(figure_width, figure_height);
    column(plot_pane)->addWidget(canvas);
    panes->addWidget(plot_pane);
    panes->setStretchFactor(0, 1);
    panes->setStretchFactor(1, 3);
    const int extra = window_width - 2 * pane_margin - controls_width - figure_width;
    panes->setSizes({controls_width + extra / 4, figure_width + extra - extra / 4});

    auto* pane_box = new QWidget(central);
    column(pane_box, pane_margin, pane_margin)->addWidget(panes);
    layout->addWidget(pane_box, 1);
    root->setCentralWidget(central);

    on_mode_change(system_mode);
}

void UniversalSystemApp::build_top_bar(QWidget* parent)
{
    auto* top_bar = new QFrame(parent);
    auto* row = new QHBoxLayout(top_bar);
    row->setContentsMargins(pane_margin, pane_margin, pane_margin, pane_margin);
    row->setSpacing(2 * 5);
    auto* prompt = new QLabel(QStringLiteral("Select Visualization:"), top_bar);
    prompt->setFont(sans_font(12, true));
    mode_menu = new QComboBox(top_bar);
    mode_menu->setAccessibleName(QStringLiteral("Visualization mode"));
    for (const Mode& mode : mode_catalogue()) {
        mode_menu->addItem(mode.name);
    }
    mode_menu->setCurrentText(system_mode);
    prompt->setBuddy(mode_menu);
    // Every choice rebuilds, the current mode included.
    QObject::connect(mode_menu, &QComboBox::activated, mode_menu, [this](int index) {
        system_mode = mode_menu->itemText(index);
        on_mode_change(system_mode);
    });
    row->addWidget(prompt);
    row->addWidget(mode_menu);
    row->addStretch(1);
    static_cast<QBoxLayout*>(parent->layout())->addWidget(top_bar);
}

QWidget* UniversalSystemApp::build_controls()
{
    controls_container = new QFrame;
    controls_container->setFrameStyle(QFrame::Box | QFrame::Raised);
    controls_container->setLineWidth(1);
    QVBoxLayout* layout = column(controls_container);

    lbl_title = new QLabel(QStringLiteral("Parameters"), controls_container);
    lbl_title->setFont(sans_font(16, true));
    lbl_title->setAlignment(Qt::AlignHCenter);
    lbl_title->setContentsMargins(0, 15, 0, 15);
    layout->addWidget(lbl_title);

    slider_frame = new QWidget(controls_container);
    column(slider_frame);
    auto* slider_box = new QWidget(controls_container);
    column(slider_box, pane_margin)->addWidget(slider_frame);
    layout->addWidget(slider_box);

    info_display = new QLabel(controls_container);
    info_display->setFont(monospace_font(12));
    info_display->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info_display->setContentsMargins(10, 20, 10, 20);
    info_display->setAccessibleName(QStringLiteral("System information"));
    info_display->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(info_display, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return controls_container;
}

void UniversalSystemApp::show_about()
{
    QMessageBox::information(root, QStringLiteral("About"), about_text);
}

void UniversalSystemApp::clear_sliders()
{
    qDeleteAll(slider_frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    sliders.clear();
}

void UniversalSystemApp::add_heading(const QString& text)
{
    auto* heading = new QLabel(text, slider_frame);
    heading->setFont(sans_font(10, false, true));
    heading->setContentsMargins(0, 5, 0, 5);
    slider_frame->layout()->addWidget(heading);
}

void UniversalSystemApp::create_slider(const QString& label, const QString& key, double vmin, double vmax,
                                       double vinit)
{
    auto* block = new QWidget(slider_frame);
    QVBoxLayout* layout = column(block, 0, 8);
    slider_frame->layout()->addWidget(block);

    auto* caption = new QLabel(label, block);
    caption->setFont(sans_font(11));
    layout->addWidget(caption);

    auto* slider = new DoubleSlider(vmin, vmax, block);
    slider->setObjectName(key);
    slider->setAccessibleName(label);
    caption->setBuddy(slider);
    QObject::connect(slider, &DoubleSlider::value_changed, slider, [this] { update_plot(); });
    sliders[key] = slider;
    slider->set_value(vinit);
    layout->addWidget(slider);
}

void UniversalSystemApp::on_mode_change(const QString& mode)
{
    clear_sliders();
    const Mode* chosen = find_mode(mode);
    add_heading(QStringLiteral("Graph Settings (Fixed Axes)"));
    for (const SliderDefinition& slider : axis_sliders(mode)) {
        create_slider(slider.caption, slider.key, slider.minimum, slider.maximum, slider.initial);
    }
    auto* separator_box = new QWidget(slider_frame);
    auto* separator = new QFrame(separator_box);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    column(separator_box, 0, 10)->addWidget(separator);
    slider_frame->layout()->addWidget(separator_box);
    add_heading(QStringLiteral("System Parameters"));
    if (chosen != nullptr) {
        for (const SliderDefinition& slider : chosen->parameters) {
            create_slider(slider.caption, slider.key, slider.minimum, slider.maximum, slider.initial);
        }
    }
    update_plot();
}

void UniversalSystemApp::update_plot()
{
    SliderValues values;
    for (const auto& [key, slider] : sliders) {
        values.emplace(key, slider->value());
    }
    std::optional<Redraw> redraw = compose_plot(system_mode, values);
    if (!redraw) {
        return;
    }
    canvas->render(redraw->scene);
    info_var = std::move(redraw->info);
    info_display->setText(info_var);
    scene = std::move(redraw->scene);
    ++redraws;
}

double UniversalSystemApp::slider_value(const QString& key) const
{
    return sliders.at(key)->value();
}

void UniversalSystemApp::set_slider_value(const QString& key, double value)
{
    sliders.at(key)->set_value(value);
}

}  // namespace quorvane
