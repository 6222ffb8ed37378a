/*
 * Holds the small queries and resets that the computing handlers rely on. Masses are parsed from
 * the displayed text at each call, so one that does not read comes back as nothing and
 * PrepareGraphe then stops the drawing.
 */
#include "weighing/WeighingSheet.h"

#include "weighing/EnvelopeGrid.h"

namespace zentrova {

WeighingSheet::WeighingSheet() { STchargeutile = StMTow; }

bool WeighingSheet::varVisible(int i) const
{
    // An index other than 1 or 2 selects the third label.
    const QString& label = i == 1 ? Lbformul1 : i == 2 ? Lbformul2 : Lbformul3;
    return !label.isEmpty();
}

std::optional<long double> WeighingSheet::mtow() const { return readNumber(StMTow); }

std::optional<long double> WeighingSheet::correctedEmptyMass() const { return readNumber(STMasseVide); }

bool WeighingSheet::xIsMoment() const { return abscissaKind(Lblegabs, AdvStringGridEnveloppe) == AbscissaKind::Moment; }

void WeighingSheet::resetEditedCells()
{
    thecol = therow = thecoldevis = therowdevis = thecolcorrection = therowcorrection = 0;
}

void WeighingSheet::afterRedraw()
{
    groupBoxesVisible = true;
    resetEditedCells();
}

void WeighingSheet::FormateGrilles(const QString& xlegende, const QString& /*ylegende*/)
{
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function.
    zentrova::FormateGrilles(AdvStringGrid1, AdvStringGridCorrection, AdvStringGridEnveloppe, AdvStringGridDevis,
                             xlegende);
}

} // namespace zentrova
