#include "aircraft/TFormChoixTypePesee.h"

#include "store/TDataModule1.h"

namespace zentrova {

TFormChoixTypePesee::TFormChoixTypePesee(TDataModule1& dm, QWidget* parent)
    : ListPicker(
          dm, parent, QStringLiteral("Choix du type de fiche de pesée"), QSize(760, 560),
          [&dm](GridModel& grid) {
              bool trtok = false;
              dm.ChargeListeTypePesee(grid, true, trtok);
              return trtok;
          },
          false)
{
    setObjectName(QStringLiteral("FormChoixTypePesee"));
}

} // namespace zentrova
