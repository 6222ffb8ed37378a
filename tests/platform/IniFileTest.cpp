/*
 * Pins down how INI text is parsed, edited and written back, mostly in memory so that whole
 * contents can be compared. Names match without regard to case, and a section that appears twice
 * is read as one. Edits keep the order, comments and spelling of the lines they do not concern.
 */
#include "platform/IniFile.h"
#include "support/ScratchFiles.h"

#include <gtest/gtest.h>

using namespace zentrova;

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCase)
{
    const IniFile ini = IniFile::fromBytes("; comment\r\n[Server]\r\nprotocol = TCP/IP \r\nNAME_OR_IP=srv\r\n"
                                           "[DATABASE]\nPATH=/data/Base.fdb\nUSER=\n");
    EXPECT_EQ(ini.value("SERVER", "PROTOCOL"), "TCP/IP");
    EXPECT_EQ(ini.value("server", "name_or_ip"), "srv");
    EXPECT_EQ(ini.value("DATABASE", "PATH"), "/data/Base.fdb");
    EXPECT_TRUE(ini.contains("DATABASE", "USER"));
    // The default is for an absent key only; a key written empty gives its empty value.
    EXPECT_EQ(ini.value("DATABASE", "USER", "dflt"), "");
    EXPECT_FALSE(ini.contains("DATABASE", "PROTOCOL")); // keys belong to their section
    EXPECT_EQ(ini.value("DATABASE", "PROTOCOL", "dflt"), "dflt");
}

TEST(IniFile, TakesEightBitTextAsLatin1AndUtf8AsUtf8)
{
    // The literal is split because a hex escape swallows every hex digit that follows, and the "e"
    // of "es" is one. A lone 0xE9 is not valid UTF-8, hence Latin-1.
    EXPECT_EQ(IniFile::fromBytes("[A]\nP=/donn\xe9"
                                 "es\n")
                  .value("A", "P"),
              QString::fromUtf8("/données"));
    EXPECT_EQ(IniFile::fromBytes("[A]\nP=/donn\xc3\xa9"
                                 "es\n")
                  .value("A", "P"),
              QString::fromUtf8("/données"));
    // The byte order mark must be dropped, or the first line would not start with a bracket.
    EXPECT_EQ(IniFile::fromBytes("\xef\xbb\xbf[A]\nP=1\n").value("A", "P"), "1");
}

TEST(IniFile, WritingKeepsEverythingElseInPlace)
{
    IniFile ini = IniFile::fromBytes("; keep me\n[SERVER]\nPROTOCOL=LOCAL\nOTHER=1\n\n[EXTRA]\nX=y\n");
    ini.setValue("server", "protocol", "TCP/IP"); // replaced where it stands
    ini.setValue("SERVER", "NAME_OR_IP", "host"); // added to its section
    ini.setValue("DATABASE", "PATH", "/a\r\nb");  // new section; no line break smuggled in
    // CR and LF each become a space, which gives the two between "/a" and "b". The added key goes
    // above the blank line that ends its section.
    EXPECT_EQ(ini.toBytes(), QByteArray("; keep me\n[SERVER]\nPROTOCOL=TCP/IP\nOTHER=1\nNAME_OR_IP=host\n\n"
                                        "[EXTRA]\nX=y\n\n[DATABASE]\nPATH=/a  b\n"));
}

TEST(IniFile, SavesAndLoadsFiles)
{
    test::Scratch scratch;
    const QString path = scratch.path("x.ini");
    EXPECT_FALSE(IniFile::load(path).contains("A", "B")); // a missing file is an empty INI
    IniFile ini;
    ini.setValue("A", "B", QString::fromUtf8("é"));
    ASSERT_TRUE(ini.save(path));
    EXPECT_EQ(IniFile::load(path).value("a", "b"), QString::fromUtf8("é"));
}

TEST(IniFile, RemovesKeysAndSectionsAndListsNames)
{
    IniFile ini = IniFile::fromBytes("; head\n[A]\nx=1\nY=2\n; about A\n[b]\nz=3\n[a]\nX=4\nw=5\n\n[C]\nv=6\n");
    EXPECT_EQ(ini.sections(), QStringList({"A", "b", "C"}));
    // "x" and "X" are one key, listed once in its first spelling.
    EXPECT_EQ(ini.keys("a"), QStringList({"x", "Y", "w"}));
    EXPECT_EQ(ini.keys("missing"), QStringList());

    ini.remove("A", "X"); // in both parts of the section
    EXPECT_FALSE(ini.contains("A", "x"));
    EXPECT_EQ(ini.keys("A"), QStringList({"Y", "w"}));
    ini.removeSection("B");
    // A comment goes with the section it stands in: "; about A" outlives [b] and leaves with [A].
    EXPECT_EQ(ini.toBytes(), QByteArray("; head\n[A]\nY=2\n; about A\n[a]\nw=5\n\n[C]\nv=6\n"));
    ini.removeSection("a");
    EXPECT_EQ(ini.toBytes(), QByteArray("; head\n[C]\nv=6\n"));
}
