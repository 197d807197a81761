#include "findingkind.h"

namespace OxErrTool {

const QList<FindingKind>& findingKinds()
{
    static const QList<FindingKind> kinds = {
        {"macro-call", true, "a value in a macro call, e.g. __MSABI_LONG(0x1)"},
        {"parenthesised", true, "a parenthesised or cast value, e.g. (2133571329L)"},
        {"suffix", true, "a value with a C suffix, e.g. 0x80000002UL"},
        {"too-wide", true, "a value beyond 32 bits"},
        {"not-hex", true, "a value that is no hexadecimal number"},
        {"alias", true, "a define whose value is another symbol"},
        {"empty-define", true, "a define without a value or without a name"},
        {"c-comment", true, "a /* */ comment line inside a block"},
        {"preprocessor", true, "a preprocessor line inside a block"},
        {"not-define", true, "a line inside a block that is no define"},
        {"end-marker", true, "a marker that does not end its block"},
        {"missing-name", true, "a sub-module without its //**Name: line"},
        {"missing-text", true, "an error without its //**Text: line"},
        {"unknown-sub-module", true, "an error-code block for no filed sub-module"},
        {"module-code", true, "a missing, unusable or misplaced module code"},
        {"stray-defines", true, "defines that no block takes"},
        {"unannotated", true, "a file without any //** marker line"},
        {"encoding", true, "bytes that are no valid UTF-8 in what the catalogue holds"},
        {"line-length", true, "a line beyond the line limit"},
        {"memory", true, "not enough memory to read the header"},
        {"decimal", false, "a decimal-looking value, which is read as hexadecimal"},
        {"comment-define", false, "a define inside a C comment, filed all the same"},
        {"zero-value", false, "an error value 0 or 0xFFFFFFFF, which files nothing"},
        {"unused-text", false, "a text that no define takes"},
        {"open-block", false, "a block without its end marker"},
        {"repeated-key", false, "a module key given twice"},
        {"marker", false, "a marker line without effect"},
        {"redefined", false, "a symbol, value or block given twice"},
        {"field-bits", false, "a sub-module or error value with bits outside its field"},
        {"encoding-comment", false, "bytes that are no valid UTF-8 outside what is filed"}};
    return kinds;
}

const FindingKind* findingKind(const QString& name)
{
    for (const FindingKind& kind : findingKinds()) {
        if (name == QLatin1String(kind.name))
            return &kind;
    }
    return nullptr;
}

} // namespace OxErrTool
