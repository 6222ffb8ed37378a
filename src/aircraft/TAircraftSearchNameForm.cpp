/*
 * Hands ListPicker the title, size, no-match text and a loader that fills the grid from the store;
 * the loader captures dm by reference, so dm must outlive the picker.
 */
#include "aircraft/TAircraftSearchNameForm.h"

#include "store/TDataModule1.h"

namespace zentrova {

TAircraftSearchNameForm::TAircraftSearchNameForm(TDataModule1& dm, QWidget* parent)
    : ListPicker(
          dm, parent, QStringLiteral("Liste des appareils"), QSize(980, 420),
          [&dm](GridModel& grid) {
              bool trtok = false;
              dm.ChargeListeAircraft(grid, true, trtok);
              return trtok;
          },
          true, QStringLiteral("Aucun appareil ne correspond à « %1 »"))
{
    setObjectName(QStringLiteral("AircraftSearchNameForm"));
}

} // namespace zentrova
