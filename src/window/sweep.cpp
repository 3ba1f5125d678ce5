// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sweep.h"

#include "io/atomic_write.h"
#include "io/figure_export.h"
#include "io/file_kind.h"
#include "io/gif_export.h"
#include "plot/plot_canvas.h"
#include "window/double_slider.h"
#include "window/make_action.h"
#include "window/save_file_dialog.h"
#include "window/undo_history.h"
#include "window/universal_system_app.h"
#include "window/view_actions.h"
#include "window/window_settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace quorvane {

// Animates one slider from its minimum to its maximum, live on screen or frame by frame into a
// GIF. A timer drives the live sweep, but elapsed time and not the number of ticks decides how far
// it has got: tick() adds the time since the last resume to the time kept from before it, and
// show_frame() turns the sum into a slider value. A non-empty `swept` marks a running sweep, and
// finishing, stopping and a mode change all leave through end(), which clears it. The export moves
// the same live slider and puts its value back afterwards.
Sweep::Sweep(UniversalSystemApp& app, UndoHistory& history, std::function<QString()> parameter)
    : QObject(app.main_window()), app(app), history(history), parameter(std::move(parameter))
{
    QMainWindow* root = app.main_window();
    QMenu* menu = app.curves_menu();
    menu->addSeparator();
    sweep_action = make_action(root,
                               {QStringLiteral("S&weep"), {QKeySequence(Qt::CTRL | Qt::Key_R)},
                                QStringLiteral("Move the last moved parameter from its minimum to its maximum in 8 s"),
                                QStringLiteral("sweep")},
                               menu, [this] { start(); });
    pause_action = make_action(root,
                               {QStringLiteral("Pause Sweep"), {QKeySequence(Qt::Key_Space)},
                                QStringLiteral("Pause or resume the sweep"), QStringLiteral("pause_sweep")},
                               menu, [this] { toggle_pause(); });
    stop_action = make_action(root,
                              {QStringLiteral("Stop Sweep"), {QKeySequence(Qt::Key_Escape)},
                               QStringLiteral("Stop the sweep and put the value back"), QStringLiteral("stop_sweep")},
                              menu, [this] { stop(); });
    // Space and Escape are bound to these two only while a sweep runs, since a disabled action
    // does not react to its shortcut.
    pause_action->setEnabled(false);
    stop_action->setEnabled(false);

    // File › Export Sweep as GIF…, after the other exports.
    QMenu* file = app.file_menu();
    // Stays null when export_data is missing or is the last entry, and insertAction() with a null
    // position appends at the end.
    QAction* after_exports = nullptr;
    for (qsizetype i = 0; i < file->actions().size(); ++i) {
        if (file->actions()[i]->objectName() == QLatin1String("export_data")) {
            after_exports = file->actions().value(i + 1);
        }
    }
    gif_action = make_action(root,
                             {QStringLiteral("Export Sweep as &GIF…"), {QKeySequence(Qt::CTRL | Qt::Key_G)},
                              QStringLiteral("Save the sweep of the last moved parameter as an animated GIF"),
                              QStringLiteral("export_sweep_gif")},
                             nullptr, [this] { export_gif(); });
    file->insertAction(after_exports, gif_action);
    // A timer that is late skips to the present rather than queueing frames.
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [this] { tick(); });
}

void Sweep::export_gif()
{
    const QString key = parameter();
    const auto it = app.slider_registry().find(key);
    if (it == app.slider_registry().end()) {
        return;
    }
    QWidget* root = app.main_window();
    const QString path = ask_save_path(
        root, QStringLiteral("Export Sweep as GIF"),
        remembered_path(QStringLiteral("gif"), QDir::home().filePath(QStringLiteral("sweep.gif"))),
        QStringLiteral("GIF animations (*.gif);;All files (*)"), QStringLiteral("gif"));
    if (path.isEmpty()) {
        return;
    }
    // Remembered before the export runs, so the next dialog starts from this path even if writing
    // fails.
    remember_path(QStringLiteral("gif"), path);
    const SweepRange range{key, it->second->minimum_value(), it->second->maximum_value()};
    // The window is painted again where the dialog was before the frames take a second or so,
    // and the pointer shows the wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QString> error = export_sweep_gif(app, path, range, default_gif_frames, ReaderWait::refuse);
    // Override cursors stack up, so this undoes the one set above, and does so before a message
    // box can open.
    QGuiApplication::restoreOverrideCursor();
    if (error) {
        QString sentence = *error;
        sentence[0] = sentence[0].toUpper();
        QMessageBox::warning(root, QStringLiteral("Export Sweep as GIF"), sentence + u'.');
    }
}

void Sweep::start()
{
    if (running()) {
        return;
    }
    const QString key = parameter();
    const auto it = app.slider_registry().find(key);
    if (it == app.slider_registry().end()) {
        return;
    }
    // From here running() is true, which show_frame() below requires.
    swept = key;
    swept_mode = app.current_mode();
    before = it->second->value();
    lowest = it->second->minimum_value();
    highest = it->second->maximum_value();
    drawn = 0;
    offset_ms = 0;
    const QScreen* screen = app.main_window()->screen();
    // Without a screen or a usable rate 60 Hz is assumed: 1000 / 60 rounds to 17 ms, and 144 Hz
    // gives 7 ms. The lower bound of 1 keeps a very high rate from rounding to 0, which would fire
    // without pause.
    const double rate = screen != nullptr && screen->refreshRate() > 1.0 ? screen->refreshRate() : 60.0;
    timer.setInterval(std::max(1, int(std::lround(1000.0 / rate))));
    // Escape belongs to the sweep while it runs, presentation mode or not.
    app.view_actions()->escape_action->setEnabled(false);
    pause_action->setEnabled(true);
    stop_action->setEnabled(true);
    sweep_action->setEnabled(false);
    // The minimum is drawn before the clock starts, so the time this first frame takes is not lost
    // from the sweep.
    show_frame(0);
    clock.start();
    timer.start();
}

void Sweep::tick()
{
    show_frame(offset_ms + clock.elapsed());
}

void Sweep::show_frame(qint64 elapsed_ms)
{
    if (!running()) {
        return;
    }
    // Checked before the slider is touched, because set_slider_value() throws for a key the new
    // mode lacks.
    if (app.current_mode() != swept_mode) {
        end();  // the mode changed under the sweep: its slider is gone
        return;
    }
    // With a range of 0.1 to 2.0, 2000 ms of 8000 give progress 0.25 and the value 0.575. A late
    // tick is clamped to 1, where `highest` is used as it stands, so that rounding cannot leave
    // the sweep just short of it.
    const double progress = std::clamp(double(elapsed_ms) / double(duration_ms), 0.0, 1.0);
    const double value = progress >= 1.0 ? highest : lowest + (highest - lowest) * progress;
    app.set_slider_value(swept, value);
    ++drawn;
    if (progress >= 1.0) {
        finish();
    }
}

void Sweep::toggle_pause()
{
    if (!running()) {
        return;
    }
    // The timer alone tells paused from moving. Pausing adds the running stretch to offset_ms and
    // resuming restarts the clock from zero, so time spent paused does not count: 3000 ms, a pause
    // and 500 ms more make 3500.
    if (timer.isActive()) {
        timer.stop();
        offset_ms += clock.elapsed();
    } else {
        clock.start();
        timer.start();
    }
}

void Sweep::stop()
{
    if (!running()) {
        return;
    }
    // Copied because end() clears `swept`. The value goes back only in the mode it came from,
    // where its slider still exists.
    const QString key = swept;
    const bool same_mode = app.current_mode() == swept_mode;
    end();
    if (same_mode) {
        app.set_slider_value(key, before);
    }
}

void Sweep::finish()
{
    const QString key = swept;
    const double from = before;
    end();
    // One undo step covers the whole sweep, from the value before it and not from the minimum:
    // begun at 0.40 with a maximum of 2.00, undo returns to 0.40. A sweep begun at the maximum
    // ends where it was and leaves no step.
    if (highest != from) {
        history.push_sliders(QStringLiteral("Sweep ") + history.slider_step_text(key, from, highest), {{key, from}},
                             {{key, highest}}, true);
    }
}

void Sweep::end()
{
    timer.stop();
    swept.clear();
    pause_action->setEnabled(false);
    stop_action->setEnabled(false);
    sweep_action->setEnabled(true);
    ViewActions* view = app.view_actions();
    // Outside a sweep the view's Escape action is enabled only in presentation mode.
    view->escape_action->setEnabled(view->presenting());
}

QByteArray sweep_gif(UniversalSystemApp& app, const SweepRange& range, int frames)
{
    PlotCanvas& canvas = *app.plot_canvas();
    const double before = app.slider_value(range.key);
    // Frames divide the range into frames - 1 equal parts: five frames from 0 to 2 show 0, 0.5, 1,
    // 1.5 and 2. The last returns `to` itself, free of rounding.
    const auto value_at = [&](int frame) {
        return frame == frames - 1 ? range.to : range.from + (range.to - range.from) * frame / (frames - 1);
    };
    const auto frame_image = [&](int frame) {
        app.set_slider_value(range.key, value_at(frame));
        return plot_image(canvas, 1.0);
    };
    // One palette for every frame, from the sweep's two ends and its middle.
    const std::vector<QImage> samples{frame_image(0), frame_image(frames / 2), frame_image(frames - 1)};
    // GIF delays are counted in hundredths of a second, so the 8000 ms become 800 for the whole
    // animation.
    GifWriter writer(samples.front().size(), shared_palette(samples), frames, int(Sweep::duration_ms / 10));
    for (int frame = 0; frame < frames; ++frame) {
        // The two ends were already drawn for the palette and are used again.
        writer.add(frame == 0 ? samples.front() : frame == frames - 1 ? samples.back() : frame_image(frame));
    }
    app.set_slider_value(range.key, before);
    return writer.finish();
}

std::optional<QString> export_sweep_gif(UniversalSystemApp& app, const QString& path, const SweepRange& range,
                                        int frames, ReaderWait reader)
{
    // Tested first, so that a wrong extension is reported before the slow drawing begins.
    if (const QString mismatch = extension_mismatch(path, QStringLiteral("GIF"), QStringLiteral("Export Sweep as GIF")); !mismatch.isEmpty()) {
        return QStringLiteral("cannot write %1: %2; name it .gif").arg(QDir::toNativeSeparators(path), mismatch);
    }
    const QByteArray bytes = sweep_gif(app, range, frames);
    if (bytes.isEmpty()) {
        return QStringLiteral("the GIF encoder failed; nothing was written to %1").arg(path);
    }
    return write_atomically(path, bytes, reader);
}

}  // namespace quorvane
