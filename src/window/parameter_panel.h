// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <map>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace quorvane {

class DoubleSlider;

/// The panel's rows for one mode, top to bottom: headings, captioned sliders and separators,
/// and the sliders by key. It builds and clears rows; what a slider's movement does is the
/// owner's business.
class ParameterPanel {
public:
    /// The rows go into a new widget inside `parent`.
    explicit ParameterPanel(QWidget* parent);

    [[nodiscard]] QWidget* widget() const { return rows; }
    /// Destroys every row and empties the registry.
    void clear();
    /// An italic heading; word-wrapped, so a narrow pane wraps it rather than cut it.
    void add_heading(const QString& text);
    void add_separator();
    /// A caption over a slider on [vmin, vmax] named `key` (its object name), registered
    /// under it; `tooltip` goes on both. The slider's value is left to the caller.
    DoubleSlider* add_slider(const QString& caption, const QString& key, double vmin, double vmax,
                             const QString& tooltip);
    [[nodiscard]] const std::map<QString, DoubleSlider*>& sliders() const { return registry; }
    /// Tab order: `first`, the sliders top to bottom, then `tail` in order.
    void chain_tab_order(QWidget* first, const std::vector<QWidget*>& tail) const;

private:
    /// Appends a row with the given space above and below it.
    QVBoxLayout* add_row(int vertical_margin);

    QWidget* rows;
    std::map<QString, DoubleSlider*> registry;
};

}  // namespace quorvane
