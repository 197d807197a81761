/*
 * Names the locale's encoding and detects UTF-8 text that was decoded with it by mistake, by
 * undoing that decoding and trying UTF-8.
 */
#include "localeencoding.h"

#include <QtCore/QTextCodec>

#include <algorithm>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace OxErrTool {
namespace {

const int Utf8Mib = 106;

} // namespace

QString localeEncodingName()
{
#ifdef Q_OS_WIN
    // Qt names it "System".
    return QStringLiteral("the ANSI code page %1").arg(GetACP());
#else
    return QString::fromLatin1(QTextCodec::codecForLocale()->name());
#endif
}

QString utf8ReadInLocaleEncoding(const QString& line)
{
    QTextCodec* const locale = QTextCodec::codecForLocale();
    if (locale->mibEnum() == Utf8Mib ||
        std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return QString();
    // In code page 1252 the bytes C3 A4 read as Ã and ¤; encoding these back restores the bytes,
    // which are ä in UTF-8.
    const QByteArray bytes = locale->fromUnicode(line);
    QTextCodec::ConverterState state;
    const QString meant =
        QTextCodec::codecForMib(Utf8Mib)->toUnicode(bytes.constData(), bytes.size(), &state);
    // Remaining characters mean a sequence cut off at the line's end.
    if (state.invalidChars > 0 || state.remainingChars > 0 || meant == line)
        return QString();
    return meant;
}

} // namespace OxErrTool
