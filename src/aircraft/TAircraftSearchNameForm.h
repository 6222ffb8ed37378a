#pragma once

#include "aircraft/ListPicker.h"

namespace zentrova {

// The aircraft picker: every aircraft with its last archived weighing; the
// choice is the aircraft's number.
class TAircraftSearchNameForm : public ListPicker {
    Q_OBJECT
public:
    explicit TAircraftSearchNameForm(TDataModule1& dm, QWidget* parent = nullptr);
};

} // namespace zentrova
