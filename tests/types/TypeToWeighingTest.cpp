/*
 * Follows one type from the editor to a computed weighing: it is typed in and saved, chosen for a
 * new weighing of aircraft 1, and its formulas must then give the sheet's results. The two halves
 * share only the database and the id read after saving. What is seen in a dialog is kept in locals
 * and checked once the click that opened it has returned.
 */
#include "TypeFixture.h"
#include "aircraft/RegisterFixture.h"

#include "aircraft/TFormChoixTypePesee.h"
#include "types/TFormCreateTypePesee.h"
#include "types/TFormSelectTypePesee.h"
#include "ui/EditableGrid.h"
#include "weighing/form/TFormPesee.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zentrova;
using namespace zentrova::test;

namespace {

// insert() replaces the selected text and passes the result through the box's validator. The Tab
// then leaves the box, so whatever it does on losing the focus happens before the next field is
// filled.
void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    box->insert(text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// The operator clicks an envelope cell, types and leaves it with Tab.
void typeIntoEnvelope(EditableGrid* grid, int col, int row, const QString& keys) { typeIntoCell(grid, col, row, keys); }

// A type made from scratch in the editor, on an empty table, is the type of
// a new weighing on the register, and the sheet computes with its formulas.
TEST_F(Register, ATypeMadeInTheEditorIsUsedForANewWeighing)
{
    const QString schema = jpegOfSize(scratch, 380, 200);
    // Declared outside the block because the id is needed after the list and the editor are gone.
    QString madeId;
    {
        TFormSelectTypePesee list(*dm);
        WhenShown<TFormCreateTypePesee> editor([&](TFormCreateTypePesee& e) {
            typeInto(e.Editlib, "Robin DR400 maison");
            typeInto(e.Editlibniveau, "Vis fuselage à Gauche");
            typeInto(e.Editlibref, "BDA nervure emplanture aile");
            typeInto(e.Editformule1, "D=");
            typeInto(e.Editformule2, "d=");
            typeInto(e.Editvalvar1, "1.5");
            typeInto(e.Editvalvar2, "2");
            typeInto(e.Editlibformule4, "Aux roues principales");
            // Typed into the combo box's line edit, since the empty table offers no formula to
            // choose.
            typeInto(e.ComboBoxformule4->lineEdit(), "D2=p1.D/M");
            typeInto(e.Editlibformule5, "A la référence");
            typeInto(e.ComboBoxformule5->lineEdit(), "x=d-D2");
            typeInto(e.EditXmin, "1.5");
            typeInto(e.Editxmax, "2.2");
            typeInto(e.EditYmin, "500");
            e.ChargeImage(schema);
            // The first point goes into the row that is there from the start; the other three each
            // need a row added.
            typeIntoEnvelope(e.AdvStringGridEnveloppe, 1, 1, "1.6");
            typeIntoEnvelope(e.AdvStringGridEnveloppe, 2, 1, "600");
            for (auto [x, y] : {std::pair{"2.0", "600"}, {"2.0", "1100"}, {"1.7", "1100"}}) {
                e.ButtonAddPoint->click();
                // A new point is added at the end, so it is always the last row. Four points and
                // the heading make the 5 rows counted on the sheet.
                const int row = e.AdvStringGridEnveloppe->rowCount() - 1;
                typeIntoEnvelope(e.AdvStringGridEnveloppe, 1, row, x);
                typeIntoEnvelope(e.AdvStringGridEnveloppe, 2, row, y);
            }
            // One Yes for each of the two unknown formulas; both questions are counted below.
            messages.answers = {true, true}; // the table holds no formula yet
            e.ButtonValid->click();
            // Read after saving, when the box holds the new id in place of "Création automatique".
            madeId = e.EditId->text();
        });
        list.ButtonNew0->click();
        ASSERT_TRUE(editor.shown);
    }
    ASSERT_EQ(messages.texts(MessageRecorder::Kind::Question).size(), 2);
    ASSERT_EQ(messages.shown.size(), 2) << messages.texts().join('\n').toStdString();
    ASSERT_FALSE(madeId.isEmpty());
    ASSERT_NE(madeId, "Création automatique");

    consult("1");
    QString var1, xmin, envelopeRows, envelopeX1, calcul1, calcul2, measured;
    // Both watchers must exist before the button is pressed, because choosing a type in the picker
    // leads straight to the sheet within the same click.
    WhenShown<TFormChoixTypePesee> picker(
        [&](TFormChoixTypePesee& p) { p.AdvStringGrid1DblClickCell(rowOf(p.AdvStringGrid1, madeId), 0); });
    WhenShown<TFormPesee> sheet([&](TFormPesee& f) {
        var1 = f.EditVar1->text();
        xmin = f.EditXmin->text();
        envelopeRows = QString::number(f.AdvStringGridEnveloppe->grid().rowCount());
        envelopeX1 = f.AdvStringGridEnveloppe->grid().text(1, 1);
        // Rows 1 and 2 get 300 and row 3 gets 100, which makes the measured mass 700.00.
        for (int row = 1; row <= 3; ++row)
            typeIntoCell(f.AdvStringGrid1, 1, row, row == 3 ? "100" : "300");
        measured = f.STMasseMesuree->text();
        calcul1 = f.STCalcul1->text();
        calcul2 = f.StCalcul2->text();
    });
    form->ButtonAddPesee->click();
    ASSERT_TRUE(picker.shown);
    ASSERT_TRUE(sheet.shown);
    // The variable typed as 1.5 comes back with four decimals, as does the envelope's 1.6, while
    // the axis bound stays as typed.
    EXPECT_EQ(var1, "1.5000");
    EXPECT_EQ(xmin, "1.5");
    EXPECT_EQ(envelopeRows, "5") << "the four points typed in the editor";
    EXPECT_EQ(envelopeX1, "1.6000");
    EXPECT_EQ(measured, "700.00");
    // 100 kg on the nose wheel 1.5 m ahead of the main wheels, which stand
    // 2 m behind the datum: D2 = 100 x 1.5 / 700, x = 2 - D2.
    EXPECT_EQ(calcul1, "0.2143");
    // 150 / 700 is 0.21428..., shown as 0.2143, and 2 less that is 1.78571..., shown as 1.7857.
    EXPECT_EQ(calcul2, "1.7857");
}

} // namespace
