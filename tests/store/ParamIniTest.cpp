/*
 * Checks how ParamIni reads param.ini from a folder, filling in defaults and normalising values,
 * and how it writes the connection settings back without losing other keys. Every case works on a
 * file in its own scratch folder.
 */
#include "store/ParamIni.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace zentrova;

TEST(ParamIni, DefaultsWhenKeysAreMissing)
{
    test::Scratch scratch;
    test::writeFile(scratch.path("param.ini"), "[SERVER]\n");
    // The file has a section but no keys, so these values are all defaults; the database path is
    // built from the folder passed to read().
    const ParamIni p = ParamIni::read(scratch.path());
    EXPECT_EQ(p.protocol, "local");
    EXPECT_EQ(p.protocolItem(), "LOCAL");
    EXPECT_EQ(p.server, "127.0.0.1");
    EXPECT_EQ(p.path, scratch.path("database.fdb"));
    EXPECT_EQ(p.user, "SYSDBA");
}

TEST(ParamIni, Normalisation)
{
    // Case and a trailing space are ignored, and whatever is not "local" becomes TCP/IP. An empty
    // value does too, unlike a missing key, which gives LOCAL.
    const struct {
        const char* protocol;
        const char* item;
    } protocols[] = {
        {"LOCAL", "LOCAL"},   {"local", "LOCAL"}, {"LoCaL", "LOCAL"}, {"TCP/IP", "TCP/IP"},
        {"tcp/ip", "TCP/IP"}, {"xnet", "TCP/IP"}, {"", "TCP/IP"},     {"local ", "LOCAL"},
    };
    for (const auto& c : protocols) {
        test::Scratch scratch;
        test::writeFile(scratch.path("param.ini"), QByteArray("[SERVER]\nPROTOCOL=") + c.protocol +
                                                       "\nNAME_OR_IP=MyServer.Example\n[DATABASE]\n"
                                                       "PATH=/srv/Data/Base.FDB\nUSER=marc\n");
        const ParamIni p = ParamIni::read(scratch.path());
        EXPECT_EQ(p.protocolItem(), c.item) << c.protocol;
        EXPECT_EQ(p.server, "myserver.example");
        EXPECT_EQ(p.path, "/srv/Data/Base.FDB"); // file names are case-sensitive here
        EXPECT_EQ(p.user, "MARC");
    }
}

TEST(ParamIni, WriteSetsTheFourKeysAndKeepsOthers)
{
    test::Scratch scratch;
    test::writeFile(scratch.path("param.ini"), "[SERVER]\nPROTOCOL=LOCAL\nTIMEOUT=5\n[OTHER]\nK=V\n");
    ASSERT_TRUE(ParamIni::write(scratch.path(), "TCP/IP", "SRV", "/d/b.fdb", ""));
    const QByteArray written = test::readFile(scratch.path("param.ini"));
    // PROTOCOL is replaced in place, the missing NAME_OR_IP goes to the end of its section, and
    // the missing section is appended after a blank line. An empty user is still written as a key.
    EXPECT_EQ(written, "[SERVER]\nPROTOCOL=TCP/IP\nTIMEOUT=5\nNAME_OR_IP=SRV\n[OTHER]\nK=V\n\n"
                       "[DATABASE]\nPATH=/d/b.fdb\nUSER=\n");
}
