// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/characteristics_block.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace quorvane {

CharacteristicsBlock::CharacteristicsBlock(QLabel* label, QWidget* pane) : QObject(label), label(label), pane(pane)
{
    pane->installEventFilter(this);
}

void CharacteristicsBlock::show_rows(std::vector<CharacteristicRow> shown)
{
    rows = std::move(shown);
    table_shown = false;
    label->setAccessibleDescription(characteristics_text(rows));
    fit();
}

void CharacteristicsBlock::show_table(const CharacteristicsTable& table)
{
    rows.clear();
    table_shown = true;
    label->setText(table.rich);
    label->setAccessibleDescription(table.plain);
}

bool CharacteristicsBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pane && event->type() == QEvent::Resize && !table_shown && !rows.empty()) {
        fit();
    }
    return false;
}

void CharacteristicsBlock::fit()
{
    const QString text = characteristics_text(rows, columns());
    if (text != label->text()) {
        label->setText(text);
    }
}

qsizetype CharacteristicsBlock::columns() const
{
    const int width = pane->layout() != nullptr ? pane->layout()->contentsRect().width() : pane->width();
    const qreal character = QFontMetricsF(label->font()).horizontalAdvance(QLatin1Char('0'));
    // Not laid out yet: the first resize fits the block.
    if (width <= 0 || character <= 0) {
        return std::numeric_limits<qsizetype>::max();
    }
    return qsizetype(width / character);
}

}  // namespace quorvane
