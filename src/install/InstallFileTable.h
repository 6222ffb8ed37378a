#pragma once

#include "install/InstallFolders.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zentrova {

// One file the installer puts in place from the media.
struct TContent_Files {
    QString Typ;         // the kind: "uninst", "pgm", "polkit", "base"
    QString Name;        // file name, on the media and at the destination
    QString Dir;         // folder on the media, with a final "/"
    QString ShortCutDir; // menu folder of its menu entry
    QString ShortCut;    // name of its menu entry; empty: none
    QString DirDest;     // empty or relative: inside the program folder (GetChemin)
    QString ShortCutIco; // icon of the menu entry, in the destination folder
    // The menu entry's arguments, a list: never a command line to split.
    QStringList Params;
};

// Indexed from 1, as the installer counts its entries: entry(i).
class TTabContent_Files {
public:
    explicit TTabContent_Files(std::vector<TContent_Files> entries = {}) : entries_(std::move(entries)) {}
    int count() const { return int(entries_.size()); }
    const TContent_Files& entry(int index) const { return entries_.at(std::size_t(index - 1)); }

private:
    std::vector<TContent_Files> entries_;
};

// Where the database sits in the table.
inline constexpr int numdatabase = 12;
inline constexpr const char* kMenuFolderName = "Zentrova 2.0";

// The table of everything the installation media carries for this system.
TTabContent_Files Init_Tab_List_Files(const InstallFolders& folders);

// The installer's message naming the first file of the table missing from
// the media, in table order; empty when every file is there.
QString missingMediaFileMessage(const TTabContent_Files& table);

// The first and last index of the run of entries of that kind; both 0 when
// there is none.
struct ItemRange {
    int min = 0;
    int max = 0;
    bool operator==(const ItemRange&) const = default;
};
ItemRange FindItemsTabFile(const QString& typefile, const TTabContent_Files& table);

} // namespace zentrova
