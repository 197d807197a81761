/*
 * Compares two catalogues from the module down to single entries and returns a text naming the
 * first mismatch, or an empty string if there is none. moduleDifference hands its sub-module map
 * to mapDifference, which calls subModuleDifference for each pair of values; that one uses
 * mapDifference again, with entryDifference, for the entries. Each level extends the path it was
 * given, so a result can read: subModules[0].errorCodes[2].text: expected "a", got null. Since an
 * empty result stands for equality, each later check runs only while the difference is still
 * empty.
 */
#ifndef OXERR_TESTS_MODULEDIFFERENCE_H
#define OXERR_TESTS_MODULEDIFFERENCE_H

// Field-by-field comparison of catalogues for tests. The records' own
// operator== treats a null string as equal to an empty one and ignores a
// sub-module's entries; this one tells them apart and walks every map in
// order, so that a round trip must give back exactly what went in.

#include <oxerr/oxerrrecords.h>

#include <QtCore/QString>

namespace OxErrTest {

// Only real text gets quotes, so a null string prints as null, an empty one as "" and the word
// itself as "null" in quotes.
inline QString describe(const QString& text)
{
    return text.isNull() ? QStringLiteral("null") : QLatin1Char('"') + text + QLatin1Char('"');
}

inline QString stringDifference(const QString& field, const QString& expected,
                                const QString& actual)
{
    // The isNull() test is needed because QString's == calls a null and an empty string equal.
    if (expected.isNull() == actual.isNull() && expected == actual)
        return {};
    // The three-argument arg() fills all places in one pass. Chained calls would treat a %2 or %3
    // inside a compared text as a place to fill.
    return QStringLiteral("%1: expected %2, got %3")
        .arg(field, describe(expected), describe(actual));
}

// qint64 holds the full range of both int and quint32, so sizes, keys and codes can share this
// function without wrapping.
inline QString numberDifference(const QString& field, qint64 expected, qint64 actual)
{
    if (expected == actual)
        return {};
    return QStringLiteral("%1: expected %2, got %3")
        .arg(field, QString::number(expected), QString::number(actual));
}

inline QString entryDifference(const QString& where, const OxErrSymbolText& expected,
                               const OxErrSymbolText& actual)
{
    QString difference =
        stringDifference(where + QStringLiteral(".symbol"), expected.symbol, actual.symbol);
    if (difference.isEmpty())
        difference = stringDifference(where + QStringLiteral(".text"), expected.text, actual.text);
    if (difference.isEmpty())
        difference = numberDifference(where + QStringLiteral(".code"), expected.code, actual.code);
    return difference;
}

inline QString subModuleDifference(const QString& where, const OxErrSubModule& expected,
                                   const OxErrSubModule& actual);

// Compares size, then every entry in map order: key and value.
template <typename Map, typename Compare>
QString mapDifference(const QString& where, const Map& expected, const Map& actual, Compare compare)
{
    // Equal sizes are a precondition of the loop below, which tests only the end of expected; with
    // a shorter actual, the second iterator would run past its end.
    if (expected.size() != actual.size())
        return numberDifference(where + QStringLiteral(".size"), expected.size(), actual.size());
    auto e = expected.constBegin();
    auto a = actual.constBegin();
    for (int i = 0; e != expected.constEnd(); ++e, ++a, ++i) {
        // The index is the position in map order, not the key: the first entry of the second
        // sub-module is subModules[1].errorCodes[0], whatever its key.
        const QString at = QStringLiteral("%1[%2]").arg(where).arg(i);
        // Keys come first, so an entry filed under a different key is reported as such, not as a
        // difference between two unrelated values.
        QString difference = numberDifference(at + QStringLiteral(".key"), e.key(), a.key());
        if (difference.isEmpty())
            difference = compare(at, e.value(), a.value());
        if (!difference.isEmpty())
            return difference;
    }
    return {};
}

inline QString subModuleDifference(const QString& where, const OxErrSubModule& expected,
                                   const OxErrSubModule& actual)
{
    QString difference =
        stringDifference(where + QStringLiteral(".name"), expected.name, actual.name);
    if (difference.isEmpty())
        difference =
            stringDifference(where + QStringLiteral(".symbol"), expected.symbol, actual.symbol);
    if (difference.isEmpty())
        difference = numberDifference(where + QStringLiteral(".code"), expected.code, actual.code);
    // Entries are walked only once the sub-module's own fields match, so a wrong name or code
    // hides differences further down.
    if (difference.isEmpty())
        difference = mapDifference(where + QStringLiteral(".errorCodes"), expected.errorCodes,
                                   actual.errorCodes, entryDifference);
    return difference;
}

/// Empty when both modules are equal in every field, else the first
/// difference found.
inline QString moduleDifference(const OxErrModule& expected, const OxErrModule& actual)
{
    QString difference =
        stringDifference(QStringLiteral("moduleName"), expected.moduleName, actual.moduleName);
    if (difference.isEmpty())
        difference =
            numberDifference(QStringLiteral("moduleCode"), expected.moduleCode, actual.moduleCode);
    if (difference.isEmpty())
        difference = stringDifference(QStringLiteral("textContext"), expected.textContext,
                                      actual.textContext);
    if (difference.isEmpty())
        difference =
            stringDifference(QStringLiteral("textFile"), expected.textFile, actual.textFile);
    if (difference.isEmpty())
        difference = mapDifference(QStringLiteral("subModules"), expected.subModules,
                                   actual.subModules, subModuleDifference);
    // Checked last, so a different headerBaseName shows up only when all the sub-modules agree.
    if (difference.isEmpty())
        difference = stringDifference(QStringLiteral("headerBaseName"), expected.headerBaseName,
                                      actual.headerBaseName);
    return difference;
}

} // namespace OxErrTest

#endif // OXERR_TESTS_MODULEDIFFERENCE_H
