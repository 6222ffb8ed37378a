#pragma once

#include "store/Records.h"
#include "store/grid/GridModel.h"
#include "weighing/CellResults.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentrova {

class TDataModule1;

// A box the editor asks the screen to show: its kind, its text, and the
// control the cursor goes back to (empty for none).
struct EditorMessage {
    // A question is a Yes/No box with a warning icon.
    enum class Box { Plain, Warning, Error, Question };
    Box box = Box::Plain;
    QString text;
    QString control;
    bool operator==(const EditorMessage&) const = default;
};

// The weighing-type editor without its widgets: every entry of one weighing
// type, the checks made on leaving a box or an envelope cell and on saving,
// and the save itself. Public fields keep the names of the controls they
// stand for; a drop-down list is its chosen index, -1 for none, except the
// two editable formula lists, which are their text.
class TypeEditor {
public:
    static const QString kNewType; // "Création automatique"
    static const QStringList kTrains;
    static const QStringList kAbscissaLegends;
    static const QStringList kOrdinateLegends;

    // As the screen opens: empty texts, nothing chosen, an envelope of one
    // empty point.
    TypeEditor();

    QString EditId;
    QString Editlib, Editlibref, Editlibniveau;
    QString Editlibformule1, Editlibformule2, Editlibformule3;
    QString Editformule1, Editformule2, Editformule3;
    QString Editvalvar1, Editvalvar2, Editvalvar3;
    QString Editlibformule4, Editlibformule5;
    QString ComboBoxformule4, ComboBoxformule5;
    // The formulas already stored in some type, offered by the two lists.
    QStringList knownFormulas4, knownFormulas5;
    int ComboBoxTypeTrain = -1;
    int ComboBoxLibelleabscisse = -1;
    int ComboBoxLibelleordonnees = -1;
    QString EditXmin, Editxmax, editnbxmin;
    QString EditYmin, Editymax, editnbymin;
    // The schema as the JPEG file it was loaded from, kept byte for byte so
    // that saving does not encode it again; empty for none.
    QByteArray Image1;
    GridModel AdvStringGridEnveloppe;
    // The envelope cell being edited, 0 when none.
    int thecol = 0, therow = 0;

    // Both formula lists filled from what the store holds; blank values
    // are no formula and are left out.
    void setKnownFormulas(const QStringList& formulas4, const QStringList& formulas5);

    // A new type from scratch: the number box says so, the chart's usual
    // bounds, the first item of each list.
    void startBlank();
    // The entries of a stored type, read with its envelope and picture
    // files. asNew keeps the number box on a new type, so that saving makes
    // a copy. The reason the envelope file could not be read, if it could
    // not.
    std::optional<QString> fillFrom(const TTypePesee& type, bool asNew);

    QString abscissaLegend() const;

    // Leaving a variable value or a chart limit: what the box shows then.
    static QString EditFloatValExit(const QString& typed);
    void ComboBoxLibelleabscisseChange();

    std::optional<CellMessage> AdvStringGridEnveloppeEditCellDone(int ACol, int ARow);
    void AdvStringGridEnveloppeEditChange(int ACol, int ARow);
    std::optional<CellMessage> ButtonValidEnveloppeClick();
    std::optional<CellPosition> ButtonAddPointClick();
    bool ButtonSupppointClick(int selectedRow);
    std::optional<CellPosition> SpinPosUpClick(int selectedRow);
    std::optional<CellPosition> SpinPosDownClick(int selectedRow);

    // A JPEG chosen as the schema; the box to show when it is refused, the
    // schema then staying as it was.
    std::optional<EditorMessage> ChargeImage(const QString& fileName);
    void Button1Click() { Image1.clear(); }

    // The checks of "Valider les modifications", in order: the first that
    // fails, or a question whose Yes lets the checks go on. A question whose
    // text is in confirmed counts as answered Yes.
    std::optional<EditorMessage> checkEntries(const QStringList& confirmed = {}) const;
    // Whether the number box holds a stored type's number.
    bool isUpdate() const;
    // The record the entries make, without its two files.
    TTypePesee record() const;

    struct SaveResult {
        bool saved = false;
        // A working file that could not be written; nothing was stored.
        std::optional<QString> fileError;
    };
    // Writes the envelope and the schema files and stores the type; after
    // an insert the number box holds the new number. The store shows its
    // own failures.
    SaveResult save(TDataModule1& dm);

    // What closing asks when there is something to save.
    static QString unsavedChangesQuestion();
    // Whether the entries differ from what was last read or stored. Every
    // entry counts as typed, not only what saving would keep of it: a value
    // saving would refuse or drop is typing all the same. A number box
    // counts as it reads once left, so that going through it with Tab
    // ("1.5" becoming "1.5000") changes nothing.
    bool hasUnsavedChanges() const;

private:
    struct Entries {
        QStringList texts;
        QByteArray envelope;
        QByteArray picture;
        bool operator==(const Entries&) const = default;
    };
    Entries entries() const;

    bool knows(const QStringList& known, const QString& formula) const;
    // The chart's limits and graduation counts: each is stored only when it
    // reads, so one typed that does not read is refused.
    std::optional<EditorMessage> checkChartLimits() const;

    // The entries as last read or stored.
    Entries stored_;
};

} // namespace zentrova
