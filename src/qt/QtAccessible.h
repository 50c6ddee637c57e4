#pragma once

namespace autorun {

class TControl;

// A widget that draws a model object a screen reader asks about: Qt's accessibility bridge
// (AT-SPI on Linux) reads the role, the name and the default action from the model's object.
class QtDescribedControl {
public:
    virtual ~QtDescribedControl() = default;
    virtual TControl& describedControl() const = 0;
};

// Makes Qt's accessibility ask the model for the widgets above; once per process.
void installAccessibleControls();

}
