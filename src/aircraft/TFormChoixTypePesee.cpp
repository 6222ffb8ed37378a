#include "aircraft/TFormChoixTypePesee.h"

#include "store/TDataModule1.h"
#include "ui/WeighingTypeList.h"

namespace zentrova {

TFormChoixTypePesee::TFormChoixTypePesee(TDataModule1& dm, QWidget* parent)
    : ListPicker(
          dm, parent, QStringLiteral("Choix du type de fiche de pesée"), QSize(760, 560),
          [&dm](GridModel& grid) {
              bool trtok = false;
              dm.ChargeListeTypePesee(grid, true, trtok);
              return trtok;
          },
          false, QStringLiteral("Aucun type ne correspond à « %1 »"))
{
    setObjectName(QStringLiteral("FormChoixTypePesee"));
    showAsWeighingTypes(*AdvStringGrid1);
    // Narrower, the label would wrap word by word; lower, too few types
    // would show to choose among.
    setMinimumSize(660, 440);
}

} // namespace zentrova
