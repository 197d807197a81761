/*
 * Decodes a payload held in memory into a module record. oxErrDecodePayload() walks the bytes and
 * hands what it finds to ModuleSink, which collects entries in a current sub-module and files that
 * in the module once it ends. The caller's record is assigned only after the whole decode
 * succeeded.
 */
#include "oxerrpayloadreader.h"

#include <QtCore/QtEndian>

namespace {

// Keeps null and empty strings apart. The length counts UTF-16 units, not bytes, and each unit is
// turned from big-endian to the host's order: the bytes 00 41 become "A".
QString toQString(const OxErrPayloadString& string)
{
    if (string.isNull)
        return QString();
    if (string.length == 0)
        return QString(QLatin1String(""));
    QString result(int(string.length), Qt::Uninitialized);
    qFromBigEndian<quint16>(string.units, string.length, result.data());
    return result;
}

template <typename Map, typename T> void fileAnother(Map& map, quint32 key, const T& value)
{
    // A key read twice keeps both entries, the later one before, as the
    // stream operators file them.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    map.insertMulti(key, value);
    QT_WARNING_POP
}

// Builds the record as the stream operators would read it.
class ModuleSink
{
public:
    bool module(const OxErrPayloadString& name, quint32 moduleCode,
                const OxErrPayloadString& textContext, const OxErrPayloadString& textFile, quint32)
    {
        m_module.moduleName = toQString(name);
        // The cast keeps the bit pattern, so a code with the top bit set turns negative:
        // 0x80300000 is stored as -2144337920.
        m_module.moduleCode = int(moduleCode);
        m_module.textContext = toQString(textContext);
        m_module.textFile = toQString(textFile);
        return true;
    }

    bool subModule(quint32 key, const OxErrPayloadString& name, const OxErrPayloadString& symbol,
                   quint32 code, quint32, qsizetype)
    {
        m_key = key;
        // Starts from an empty record; otherwise the error codes of the previous sub-module would
        // carry over into this one.
        m_subModule = OxErrSubModule();
        m_subModule.name = toQString(name);
        m_subModule.symbol = toQString(symbol);
        m_subModule.code = int(code);
        return true;
    }

    bool entry(quint32 key, const OxErrPayloadString& symbol, const OxErrPayloadString& text,
               quint32 code)
    {
        OxErrSymbolText entry(toQString(symbol), toQString(text));
        entry.code = int(code);
        fileAnother(m_subModule.errorCodes, key, entry);
        return true;
    }

    // Files a copy under the key kept by subModule(), so it has to follow the last entry; entries
    // added later would miss the filed copy.
    void endSubModule() { fileAnother(m_module.subModules, m_key, m_subModule); }

    bool finish(const OxErrPayloadString& headerBaseName)
    {
        m_module.headerBaseName = toQString(headerBaseName);
        return true;
    }

    const OxErrModule& result() const { return m_module; }

private:
    OxErrModule m_module;
    OxErrSubModule m_subModule;
    quint32 m_key = 0;
};

} // namespace

bool oxErrReadModulePayload(const QByteArray& payload, OxErrModule& module)
{
    ModuleSink sink;
    if (!oxErrDecodePayload(payload.constData(), payload.size(), sink))
        return false;
    module = sink.result();
    return true;
}
