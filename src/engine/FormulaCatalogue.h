#pragma once

#include <QString>

namespace zentrova {

// What one evaluation of a formula pair gives. When error is not empty the
// two results are not to be used.
struct FormulaResult {
    long double result1 = 0; // distance, moment or total mass, by pair
    long double result2 = 0; // centre-of-gravity arm of the aircraft as weighed
    QString error;
};

// Evaluates the pair (formula1, formula2), which must be one of the
// catalogue's twelve pairs word for word. Labels 1 to 3 name the variables
// whose values are v1 to v3; wl, wr, wn are the net masses on the left,
// right and third wheels and m the measured total mass, which the caller
// keeps non-zero.
FormulaResult CalculeFormules(const QString& formula1, const QString& formula2, const QString& label1,
                              const QString& label2, const QString& label3, long double wl, long double wr,
                              long double wn, long double m, long double v1, long double v2, long double v3);

} // namespace zentrova
