// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/slider_accessibility.h"

#include "window/double_slider.h"
#include "lesson/number_format.h"

#include <QAccessibleWidget>

namespace quorvane {

namespace {

/// A slider as assistive technology sees it: its value is the real number it stands for.
class AccessibleDoubleSlider : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleDoubleSlider(DoubleSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The value interface is a second base class, so its address differs from that of the
        // object. The cast has to happen before the pointer turns into void*.
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        // Spoken text is cut to two decimals, while currentValue() hands over the full number.
        if (type == QAccessible::Value) {
            return fixed(slider()->value(), 2);
        }
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override { slider()->set_value(value.toDouble()); }
    QVariant maximumValue() const override { return slider()->maximum_value(); }
    QVariant minimumValue() const override { return slider()->minimum_value(); }
    QVariant minimumStepSize() const override
    {
        // singleStep() counts thumb positions, so it is scaled to real units. A span of 5 over
        // 10,000 positions with a single step of 100 gives 0.05.
        const double span = slider()->maximum_value() - slider()->minimum_value();
        return span * slider()->singleStep() / DoubleSlider::positions;
    }

private:
    [[nodiscard]] DoubleSlider* slider() const { return static_cast<DoubleSlider*>(widget()); }
};

QAccessibleInterface* slider_interface(const QString& class_name, QObject* object)
{
    auto* slider = qobject_cast<DoubleSlider*>(object);
    // Qt tries the factory with the object's class name and then those of its base classes, so
    // null here passes the search on.
    if (slider == nullptr || class_name != QLatin1String(DoubleSlider::staticMetaObject.className())) {
        return nullptr;
    }
    return new AccessibleDoubleSlider(slider);
}

}  // namespace

void install_slider_accessibility()
{
    // A static local is initialised once, so later calls install no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(&slider_interface);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace quorvane
