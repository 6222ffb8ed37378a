/*
 * Holds the entries of one weighing type as plain fields and carries them from opening to storage
 * without a widget. startBlank or fillFrom sets the fields, the handlers change them, checkEntries
 * judges them, record turns them into a TTypePesee, and save writes the envelope and schema files
 * before it calls the store. setKnownFormulas has to run before either way of filling, since both
 * take formulas 4 and 5 from its lists. A refusal is returned as a message for the caller to show,
 * and stored_ keeps the snapshot that hasUnsavedChanges compares with the fields.
 */
#include "types/TypeEditor.h"

#include "engine/NumberText.h"
#include "platform/WorkingFile.h"
#include "platform/WorkingFileNames.h"
#include "store/TDataModule1.h"
#include "store/grid/GridFile.h"
#include "weighing/EnvelopeGrid.h"
#include "weighing/SheetGrids.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace zentrova {

namespace {

// Largest schema accepted, in pixels: 400 by 210 passes, 401 by 210 does not. The refusal text in
// ChargeImage spells out both figures, so they change together.
constexpr int kMaxSchemaWidth = 400;
constexpr int kMaxSchemaHeight = 210;
constexpr int kPointNumberWidth = 30;

// Shared by the constructor and fillFrom, so that an envelope file is always read into a grid with
// the same headers, column width and first point.
GridModel startingEnvelope()
{
    GridModel g = makeEnvelopeGrid();
    g.setColWidth(0, kPointNumberWidth);
    addEnvelopePoint(g);
    return g;
}

// Formulas are stored as typed, but a type is read back with the spaces
// around its "=" removed: both sides are compared that way.
bool sameFormula(const QString& a, const QString& b)
{
    return NormaliseEgal(a).compare(NormaliseEgal(b), Qt::CaseInsensitive) == 0;
}

// Returns the list's own spelling rather than the value's, so the formula box shows text that is
// in its list. Nothing found gives an empty string, which knows() reads as "not known"; that works
// because withoutBlanks keeps empty items out of the lists.
QString matchingItem(const QStringList& items, const QString& value)
{
    for (const QString& item : items)
        if (sameFormula(item, value))
            return item;
    return {};
}

// The -1 for no match is also the "nothing chosen" index of the drop-down lists, so a stored
// legend that names no item leaves its list unchosen.
int indexIgnoringCase(const QStringList& items, const QString& value)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(value, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An index of -1 is an expected input here: it gives an empty text instead of reading outside the
// list.
QString itemText(const QStringList& items, int index)
{
    return index >= 0 && index < items.size() ? items[index].trimmed() : QString();
}

// Keeps the typed text, trimmed but not reformatted. Blank and unreadable input both come back
// empty, so a caller that must tell them apart tests the raw text first, as checkChartLimits does.
QString ifNumber(const QString& text) { return readNumber(text) ? text.trimmed() : QString(); }

// " 10 " gives "10", while "10.5" and a number too large for an int give an empty string.
QString ifInteger(const QString& text)
{
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok ? text.trimmed() : QString();
}

// Keeps the first of identical values, in their order, without trimming them. Only exact
// duplicates go: two spellings that differ in case or in the spaces around "=" both stay, and
// matchingItem then returns the earlier one.
QStringList withoutBlanks(const QStringList& values)
{
    QStringList kept;
    for (const QString& v : values)
        if (!v.trimmed().isEmpty() && !kept.contains(v))
            kept << v;
    return kept;
}

} // namespace

// Must never read as an integer: isUpdate tells a new type from a stored one by whether EditId
// converts to a number.
const QString TypeEditor::kNewType = QStringLiteral("Création automatique");
// A train is stored as its position in this list, 0 for "Tricycle" and 1 for "Classique".
// Reordering the items would change the meaning of types already stored; the legends below are
// stored as text instead.
const QStringList TypeEditor::kTrains = {QStringLiteral("Tricycle"), QStringLiteral("Classique")};
const QStringList TypeEditor::kAbscissaLegends = {QStringLiteral("Bras de levier"), QStringLiteral("Moment")};
const QStringList TypeEditor::kOrdinateLegends = {QStringLiteral("Masse")};

// stored_ is declared last in the class, so entries() runs once the other fields are built.
// Declaring it earlier would make this snapshot read fields that do not exist yet.
TypeEditor::TypeEditor() : AdvStringGridEnveloppe(startingEnvelope()), stored_(entries()) {}

void TypeEditor::setKnownFormulas(const QStringList& formulas4, const QStringList& formulas5)
{
    knownFormulas4 = withoutBlanks(formulas4);
    knownFormulas5 = withoutBlanks(formulas5);
}

// Sets only the fields listed here. The labels, formulas 1 to 3, the variable values and the
// envelope keep what they hold, so this expects an editor that has just been built.
void TypeEditor::startBlank()
{
    EditId = kNewType;
    EditXmin = QStringLiteral("0");
    Editxmax = QStringLiteral("10");
    EditYmin = QStringLiteral("0");
    Editymax = QStringLiteral("1250");
    editnbxmin = QStringLiteral("10");
    editnbymin = QStringLiteral("10");
    ComboBoxTypeTrain = 0;
    ComboBoxLibelleabscisse = 0;
    ComboBoxLibelleordonnees = 0;
    // value(0) gives an empty text when no formula is known yet, where indexing the list would be
    // out of range. checkEntries then refuses to save until a formula is typed.
    ComboBoxformule4 = knownFormulas4.value(0);
    ComboBoxformule5 = knownFormulas5.value(0);
    Image1.clear();
    // Taken after the defaults are set, so that closing an untouched new type asks nothing.
    stored_ = entries();
}

std::optional<QString> TypeEditor::fillFrom(const TTypePesee& t, bool asNew)
{
    EditId = asNew ? kNewType : t.TYPEPESEE_ID;
    ComboBoxLibelleabscisse = indexIgnoringCase(kAbscissaLegends, t.TYPEPESEE_LEGABS);
    ComboBoxLibelleordonnees = indexIgnoringCase(kOrdinateLegends, t.TYPEPESEE_LEGORD);
    // A type stored without a gear opens on the first item. That differs from a gear number
    // outside the list, such as "2", which gives -1 and is refused by checkEntries until one is
    // chosen.
    if (t.TYPEPESEE_IDTYPETRAIN.trimmed().isEmpty()) {
        ComboBoxTypeTrain = 0;
    } else {
        // A gear number that names no item leaves the gear to be chosen.
        bool ok = false;
        const int gear = t.TYPEPESEE_IDTYPETRAIN.trimmed().toInt(&ok);
        ComboBoxTypeTrain = ok && gear >= 0 && gear < kTrains.size() ? gear : -1;
    }
    EditXmin = t.TYPEPESEE_ABS_MINI;
    Editxmax = t.TYPEPESEE_ABS_MAXI;
    EditYmin = t.TYPEPESEE_ORD_MINI;
    Editymax = t.TYPEPESEE_ORD_MAXI;
    editnbxmin = t.TYPEPESEE_NB_X_MINEUR;
    editnbymin = t.TYPEPESEE_NB_Y_MINEUR;
    Editlib = t.TYPEPESEE_LIB;
    Editlibref = t.TYPEPESEE_LIB_REFERENCE;
    Editlibniveau = t.TYPEPESEE_LIB_NIVEAU;
    Editformule1 = t.TYPEPESEE_FORMUL1;
    Editformule2 = t.TYPEPESEE_FORMUL2;
    Editformule3 = t.TYPEPESEE_FORMUL3;
    Editlibformule1 = t.TYPEPESEE_LIBFORMUL1;
    Editlibformule2 = t.TYPEPESEE_LIBFORMUL2;
    Editlibformule3 = t.TYPEPESEE_LIBFORMUL3;
    Editvalvar1 = t.TYPEPESEE_VAL_VAR1;
    Editvalvar2 = t.TYPEPESEE_VAL_VAR2;
    Editvalvar3 = t.TYPEPESEE_VAL_VAR3;
    Editlibformule4 = t.TYPEPESEE_LIBFORMUL4;
    Editlibformule5 = t.TYPEPESEE_LIBFORMUL5;
    // A stored formula that is absent from the known lists leaves its box empty, which is why the
    // lists have to be filled before this call.
    ComboBoxformule4 = matchingItem(knownFormulas4, t.TYPEPESEE_FORMUL4);
    ComboBoxformule5 = matchingItem(knownFormulas5, t.TYPEPESEE_FORMUL5);

    std::optional<QString> gridError;
    if (!t.TYPEPESEE_GRID_EVELOP.isEmpty() && QFileInfo::exists(t.TYPEPESEE_GRID_EVELOP)) {
        // Read into a separate grid, so that a file that fails halfway leaves the current envelope
        // as it was. An empty path or a file that does not exist is no error and skips the read.
        GridModel loaded = startingEnvelope();
        if (const GridIoResult read = LoadFromBinFile(loaded, t.TYPEPESEE_GRID_EVELOP))
            AdvStringGridEnveloppe = std::move(loaded);
        else
            gridError = read.error;
    }
    // Comes after the load, which replaces the whole grid, headers included. The legend is passed
    // as stored, even when it names no item of the list.
    setEnvelopeXHeader(AdvStringGridEnveloppe, t.TYPEPESEE_LEGABS);

    // Cleared first, so that a picture that is not there or cannot be opened leaves no schema
    // rather than that of the type shown before. No error is returned for it, but checkEntries
    // refuses to save without a schema.
    Image1.clear();
    if (!t.TYPEPESEE_IMAGE_FILENAME.isEmpty()) {
        QFile picture(t.TYPEPESEE_IMAGE_FILENAME);
        if (picture.open(QIODevice::ReadOnly))
            Image1 = picture.readAll();
    }
    // Taken even when the envelope could not be read, and for a copy as well: both open with no
    // unsaved changes.
    stored_ = entries();
    return gridError;
}

QString TypeEditor::abscissaLegend() const { return itemText(kAbscissaLegends, ComboBoxLibelleabscisse); }

// One trailing point, then one trailing comma, is dropped before the text is judged, so "12." is
// read as "12" and shown with four decimals. Text that is no number comes back exactly as typed,
// spaces included, for the operator to correct. entries() uses the same conversion to compare
// values.
QString TypeEditor::EditFloatValExit(const QString& typed)
{
    QString t = typed.trimmed();
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    if (!t.isEmpty() && parseDecimal(t))
        return FormateNombre(t, QStringLiteral("%.4f"));
    return typed;
}

// The legend also heads the envelope's X column, so a new choice has to be carried into the grid.
void TypeEditor::ComboBoxLibelleabscisseChange() { setEnvelopeXHeader(AdvStringGridEnveloppe, abscissaLegend()); }

std::optional<CellMessage> TypeEditor::AdvStringGridEnveloppeEditCellDone(int ACol, int ARow)
{
    return checkEnvelopeCell(AdvStringGridEnveloppe, ACol, ARow, abscissaLegend(), nonPositiveMassMessage).message;
}

// Remembers the cell so that ButtonValidEnveloppeClick can check it later, when the click no
// longer tells which cell was being edited.
void TypeEditor::AdvStringGridEnveloppeEditChange(int ACol, int ARow)
{
    thecol = ACol;
    therow = ARow;
}

std::optional<CellMessage> TypeEditor::ButtonValidEnveloppeClick()
{
    // Row 0 holds the headers and column 0 the point numbers, so a zero in either means there is
    // no cell to check.
    if (thecol == 0 || therow == 0)
        return std::nullopt;
    return AdvStringGridEnveloppeEditCellDone(thecol, therow);
}

std::optional<CellPosition> TypeEditor::ButtonAddPointClick() { return addEnvelopePoint(AdvStringGridEnveloppe); }

bool TypeEditor::ButtonSupppointClick(int selectedRow)
{
    return removeEnvelopePoint(AdvStringGridEnveloppe, selectedRow);
}

// The last argument is the step in rows: -1 moves the point towards the headers, 1 away from them.
std::optional<CellPosition> TypeEditor::SpinPosUpClick(int selectedRow)
{
    return moveEnvelopePoint(AdvStringGridEnveloppe, selectedRow, -1);
}

std::optional<CellPosition> TypeEditor::SpinPosDownClick(int selectedRow)
{
    return moveEnvelopePoint(AdvStringGridEnveloppe, selectedRow, 1);
}

std::optional<EditorMessage> TypeEditor::ChargeImage(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return EditorMessage{EditorMessage::Box::Warning,
                             QStringLiteral("Le fichier ") + fileName + QStringLiteral(" est introuvable"),
                             {}};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return EditorMessage{EditorMessage::Box::Error, file.errorString(), {}};
    // The checks below work on these bytes and the same bytes become the schema, so what was
    // checked is what is kept, even if the file changes meanwhile.
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    // The format is named and detection from the content is switched off on the next line, so a
    // PNG renamed to .jpg is refused. The reader opens the buffer itself.
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    // The size is read before any pixels are decoded, so an oversized picture is refused without
    // being loaded whole.
    const QSize size = reader.size();
    if (!size.isValid() || !reader.canRead())
        return EditorMessage{EditorMessage::Box::Error, fileName + QStringLiteral(" : ") + reader.errorString(), {}};
    if (size.width() > kMaxSchemaWidth || size.height() > kMaxSchemaHeight)
        return EditorMessage{EditorMessage::Box::Plain,
                             QStringLiteral("Cette image est trop grande : \rDans un soucis de gestion d'espace sur "
                                            "les imprimés et écrans,\rnous vous demandons de ne pas utiliser de "
                                            "photos de plus de\r400 Pixels de Large ou de 210 Pixels de haut"),
                             {}};
    // Reached only when every check has passed: each refusal above returns with the previous
    // schema still in place.
    Image1 = bytes;
    return std::nullopt;
}

bool TypeEditor::knows(const QStringList& known, const QString& formula) const
{
    return !matchingItem(known, formula).isEmpty();
}

// Runs from the top at each call and stops at the first problem. On a question, the caller adds
// its text to confirmed after a Yes and calls again, so the text serves as the key and must come
// out the same each time.
std::optional<EditorMessage> TypeEditor::checkEntries(const QStringList& confirmed) const
{
    const auto plain = [](const char* text, const char* control) {
        return EditorMessage{EditorMessage::Box::Plain, QString::fromUtf8(text), QString::fromLatin1(control)};
    };
    if (Editlib.trimmed().isEmpty())
        return plain("Libellé obligatoire", "Editlib");
    if (Editlibniveau.trimmed().isEmpty())
        return plain("Mise à niveau obligatoire", "Editlibniveau");
    if (Editlibref.trimmed().isEmpty())
        return plain("Référence obligatoire", "Editlibref");
    if (Image1.isEmpty())
        return plain("Schéma obligatoire", "ButtonChargeimage");
    // The cursor goes to formula 1 when both are empty, and to formula 2 only when it is the one
    // lacking.
    if (Editformule1.trimmed().isEmpty() || Editformule2.trimmed().isEmpty())
        return plain("A minima, le détail des formules 1 et 2 est obligatoire",
                     Editformule1.trimmed().isEmpty() ? "Editformule1" : "Editformule2");
    // A variable may be left empty; only text that does not read as a number is refused.
    if (!Editvalvar1.isEmpty() && !readNumber(Editvalvar1))
        return plain("Valeur de la variable 1 incorrecte (le séparateur décimale est le \".\")", "Editvalvar1");
    if (!Editvalvar2.isEmpty() && !readNumber(Editvalvar2))
        return plain("Valeur de la variable 2 incorrecte (le séparateur décimale est le \".\")", "Editvalvar2");
    // Saving keeps a value only when it reads: "12,5" would be stored as
    // no value at all.
    if (!Editvalvar3.isEmpty() && !readNumber(Editvalvar3))
        return plain("Valeur de la variable 3 incorrecte (le séparateur décimale est le \".\")", "Editvalvar3");
    if (Editlibformule4.trimmed().isEmpty() || ComboBoxformule4.trimmed().isEmpty())
        return plain("Détail du calcul 1 partiellement manquant",
                     Editlibformule4.trimmed().isEmpty() ? "Editlibformule4" : "ComboBoxformule4");
    if (Editlibformule5.trimmed().isEmpty() || ComboBoxformule5.trimmed().isEmpty())
        return plain("Détail du calcul 2 partiellement manquant",
                     Editlibformule5.trimmed().isEmpty() ? "Editlibformule5" : "ComboBoxformule5");
    // Before the questions: a new formula confirmed, then a limit refused,
    // would be asked about again on the next save.
    if (const std::optional<EditorMessage> limit = checkChartLimits())
        return limit;
    const std::pair<const QString*, const QStringList*> formulas[] = {{&ComboBoxformule4, &knownFormulas4},
                                                                      {&ComboBoxformule5, &knownFormulas5}};
    // Each formula is looked up in its own list, so one known as formula 4 still raises the
    // question as formula 5. The same new formula in both boxes gives the same question text, and
    // a single Yes covers both.
    for (const auto& [formula, known] : formulas) {
        if (knows(*known, *formula))
            continue;
        const QString question = QStringLiteral("Attention : la forumule ") + *formula +
                                 QStringLiteral(" est nouvelle") + QStringLiteral("\r") +
                                 QStringLiteral("Etes-vous sur  que le programme la connait ?");
        if (!confirmed.contains(question))
            return EditorMessage{EditorMessage::Box::Question, question, {}};
    }
    // An index is -1 when nothing was chosen, or when fillFrom met a stored value that names no
    // item.
    if (ComboBoxTypeTrain < 0)
        return plain("Type de train manquant", "ComboBoxTypeTrain");
    if (ComboBoxLibelleabscisse < 0)
        return plain("Légende en abscisse obligatoire", "ComboBoxLibelleabscisse");
    if (ComboBoxLibelleordonnees < 0)
        return plain("Légende en ordonnées obligatoire", "ComboBoxLibelleordonnees");
    return std::nullopt;
}

std::optional<EditorMessage> TypeEditor::checkChartLimits() const
{
    const QString decimalPoint = QStringLiteral(" incorrecte (le séparateur décimale est le \".\")");
    const QString wholeNumber = QStringLiteral(" incorrect (nombre entier attendu)");
    const struct {
        // A reference to the entry, not a copy: the table must not outlive this call.
        const QString& typed;
        bool integer;
        const char* what;
        const char* control;
    } limits[] = {
        {EditXmin, false, "Valeur mini de l'abscisse", "EditXmin"},
        {Editxmax, false, "Valeur maxi de l'abscisse", "Editxmax"},
        {editnbxmin, true, "Nombre de mineurs de l'abscisse", "editnbxmin"},
        {EditYmin, false, "Valeur mini des ordonnées", "EditYmin"},
        {Editymax, false, "Valeur maxi des ordonnées", "Editymax"},
        {editnbymin, true, "Nombre de mineurs des ordonnées", "editnbymin"},
    };
    for (const auto& l : limits) {
        // An empty limit is allowed and is stored empty. A box holding only spaces is not empty
        // here and is refused below.
        if (l.typed.isEmpty())
            continue;
        // The same conversions as in record(), so a limit that passes here is one that record()
        // keeps. "10.5" passes as a bound but not as a graduation count.
        const QString kept = l.integer ? ifInteger(l.typed) : ifNumber(l.typed);
        if (kept.isEmpty())
            return EditorMessage{EditorMessage::Box::Plain,
                                 QString::fromUtf8(l.what) + (l.integer ? wholeNumber : decimalPoint),
                                 QString::fromLatin1(l.control)};
    }
    return std::nullopt;
}

bool TypeEditor::isUpdate() const
{
    bool ok = false;
    EditId.trimmed().toInt(&ok);
    return ok;
}

// Converts without checking: numbers that do not read become empty and an unchosen train is
// written as "-1". checkEntries is what keeps such entries from being saved, so it goes first.
TTypePesee TypeEditor::record() const
{
    TTypePesee t{};
    // The number stays empty for a new type; save copies the one found in the record back into
    // EditId after the insert.
    if (isUpdate())
        t.TYPEPESEE_ID = EditId.trimmed();
    t.TYPEPESEE_LIB = Editlib;
    t.TYPEPESEE_LIB_NIVEAU = Editlibniveau;
    t.TYPEPESEE_LIB_REFERENCE = Editlibref;
    t.TYPEPESEE_IDTYPETRAIN = QString::number(ComboBoxTypeTrain);
    t.TYPEPESEE_FORMUL1 = Editformule1;
    t.TYPEPESEE_FORMUL2 = Editformule2;
    t.TYPEPESEE_FORMUL3 = Editformule3;
    t.TYPEPESEE_LIBFORMUL1 = Editlibformule1;
    t.TYPEPESEE_LIBFORMUL2 = Editlibformule2;
    t.TYPEPESEE_LIBFORMUL3 = Editlibformule3;
    t.TYPEPESEE_VAL_VAR1 = ifNumber(Editvalvar1);
    t.TYPEPESEE_VAL_VAR2 = ifNumber(Editvalvar2);
    t.TYPEPESEE_VAL_VAR3 = ifNumber(Editvalvar3);
    t.TYPEPESEE_LIBFORMUL4 = Editlibformule4;
    t.TYPEPESEE_FORMUL4 = ComboBoxformule4;
    t.TYPEPESEE_LIBFORMUL5 = Editlibformule5;
    t.TYPEPESEE_FORMUL5 = ComboBoxformule5;
    t.TYPEPESEE_ABS_MINI = ifNumber(EditXmin);
    t.TYPEPESEE_ABS_MAXI = ifNumber(Editxmax);
    t.TYPEPESEE_ORD_MINI = ifNumber(EditYmin);
    t.TYPEPESEE_ORD_MAXI = ifNumber(Editymax);
    t.TYPEPESEE_NB_X_MINEUR = ifInteger(editnbxmin);
    t.TYPEPESEE_NB_Y_MINEUR = ifInteger(editnbymin);
    t.TYPEPESEE_LEGABS = abscissaLegend();
    t.TYPEPESEE_LEGORD = itemText(kOrdinateLegends, ComboBoxLibelleordonnees);
    return t;
}

// Does not call checkEntries; the caller does so beforehand. Both files are written before the
// store is called, so a file that cannot be written leaves the stored record untouched.
TypeEditor::SaveResult TypeEditor::save(TDataModule1& dm)
{
    const bool update = isUpdate();
    TTypePesee t = record();
    t.TYPEPESEE_GRID_EVELOP = fileNames::savedTypeEnvelope(dm.ApplicationDataDir, t.TYPEPESEE_ID);
    t.TYPEPESEE_IMAGE_FILENAME = fileNames::savedTypePicture(dm.appimagedir, t.TYPEPESEE_ID);
    QFile::remove(t.TYPEPESEE_GRID_EVELOP);
    if (const GridIoResult written = SaveToBinFile(AdvStringGridEnveloppe, t.TYPEPESEE_GRID_EVELOP); !written)
        return {false, written.error};
    QFile::remove(t.TYPEPESEE_IMAGE_FILENAME);
    if (const QString error = writeWorkingFile(t.TYPEPESEE_IMAGE_FILENAME, Image1); !error.isEmpty())
        return {false, error};
    // The empty result means not saved and no file error, which tells the caller that the store
    // has already shown the reason. stored_ is left alone, so the entries still count as unsaved.
    if (!dm.UpdateTypePeseeById(t, update ? QStringLiteral("update") : QStringLiteral("insert")))
        return {};
    // From here on isUpdate() is true and the next save updates this type instead of inserting
    // another. It has to precede the snapshot below, which includes EditId.
    if (!update)
        EditId = t.TYPEPESEE_ID;
    // The formulas are stored ones now: a further save does not ask about
    // them again.
    if (!knows(knownFormulas4, t.TYPEPESEE_FORMUL4))
        knownFormulas4 << t.TYPEPESEE_FORMUL4;
    if (!knows(knownFormulas5, t.TYPEPESEE_FORMUL5))
        knownFormulas5 << t.TYPEPESEE_FORMUL5;
    stored_ = entries();
    return {true, std::nullopt};
}

QString TypeEditor::unsavedChangesQuestion()
{
    return QStringLiteral("Enregistrer les modifications de ce type de pesée ?");
}

bool TypeEditor::hasUnsavedChanges() const { return !(entries() == stored_); }

// The order of the texts matters only in that both snapshots share it. A field added to the editor
// must be added here too, or its changes would be lost on closing without a question.
TypeEditor::Entries TypeEditor::entries() const
{
    Entries e;
    e.texts = {EditId,
               Editlib,
               Editlibref,
               Editlibniveau,
               Editlibformule1,
               Editlibformule2,
               Editlibformule3,
               Editformule1,
               Editformule2,
               Editformule3,
               EditFloatValExit(Editvalvar1),
               EditFloatValExit(Editvalvar2),
               EditFloatValExit(Editvalvar3),
               Editlibformule4,
               Editlibformule5,
               ComboBoxformule4,
               ComboBoxformule5,
               QString::number(ComboBoxTypeTrain),
               QString::number(ComboBoxLibelleabscisse),
               QString::number(ComboBoxLibelleordonnees),
               EditFloatValExit(EditXmin),
               EditFloatValExit(Editxmax),
               editnbxmin,
               EditFloatValExit(EditYmin),
               EditFloatValExit(Editymax),
               editnbymin};
    // The envelope is compared in its serialised form, so anything that form records counts as a
    // change, the header set from the legend included.
    e.envelope = SaveToBinStream(AdvStringGridEnveloppe);
    e.picture = Image1;
    return e;
}

} // namespace zentrova
