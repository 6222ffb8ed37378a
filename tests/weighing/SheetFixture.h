#pragma once

#include "weighing/WeighingSheet.h"

#include <QString>

namespace zentrova::test {

// A sheet of a type whose pair gives the moment of the three wheels: with
// every arm at 2.30 m the aircraft as weighed sits at 2.30 m. The wheels
// read 300 + 300 + 50 = 650 kg; the MTOW is 1000 kg.
inline WeighingSheet computedSheet(const QString& wheels = QStringLiteral("300"),
                                   const QString& nose = QStringLiteral("50"))
{
    WeighingSheet s;
    s.StMTow = QStringLiteral("1000.00");
    s.Lblegabs = QStringLiteral("Bras de levier (m)");
    s.Formul4 = QStringLiteral("MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)");
    s.Formul5 = QStringLiteral("Dcg=MO vide / Masse à vide");
    s.Lbformul1 = QStringLiteral("Dn=");
    s.Lbformul2 = QStringLiteral("Dl=");
    s.Lbformul3 = QStringLiteral("Dr=");
    s.EditVar1 = s.EditVar2 = s.EditVar3 = QStringLiteral("2.30");
    s.AdvStringGrid1.setText(1, 1, wheels);
    s.AdvStringGrid1.setText(1, 2, wheels);
    s.AdvStringGrid1.setText(1, 3, nose);
    for (int row = 1; row <= 3; ++row)
        s.AdvStringGrid1EditCellDone(1, row);
    return s;
}

// Types text into a cell and ends the edit, as the screen does.
template <typename Done> auto typeInto(GridModel& grid, int col, int row, const QString& text, Done done)
{
    grid.setText(col, row, text);
    return done(col, row);
}

// Appends envelope points (X, mass) through "+" and the cell checks.
inline void addEnvelope(WeighingSheet& s, std::initializer_list<std::pair<const char*, const char*>> points)
{
    for (const auto& [x, y] : points) {
        const std::optional<CellPosition> at = s.ButtonAddPointClick();
        if (!at)
            return;
        s.AdvStringGridEnveloppe.setText(1, at->row, QString::fromUtf8(x));
        s.AdvStringGridEnveloppeEditCellDone(1, at->row);
        s.AdvStringGridEnveloppe.setText(2, at->row, QString::fromUtf8(y));
        s.AdvStringGridEnveloppeEditCellDone(2, at->row);
    }
}

} // namespace zentrova::test
