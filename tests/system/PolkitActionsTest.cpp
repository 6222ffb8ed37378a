/*
 * Checks the polkit policy files that ship with the program. readPolicy walks one XML file into an
 * Action, and the test compares that with what pkexec needs to start each program with access to
 * the display. The folder listing is compared as a whole, so a policy file too many fails as
 * surely as a missing one.
 */
#include <gtest/gtest.h>

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

namespace zentrova {
namespace {

// What pkexec needs of one shipped action.
struct Action {
    QString id;
    QString message;
    QMap<QString, QString> defaults;
    QMap<QString, QString> annotations;
    // Each action element overwrites the id and message of the one before, so the count is what
    // shows that a file holds exactly one.
    int count = 0;
};

// The actions of a policy file; an error text when it is not well formed
// or not a policy configuration.
Action readPolicy(const QString& path, QString& error)
{
    Action action;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return action;
    }
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("policyconfig")) {
        error = "not a policy configuration";
        return action;
    }
    // readNextStartElement returns false at the end of the current element, so each nested loop
    // stops at its parent's closing tag. That works only if every child is consumed whole, by
    // reading its text or by skipping it.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("action")) {
            xml.skipCurrentElement();
            continue;
        }
        ++action.count;
        action.id = xml.attributes().value("id").toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("message")) {
                action.message = xml.readElementText();
            } else if (xml.name() == QLatin1String("annotate")) {
                const QString key = xml.attributes().value("key").toString();
                action.annotations[key] = xml.readElementText();
            } else if (xml.name() == QLatin1String("defaults")) {
                while (xml.readNextStartElement()) {
                    const QString session = xml.name().toString();
                    action.defaults[session] = xml.readElementText();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // Malformed XML also makes the loops end, with no other sign, so the error has to be asked for
    // afterwards.
    if (xml.hasError())
        error = xml.errorString();
    return action;
}

TEST(PolkitActionsTest, EachShippedProgramHasItsActionWithTheDisplay)
{
    const QDir folder(ZENTROVA_POLKIT_DIR);
    // In alphabetical order, because the folder is listed by name and the two lists are compared
    // in order.
    const QStringList programs = {"fetchnew", "install", "uninstall"};
    QStringList expected;
    for (const QString& p : programs)
        expected << "org.zentrova." + p + ".policy";
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), expected);

    for (const QString& p : programs) {
        SCOPED_TRACE(p.toStdString());
        QString error;
        const Action action = readPolicy(folder.filePath("org.zentrova." + p + ".policy"), error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(action.count, 1);
        EXPECT_EQ(action.id, "org.zentrova." + p);
        EXPECT_TRUE(action.message.contains("(" + p + ")")) << action.message.toStdString();
        // pkexec finds the action by the path of the program it is asked to run, and passes
        // DISPLAY and XAUTHORITY on only when allow_gui is set.
        EXPECT_EQ(action.annotations.value("org.freedesktop.policykit.exec.path"), "/opt/zentrova2/" + p);
        EXPECT_EQ(action.annotations.value("org.freedesktop.policykit.exec.allow_gui"), "true");
        // An administrator must authenticate in each kind of session, and the permission is kept
        // for a while. A missing element gives an empty value and fails too.
        for (const char* session : {"allow_any", "allow_inactive", "allow_active"})
            EXPECT_EQ(action.defaults.value(session), "auth_admin_keep") << session;
    }
}

} // namespace
} // namespace zentrova
