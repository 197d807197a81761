#include "oxerrheaderwriter.h"

#include <QtCore/QBuffer>

#include <QtCore/QTextStream>

#include <exception>

namespace OxErrHeaderWriter {
namespace {

// The cast prints a negative int as its 32-bit pattern: -1 gives 0xFFFFFFFF, and 1024 gives
// 0x00000400.
QString hex(int value)
{
    return QString::asprintf("0x%08X", static_cast<unsigned int>(value));
}

bool hasLineBreak(const QString& value)
{
    return value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
}

// Callers have just ended a line, so the leading break leaves a blank line above the slashes.
void separator(QTextStream& out)
{
    out << '\n' << QString(79, QLatin1Char('/')) << '\n';
}

} // namespace

// The three values go in with a single arg() call, so a base name that itself holds "%2" is not
// substituted again. The time has no seconds: 09:05:59 gives 09_05.
QString guardName(const QString& headerBaseName, const QDate& date, const QTime& time)
{
    return QStringLiteral("RECREATED_HEADER_%1_at__%2__Date_%3")
        .arg(headerBaseName, time.toString(QStringLiteral("hh_mm")),
             date.toString(QStringLiteral("dd_MM_yyyy")));
}

QString findLineBreak(const OxErrModule& module)
{
    // The header base name is no key of the header; it names the guard and
    // the "original Filename" line.
    if (hasLineBreak(module.headerBaseName))
        return QStringLiteral("the header base name");
    const struct
    {
        const char* key;
        const QString& value;
    } keys[] = {{"ModuleName", module.moduleName},
                {"TextFile", module.textFile},
                {"TextContext", module.textContext}};
    for (const auto& key : keys) {
        if (hasLineBreak(key.value))
            return QStringLiteral("the module key %1").arg(QLatin1String(key.key));
    }
    // A value that holds the line break is never quoted: the message would
    // break as well. Records are named by a symbol that is known to be whole,
    // and by their code.
    for (const OxErrSubModule& subModule : module.subModules) {
        if (hasLineBreak(subModule.symbol))
            return QStringLiteral("the symbol of sub-module %1").arg(hex(subModule.code));
        const QString inSubModule =
            QStringLiteral("sub-module %1 (%2)").arg(subModule.symbol, hex(subModule.code));
        if (hasLineBreak(subModule.name))
            return QStringLiteral("the name of ") + inSubModule;
        for (const OxErrSymbolText& entry : subModule.errorCodes) {
            if (hasLineBreak(entry.symbol))
                return QStringLiteral("the symbol of error %1 in %2")
                    .arg(hex(entry.code), inSubModule);
            if (hasLineBreak(entry.text))
                return QStringLiteral("the text of error %1 (%2) in %3")
                    .arg(entry.symbol, hex(entry.code), inSubModule);
        }
    }
    return QString();
}

// Earlier sub-modules count even when they have no error codes themselves. With SUB_A under both
// 0x400 and 0x800, and errors under 0x800, the answer names 0x800 and points to 0x400.
QString findSharedErrorBlock(const OxErrModule& module)
{
    for (auto it = module.subModules.constBegin(); it != module.subModules.constEnd(); ++it) {
        // The global block is named by its marker, not by a symbol.
        if (it->code == 0 || it->errorCodes.isEmpty())
            continue;
        for (auto first = module.subModules.constBegin(); first != it; ++first) {
            if (first->symbol == it->symbol)
                return QStringLiteral("the error codes of sub-module %1 (%2) read back under "
                                      "sub-module %3, which has the same symbol")
                    .arg(it->symbol, hex(it->code), hex(first->code));
        }
    }
    return QString();
}

namespace {

void writeLines(QTextStream& out, const OxErrModule& module, const QString& guard)
{
    out << "#if !defined(" << guard << ")\n";
    out << "#define " << guard << '\n';
    separator(out);
    out << "// original Filename: " << module.headerBaseName << '\n';
    out << "//**ModuleCode:" << hex(module.moduleCode) << '\n';
    out << "//**ModuleName:" << module.moduleName << '\n';
    out << "//**TextFile:" << module.textFile << '\n';
    out << "//**TextContext:" << module.textContext << '\n';
    separator(out);
    out << "//**ErrBeginSubModules\n";
    for (const OxErrSubModule& subModule : module.subModules) {
        out << "//**Name:" << subModule.name << '\n';
        out << "#define " << subModule.symbol << ' ' << hex(subModule.code) << '\n';
    }
    out << "//**ErrEndSubModules\n";
    for (const OxErrSubModule& subModule : module.subModules) {
        separator(out);
        if (subModule.code != 0)
            out << "//**ErrBeginErrorCodes:" << subModule.symbol << '\n';
        else
            out << "//**ErrBeginGlobalErrorCodes\n";
        for (const OxErrSymbolText& entry : subModule.errorCodes) {
            out << "//**Text:" << entry.text << '\n';
            out << "#define " << entry.symbol << ' ' << hex(entry.code) << '\n';
        }
        out << "//**ErrEndErrorCodes\n";
    }
    out << "#endif // " << guard << "\n\n";
}

} // namespace

void write(QTextStream& out, const OxErrModule& module, const QString& guard)
{
    try {
        writeLines(out, module, guard);
        out.flush();
    } catch (const std::exception&) {
        // A text stream flushes what it still holds when it is destroyed,
        // which allocates again, in a destructor: a failed stream holds back.
        out.setStatus(QTextStream::WriteFailed);
        throw;
    }
}

} // namespace OxErrHeaderWriter

QByteArray OxErrHeaderWriter::render(const OxErrModule& module, const QDateTime& now)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A text stream with the settings of the one on the saved file.
    QTextStream out(&buffer);
    write(out, module, guardName(module.headerBaseName, now.date(), now.time()));
    return bytes;
}
