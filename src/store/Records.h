#pragma once

#include <QString>

namespace zentrova {

// The rows the screens exchange with the data module. Every value is text,
// numbers already formatted, dates "dd/mm/yyyy", BLOB columns as the path
// of a working file. CR is "0" on success and "-1" on failure, MSG the
// server's text on failure (or a success text where an operation sets one).

struct TParam {
    QString BAL_TYPE;
    QString BAL_SN;
    QString BAL_DER_ETAL;
    QString LOGO_FILENAME;
    QString CR;
    QString MSG;
};

struct TTypePesee {
    QString TYPEPESEE_ID;
    QString TYPEPESEE_LIB;
    QString TYPEPESEE_LIB_NIVEAU;
    QString TYPEPESEE_LIB_REFERENCE;
    QString TYPEPESEE_IDTYPETRAIN;
    QString TYPEPESEE_FORMUL1;
    QString TYPEPESEE_FORMUL2;
    QString TYPEPESEE_FORMUL3;
    QString TYPEPESEE_FORMUL4;
    QString TYPEPESEE_FORMUL5;
    QString TYPEPESEE_LIBFORMUL1;
    QString TYPEPESEE_LIBFORMUL2;
    QString TYPEPESEE_LIBFORMUL3;
    QString TYPEPESEE_LIBFORMUL4;
    QString TYPEPESEE_LIBFORMUL5;
    QString TYPEPESEE_IMAGE_FILENAME;
    QString TYPEPESEE_LEGABS;
    QString TYPEPESEE_LEGORD;
    QString TYPEPESEE_ABS_MINI;
    QString TYPEPESEE_ABS_MAXI;
    QString TYPEPESEE_ORD_MINI;
    QString TYPEPESEE_ORD_MAXI;
    QString TYPEPESEE_NB_X_MINEUR;
    QString TYPEPESEE_NB_Y_MINEUR;
    QString TYPEPESEE_VAL_VAR1;
    QString TYPEPESEE_VAL_VAR2;
    QString TYPEPESEE_VAL_VAR3;
    QString TYPEPESEE_GRID_EVELOP;
    QString CR;
    QString MSG;
};

struct TAvion {
    QString AVION_ID;
    QString AVION_IMMAT;
    QString AVION_TYPE;
    QString AVION_MTOW;
    QString AVION_COPECRE;
    QString AVION_DCRE;
    QString AVION_COPEMAJ;
    QString AVION_DMAJ;
    QString AVION_PREM_PESEE_LIEU;
    QString AVION_PREM_PESEE_DATE;
    QString AVION_PREM_PESEE_MASSE;
    QString AVION_PREM_PESEE_MASSE_CORR;
    QString DATE_DER_PESEE;
    QString LIEU_DER_PESEE;
    QString ID_DER_PESEE;
    QString MASSE_DER_PESEE;
    QString MASSE_CORR_DER_PESEE;
    QString TYPEPESEEID_DER_PESEE;
    QString CR;
    QString MSG;
    // What the row held when read or last written (see StoredRow.h): its
    // save asks before writing over what another workstation stored since.
    // Empty for a record not read from the database.
    QString storedVersion;
};

struct TPesee {
    QString PESEE_ID;
    QString PESEE_COPECRE;
    QString PESEE_DCRE;
    QString PESEE_COPEMAJ;
    QString PESEE_DMAJ;
    QString PESEE_DATE;
    QString PESEE_LIB_NIVEAU;
    QString PESEE_LIB_REFERENCE;
    QString PESEE_LIEU;
    QString PESEE_TYPEPESEE_ID;
    QString PESEE_ABS_MINI;
    QString PESEE_ABS_MAXI;
    QString PESEE_ORD_MINI;
    QString PESEE_ORD_MAXI;
    QString PESEE_NB_X_MINEUR;
    QString PESEE_NB_Y_MINEUR;
    QString PESEE_GRID_CORRECT;
    QString PESEE_GRID_EVELOP;
    QString PESEE_GRID_EXEMPLE;
    QString PESEE_GRID_INVENTAIRE;
    QString PESEE_GRID_PESEE;
    QString PESEE_BARCH;
    QString PESEE_MASSE;
    QString PESEE_MASSE_CORR;
    QString PESEE_VAL_VAR1;
    QString PESEE_VAL_VAR2;
    QString PESEE_VAL_VAR3;
    QString PESEE_AVION_ID;
    QString AVION_IMMAT;
    QString AVION_TYPE;
    QString AVION_MTOW;
    QString PREC_PESEE_MASSE;
    QString PREC_PESEE_DATE;
    QString PREC_PESEE_LIEU;
    QString PREC_PESEE_MASSE_CORR;
    QString CR;
    QString MSG;
    TTypePesee TYPEPESEE;
    // As for TAvion.
    QString storedVersion;
};

} // namespace zentrova
