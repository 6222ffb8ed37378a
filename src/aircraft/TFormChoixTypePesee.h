#pragma once

#include "aircraft/ListPicker.h"

namespace zentrova {

// The weighing-type picker: every type with its formulas and its schema;
// the choice is the type's number.
class TFormChoixTypePesee : public ListPicker {
    Q_OBJECT
public:
    explicit TFormChoixTypePesee(TDataModule1& dm, QWidget* parent = nullptr);
};

} // namespace zentrova
