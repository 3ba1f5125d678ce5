// SPDX-License-Identifier: GPL-3.0-or-later
// Sweeps: one parameter animated from its minimum to its maximum, for showing what it does.
#pragma once

#include "io/atomic_write.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QAction;

namespace quorvane {

class UndoHistory;
class UniversalSystemApp;

class Sweep : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 duration_ms = 8000;

    /// Adds Sweep, Pause Sweep and Stop Sweep to the Curves menu. `parameter` names the slider
    /// a sweep moves; the finished sweep is one step of `history`.
    Sweep(UniversalSystemApp& app, UndoHistory& history, std::function<QString()> parameter);

    /// Starts sweeping `parameter()` from its minimum, redrawing at the screen's refresh rate.
    void start();
    /// Pauses or resumes.
    void toggle_pause();
    /// Stops and puts back the value from before the sweep.
    void stop();
    /// The frame `elapsed_ms` into the sweep; at the duration's end it finishes.
    void show_frame(qint64 elapsed_ms);

    [[nodiscard]] bool running() const { return !swept.isEmpty(); }
    [[nodiscard]] bool paused() const { return running() && !timer.isActive(); }
    [[nodiscard]] const QString& swept_key() const { return swept; }
    /// Frames drawn so far in this sweep, and the timer's interval.
    [[nodiscard]] int frames() const { return drawn; }
    [[nodiscard]] int interval_ms() const { return timer.interval(); }

    QAction* sweep_action;
    QAction* pause_action;
    QAction* stop_action;
    QAction* gif_action;  // File › Export Sweep as GIF…

private:
    void export_gif();
    void tick();
    void finish();
    void end();

    UniversalSystemApp& app;
    UndoHistory& history;
    std::function<QString()> parameter;
    QTimer timer;
    QElapsedTimer clock;
    qint64 offset_ms = 0;  // sweep time shown before the last resume
    QString swept;
    QString swept_mode;
    double before = 0.0;
    double lowest = 0.0;
    double highest = 0.0;
    int drawn = 0;
};

}  // namespace quorvane

namespace quorvane {

/// A sweep of one slider from one value to another, as the command line gives it.
struct SweepRange {
    QString key;
    double from = 0.0;
    double to = 0.0;
};

inline constexpr int default_gif_frames = 120;
inline constexpr int min_gif_frames = 2;
inline constexpr int max_gif_frames = 600;

/// The sweep as an animated GIF of the plot at its size: `frames` frames from `from` to `to`
/// (both ends included) lasting 8 s in all; the slider gets its value back afterwards.
/// Empty when the encoder failed.
[[nodiscard]] QByteArray sweep_gif(UniversalSystemApp& app, const SweepRange& range, int frames);

/// The same, written atomically to `path`; the message for the user when it fails.
[[nodiscard]] std::optional<QString> export_sweep_gif(UniversalSystemApp& app, const QString& path,
                                                      const SweepRange& range, int frames,
                                                      ReaderWait reader = ReaderWait::wait);

}  // namespace quorvane
