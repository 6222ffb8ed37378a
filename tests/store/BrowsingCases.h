#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace zentrova::test {

// What a read by action gave: whether it ran, the identifier of the row
// found (empty for none) and the record's CR.
struct BrowseResult {
    bool trtok = false;
    QString id;
    QString cr;
};

// Reading by action over three rows a < b < c, as every register browses:
// the row itself, previous, next, first and last from anywhere, and nothing
// beyond either end. Extra cases of one register go in extra.
inline void expectBrowsesAtBothEnds(const QString& a, const QString& b, const QString& c,
                                    const std::function<BrowseResult(const QString& id, int action)>& read,
                                    std::vector<std::tuple<QString, int, QString>> extra = {})
{
    std::vector<std::tuple<QString, int, QString>> cases = {
        {b, 0, b},   {b, -1, a}, {b, 1, c}, {"", -2, a}, {"", 2, c}, {a, -2, a}, // first from the first
        {a, -1, ""},                                                             // nothing before the first
        {c, 2, c},                                                               // last from the last
        {c, 1, ""},                                                              // nothing after the last
    };
    cases.insert(cases.end(), extra.begin(), extra.end());
    for (const auto& [id, action, expected] : cases) {
        const BrowseResult got = read(id, action);
        EXPECT_TRUE(got.trtok) << id.toStdString() << " " << action;
        EXPECT_EQ(got.id, expected) << id.toStdString() << " " << action;
        EXPECT_EQ(got.cr, "0") << id.toStdString() << " " << action;
    }
}

} // namespace zentrova::test
