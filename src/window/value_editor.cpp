// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/value_editor.h"

#include "io/number_text.h"
#include "window/double_slider.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace quorvane {

// Lets a slider's value be typed in a small frame laid over it. Text formatting and parsing are
// free functions; the editor prefills its line with the first and judges input with the second,
// against the slider's range at that moment. An event filter on the line edit turns Enter into a
// commit, and Escape or a lost focus into a cancel. Both endings set a shared closing flag before
// moving the focus, so the editor ends only once, and it deletes itself through the event loop.
QString editor_text(double value)
{
    const QString shortest = shortest_text(value);
    // Only significant digits count, so exponent, sign, point and outer zeros go: "0.0707" leaves
    // "707" and is shown as it is, while "0.1234567" leaves seven digits and becomes "0.123457".
    QString digits = shortest.section(u'e', 0, 0);
    digits.remove(u'-').remove(u'.');
    while (digits.startsWith(u'0')) digits.remove(0, 1);
    while (digits.endsWith(u'0')) digits.chop(1);
    return digits.size() <= 6 ? shortest : QString::number(value, 'g', 6);
}

TypedValue parse_typed_value(const QString& text, double minimum, double maximum, const QLocale& locale)
{
    const QString allowed =
        QStringLiteral("from %1 to %2").arg(editor_text(minimum), editor_text(maximum));
    const QString trimmed = text.trimmed();
    // Grouping is refused: in C, "0,707" would otherwise read as 707.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool number = false;
    double value = c.toDouble(trimmed, &number);
    // The C reading comes first, so "0.707" works in every locale; "0,707" fails there and is read
    // again only where the comma is the decimal point.
    if (!number && locale.decimalPoint() == QStringLiteral(",")) {
        QLocale strict = locale;
        strict.setNumberOptions(QLocale::RejectGroupSeparator);
        value = strict.toDouble(trimmed, &number);
    }
    // The finite check must precede the range check: NaN compares false with both limits and would
    // pass as in range.
    if (!number || !std::isfinite(value)) {
        return {std::nullopt, QStringLiteral("Enter a number %1").arg(allowed)};
    }
    if (value < minimum || value > maximum) {
        return {std::nullopt, QStringLiteral("%1 is outside the range; allowed %2").arg(trimmed, allowed)};
    }
    return {value, {}};
}

// The parent is the slider's window, not the slider, so the frame can be larger than the slider
// and must watch for its destruction.
ValueEditor::ValueEditor(DoubleSlider* slider, std::function<void(double)> apply)
    : QFrame(slider->window()), slider(slider), apply(std::move(apply))
{
    setObjectName(QStringLiteral("value_editor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    edit = new QLineEdit(editor_text(slider->value()), this);
    edit->setAccessibleName(QStringLiteral("Value of ") + slider->accessibleName());
    edit->setToolTip(QStringLiteral("Enter applies, Escape cancels"));
    message = new QLabel(this);
    message->setStyleSheet(QStringLiteral("QLabel { color: #c62828; background: palette(window); }"));
    message->setAccessibleName(QStringLiteral("Value error"));
    message->hide();
    layout->addWidget(edit);
    layout->addWidget(message);
    edit->installEventFilter(this);
    // A mode change removes the slider, and with it what this edits.
    connect(slider, &QObject::destroyed, this, [this] {
        // Cleared before cancelling, which would otherwise set the focus on an object being
        // destroyed.
        this->slider = nullptr;
        cancel();
    });
    // A slider scrolled out of the panel's view comes back into it first: the editor sits on it.
    for (QWidget* above = slider->parentWidget(); above != nullptr; above = above->parentWidget()) {
        if (auto* scroller = qobject_cast<QScrollArea*>(above)) {
            scroller->ensureWidgetVisible(slider);
            break;
        }
    }
    place();
    show();
    raise();
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
}

void ValueEditor::place()
{
    const QPoint corner = slider->mapTo(parentWidget(), QPoint(0, 0));
    const int width = std::max(slider->width(), 120);
    const int line = edit->sizeHint().height();
    // The extra pixel is the layout's spacing. The top edge ignores the message, so an error
    // extends the frame downwards and the text line stays put.
    const int below = message->isVisible() ? message->sizeHint().height() + 1 : 0;
    setGeometry(corner.x(), corner.y() + (slider->height() - line) / 2, width, line + below);
}

bool ValueEditor::commit()
{
    if (slider == nullptr) {
        return false;
    }
    const TypedValue typed = parse_typed_value(edit->text(), slider->minimum_value(), slider->maximum_value());
    if (!typed.value) {
        message->setText(typed.error);
        message->show();
        edit->setAccessibleDescription(typed.error);
        place();
        return false;
    }
    const double value = *typed.value;
    DoubleSlider* target = slider;
    const auto applied = apply;
    // Set before the focus moves: the line edit's FocusOut would otherwise reach cancel() in the
    // middle of the commit.
    closing = true;
    target->setFocus(Qt::OtherFocusReason);
    deleteLater();
    hide();
    applied(value);
    return true;
}

void ValueEditor::cancel()
{
    if (closing) {
        return;
    }
    closing = true;
    if (slider != nullptr) {
        slider->setFocus(Qt::OtherFocusReason);
    }
    hide();
    deleteLater();
}

bool ValueEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit && !closing) {
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of triggering
        // a shortcut; acting only on the KeyPress keeps one stroke from committing twice.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Ours, not the window's shortcuts' (Escape leaves presentation mode).
                event->accept();
                if (event->type() == QEvent::KeyPress) {
                    key == Qt::Key_Escape ? cancel() : void(commit());
                }
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Another window taking the keyboard (a menu, a switch of windows) leaves it open.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                cancel();
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace quorvane
