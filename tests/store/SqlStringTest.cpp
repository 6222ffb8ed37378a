/*
 * Turns text into SQL literals and checks both the result and the refusals. A table of input, type
 * word and expected literal runs through SqlString in one loop, so covering a new rule means
 * adding a row. The statement tests then show how SqlStatement::lit records a refused value for
 * the caller to find later, and how errorMessage lays out its text in each form.
 */
#include "store/SqlString.h"
#include "store/SqlStatement.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zentrova;

namespace {

struct LiteralCase {
    const char* input;
    const char* type;
    // nullopt means the text was refused. That is not the same as the literal null, which is a
    // valid result and is what an unfilled date mask gives.
    std::optional<QString> expected;
};

const LiteralCase kCases[] = {
    // empty input is null whatever the type
    {"", "string", "null"},
    {"", "float", "null"},
    {"", "integer", "null"},
    {"", "date", "null"},
    {"", "datetime", "null"},
    // strings: trimmed, quoted, quotes doubled; nothing else is special
    {"O'Brien", "string", "'O''Brien'"},
    {"  abc  ", "STRING", "'abc'"},
    {"a'; DROP TABLE TBAVION; --", "string", "'a''; DROP TABLE TBAVION; --'"},
    {"   ", "string", "''"},
    // numbers: comma to point, trimmed, well formed or refused
    {"1,5", "float", "1.5"},
    {" -12.25 ", "currency", "-12.25"},
    {"12", "integer", "12"},
    {"-7", "Integer", "-7"},
    {"1;DELETE FROM TBAVION", "float", std::nullopt},
    {"1 OR 1=1", "integer", std::nullopt},
    {"1.2.3", "float", std::nullopt},
    {"1e5", "float", std::nullopt},
    {"-", "integer", std::nullopt},
    {"   ", "float", std::nullopt},
    {"0x10", "integer", std::nullopt},
    // dates read by position
    {"  /  /    ", "date", "null"},
    {"31/12/2011", "date", "'2011-12-31'"},
    {"01/02/2010", "Date", "'2010-02-01'"},
    {"3'/12/2011", "date", std::nullopt},
    {"12/  /2011", "date", std::nullopt},
    {"1/2/2010", "date", std::nullopt},
    // datetimes
    {"  /  /       :  ", "datetime", "null"},
    {"05/06/2012 14:30", "datetime", "'2012-06-05 14:30:00'"},
    {"05/06/2012 14:3'", "datetime", std::nullopt},
    // an unknown type never passes text through
    {"x", "blob", std::nullopt},
};

} // namespace

TEST(SqlString, LiteralsByType)
{
    for (const LiteralCase& c : kCases) {
        SCOPED_TRACE(std::string(c.input) + " as " + c.type);
        EXPECT_EQ(SqlString(QString::fromUtf8(c.input), QString::fromLatin1(c.type)), c.expected);
    }
}

TEST(SqlStatement, MalformedLiteralMarksTheStatementNotRunnable)
{
    SqlStatement st;
    st << "UPDATE TBAVION SET"
       << "AVION_MTOW=" + st.lit("1200,5", Literal::Float) + ",";
    // 1200,5 is accepted as 1200.5 and leaves no error, so the error found after the next literal
    // can only come from that one.
    EXPECT_TRUE(st.literalError().isEmpty());
    st << "AVION_PREM_PESEE_MASSE=" + st.lit("0 OR 1=1", Literal::Float);
    EXPECT_FALSE(st.literalError().isEmpty());
    // The refused text is replaced by null and still forms readable SQL, so a caller has to look
    // at literalError before running it.
    EXPECT_EQ(st.lines().last(), "AVION_PREM_PESEE_MASSE=null");
    EXPECT_EQ(st.text(), "UPDATE TBAVION SET\r\nAVION_MTOW=1200.5,\r\nAVION_PREM_PESEE_MASSE=null\r\n");
}

TEST(SqlStatement, ErrorMessageForms)
{
    const SqlStatement st{"SELECT *", "FROM TBX"};
    const QString stmt = "SELECT *\r\nFROM TBX\r\n";
    // Form Five leaves out the database's own message. The statement text ends in \r\n, so in form
    // Four "boom" comes after \r\n\r.
    const struct {
        ErrorForm form;
        QString text;
    } cases[] = {
        {ErrorForm::One, "Erreur : boom\rdans " + stmt},   {ErrorForm::Two, "Erreur boom\rdans " + stmt},
        {ErrorForm::Three, "Erreur\rboom\rdans\r" + stmt}, {ErrorForm::Four, "Erreur dans " + stmt + "\rboom"},
        {ErrorForm::Five, "Erreur dans " + stmt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorMessage(c.form, "boom", st), c.text) << int(c.form);
}
