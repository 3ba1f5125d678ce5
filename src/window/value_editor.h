// SPDX-License-Identifier: GPL-3.0-or-later
// Typing a slider's value: the text a value is shown with, what typed text means, and a
// small editor laid over the slider.
#pragma once

#include <QFrame>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace quorvane {

class DoubleSlider;

/// The shortest text that reads back to exactly `value` with at most 6 significant digits;
/// a value needing more is rounded to 6. Locale-free ("0.707", "1e-05").
[[nodiscard]] QString editor_text(double value);

/// Typed text read as a value of [minimum, maximum], or the message that says what is allowed.
struct TypedValue {
    std::optional<double> value;
    QString error;
};

/// Reads `text` (spaces around it ignored) with a decimal point, or with `locale`'s decimal
/// comma where it has one; grouping separators are refused.
[[nodiscard]] TypedValue parse_typed_value(const QString& text, double minimum, double maximum,
                                           const QLocale& locale = QLocale());

/// A line edit laid over a slider, prefilled with its value. Enter applies a valid value
/// through `apply` and closes; invalid text keeps it open with the allowed range in red
/// beneath; Escape or leaving it closes it with the value unchanged.
class ValueEditor : public QFrame {
    Q_OBJECT
public:
    ValueEditor(DoubleSlider* slider, std::function<void(double)> apply);

    /// Reads the text; applies and closes, or shows the message. True when applied.
    bool commit();
    void cancel();

    [[nodiscard]] QLineEdit* line_edit() const { return edit; }
    [[nodiscard]] QLabel* error_label() const { return message; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    DoubleSlider* slider;
    std::function<void(double)> apply;
    QLineEdit* edit;
    QLabel* message;
    bool closing = false;
};

}  // namespace quorvane
