/*
 * Defines the construction, copying and comparison of the catalogue records and their maps.
 * Copying, assignment and destruction are memberwise throughout; what is decided by hand is the
 * code a new record starts with and which fields make two records equal.
 */
#include <oxerr/oxerrrecords.h>

// Explicit instantiations: the whole QMap interface of the three maps is
// compiled here once and exported with the library.
template class QMap<unsigned int, OxErrSymbolText>;
template class QMap<unsigned int, OxErrSubModule>;
template class QMap<long, QString>;

OxErrSymbolText::OxErrSymbolText() : code(0) {}

// The code is not a parameter: it stays 0, the reserved success value, until the caller sets it.
OxErrSymbolText::OxErrSymbolText(const QString& symbol, const QString& text)
    : symbol(symbol), text(text), code(0)
{
}

OxErrSymbolText::OxErrSymbolText(const OxErrSymbolText& other) = default;
OxErrSymbolText& OxErrSymbolText::operator=(const OxErrSymbolText& other) = default;
OxErrSymbolText::~OxErrSymbolText() = default;

bool OxErrSymbolText::operator==(const OxErrSymbolText& other) const
{
    return symbol == other.symbol && text == other.text && code == other.code;
}

OxErrSymbolTextMap::OxErrSymbolTextMap() = default;
OxErrSymbolTextMap::OxErrSymbolTextMap(const OxErrSymbolTextMap& other) = default;
OxErrSymbolTextMap& OxErrSymbolTextMap::operator=(const OxErrSymbolTextMap& other) = default;
OxErrSymbolTextMap::~OxErrSymbolTextMap() = default;

// As 32 bits, -1 is OxErrCode::FailCode, which means "no code" for a sub-module. Starting at 0
// would make a fresh record look like the global sub-module.
OxErrSubModule::OxErrSubModule() : code(-1) {}
OxErrSubModule::OxErrSubModule(const OxErrSubModule& other) = default;
OxErrSubModule& OxErrSubModule::operator=(const OxErrSubModule& other) = default;
OxErrSubModule::~OxErrSubModule() = default;

// The error codes take no part: sub-modules with equal name, symbol and code compare equal even
// when their errorCodes differ.
bool OxErrSubModule::operator==(const OxErrSubModule& other) const
{
    return name == other.name && symbol == other.symbol && code == other.code;
}

OxErrSubModuleMap::OxErrSubModuleMap() = default;
OxErrSubModuleMap::OxErrSubModuleMap(const OxErrSubModuleMap& other) = default;
OxErrSubModuleMap& OxErrSubModuleMap::operator=(const OxErrSubModuleMap& other) = default;
OxErrSubModuleMap::~OxErrSubModuleMap() = default;

OxErrModule::OxErrModule() : moduleCode(0) {}
OxErrModule::OxErrModule(const OxErrModule& other) = default;
OxErrModule& OxErrModule::operator=(const OxErrModule& other) = default;
OxErrModule::~OxErrModule() = default;

OxErrMap::OxErrMap() = default;
OxErrMap::OxErrMap(const OxErrMap& other) = default;
OxErrMap& OxErrMap::operator=(const OxErrMap& other) = default;
OxErrMap::~OxErrMap() = default;
