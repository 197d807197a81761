#ifndef OXERR_OXERRRECORDS_H
#define OXERR_OXERRRECORDS_H

#include <oxerr/oxerrglobal.h>

#include <QtCore/QMap>
#include <QtCore/QString>

/// One error entry of a catalogue: the define's symbol, the user's text and the
/// error key as defined.
class OXERR_EXPORT OxErrSymbolText
{
public:
    /// Null symbol and text, code 0.
    OxErrSymbolText();
    /// The two strings in this order, code 0.
    OxErrSymbolText(const QString& symbol, const QString& text);
    OxErrSymbolText(const OxErrSymbolText& other);
    OxErrSymbolText& operator=(const OxErrSymbolText& other);
    ~OxErrSymbolText();

    /// Compares symbol, text and code (a null string equals an empty one).
    bool operator==(const OxErrSymbolText& other) const;

    QString symbol;
    QString text;
    int code;
};

class OxErrSubModule;

// The map instantiations are compiled once, inside the library, and exported
// from it; callers use them without instantiating QMap themselves. Not so for
// a caller of the MinGW DLL: GCC for Windows exports no inline member, and
// most of QMap's members are inline; a caller that sees the instantiation
// declared extern emits none of them either, so there the caller
// instantiates QMap itself.
#if defined(Q_CC_MINGW) && !defined(OXERR_BUILD_LIBRARY) && !defined(OXERR_STATIC)
#define OXERR_EXTERN_MAP(Key, Value)
#else
#define OXERR_EXTERN_MAP(Key, Value) extern template class OXERR_EXPORT QMap<Key, Value>
#endif

OXERR_EXTERN_MAP(unsigned int, OxErrSymbolText);

/// Error entries of one sub-module, keyed by error key (unsigned order).
class OXERR_EXPORT OxErrSymbolTextMap : public QMap<unsigned int, OxErrSymbolText>
{
public:
    OxErrSymbolTextMap();
    OxErrSymbolTextMap(const OxErrSymbolTextMap& other);
    OxErrSymbolTextMap& operator=(const OxErrSymbolTextMap& other);
    ~OxErrSymbolTextMap();
};

/// One sub-module of a catalogue with its error entries.
class OXERR_EXPORT OxErrSubModule
{
public:
    /// No entries, null name and symbol, code -1 (no code).
    OxErrSubModule();
    OxErrSubModule(const OxErrSubModule& other);
    OxErrSubModule& operator=(const OxErrSubModule& other);
    virtual ~OxErrSubModule();

    /// Compares name, symbol and code; the error entries take no part.
    bool operator==(const OxErrSubModule& other) const;

    OxErrSymbolTextMap errorCodes;
    QString name;
    QString symbol;
    int code;
};

OXERR_EXTERN_MAP(unsigned int, OxErrSubModule);

/// Sub-modules of one module, keyed by sub-module key (unsigned order).
class OXERR_EXPORT OxErrSubModuleMap : public QMap<unsigned int, OxErrSubModule>
{
public:
    OxErrSubModuleMap();
    OxErrSubModuleMap(const OxErrSubModuleMap& other);
    OxErrSubModuleMap& operator=(const OxErrSubModuleMap& other);
    ~OxErrSubModuleMap();
};

/// The whole catalogue of one error module.
class OXERR_EXPORT OxErrModule
{
public:
    /// No sub-modules, null strings, module code 0.
    OxErrModule();
    OxErrModule(const OxErrModule& other);
    OxErrModule& operator=(const OxErrModule& other);
    virtual ~OxErrModule();

    OxErrSubModuleMap subModules;
    QString moduleName;
    int moduleCode;
    QString textContext;
    QString textFile;
    QString headerBaseName;
};

OXERR_EXTERN_MAP(long, QString);

/// Answers of the database's map queries: a code (signed order, so codes with
/// bit 31 set come first) to a name, symbol or text.
class OXERR_EXPORT OxErrMap : public QMap<long, QString>
{
public:
    OxErrMap();
    OxErrMap(const OxErrMap& other);
    OxErrMap& operator=(const OxErrMap& other);
    ~OxErrMap();
};

#endif // OXERR_OXERRRECORDS_H
