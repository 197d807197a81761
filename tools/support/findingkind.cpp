/*
 * Holds the one table of what can be found wrong with a header and builds diagnostics from it.
 * findingKinds owns the table, the two findingKind functions look a row up by id or by name, and
 * finding copies a row's severity and name into a new Diagnostic. That name is the link to the
 * command line: the reporting options are stored under it and looked up by it again when a finding
 * is shown.
 */
#include "findingkind.h"

namespace OxErrTool {

// The list is built on the first call and never changes afterwards, so the references and pointers
// that the lookups below hand out stay valid while the program runs.
const QList<FindingKind>& findingKinds()
{
    // The short names keep the rows narrow. The choice between them matters beyond the display:
    // options can silence or regrade a W kind, while they refuse an E kind.
    constexpr Diagnostic::Severity E = Diagnostic::Error;
    constexpr Diagnostic::Severity W = Diagnostic::Warning;
    // The rows must stand in the order of the enumerators, because findingKind(Finding) uses the
    // id as an index: Finding::Suffix is 3 and its row is the fourth. A row put in at another
    // place than its enumerator would give the findings after it a wrong name and severity. A name
    // must not be "error" or begin with "no-" or "error=", since the -W options would read it as
    // another form. The help pads names to 20 characters, so one of 20 or more would run into its
    // description.
    static const QList<FindingKind> kinds = {
        {Finding::CValue, "c-value", E, "a value the catalogue reads otherwise than C",
         "Write the value as the plain hexadecimal literal of what C gives it; 'oxerr fix' does "
         "so where C gives the literal the same value and sign."},
        {Finding::MacroCall, "macro-call", E, "a value in a macro call, e.g. __MSABI_LONG(0x1)",
         "Write the value as the plain hexadecimal literal the catalogue files; 'oxerr fix' does "
         "so where C gives the literal the same value and sign."},
        {Finding::Parenthesised, "parenthesised", E,
         "a parenthesised or cast value, e.g. (2133571329L)",
         "Write the value as a plain hexadecimal literal; 'oxerr fix' does so where C gives the "
         "literal the same value and sign."},
        {Finding::Suffix, "suffix", E, "a value with a C suffix, e.g. 0x80000002UL",
         "Drop the suffix; 'oxerr fix' does so where C gives the plain literal the same value "
         "and sign."},
        {Finding::TooWide, "too-wide", E, "a value beyond 32 bits",
         "Error codes have 32 bits: write a value of at most 0xFFFFFFFF."},
        {Finding::NotHex, "not-hex", E, "a value that is no hexadecimal number",
         "Write the value as a hexadecimal literal, e.g. 0x7F2BB701."},
        {Finding::Alias, "alias", E, "a define whose value is another symbol",
         "Move the alias after the block's end marker; 'oxerr fix' does so."},
        {Finding::EmptyDefine, "empty-define", E, "a define without a value or without a name",
         "Give the define a name and a value, or move it out of the block."},
        {Finding::CComment, "c-comment", E, "a /* */ comment line inside a block",
         "Write comments inside a block in the // form; 'oxerr fix' does so for one-line "
         "comments."},
        {Finding::Preprocessor, "preprocessor", E, "a preprocessor line inside a block",
         "Move #if, #ifdef and the like out of the block: a block holds only defines, their "
         "text lines and comments."},
        {Finding::NotDefine, "not-define", E, "a line inside a block that is no define",
         "Move C code out of the block: a block holds only defines, their text lines and "
         "comments."},
        {Finding::EndMarker, "end-marker", E, "a marker that does not end its block",
         "End the block with its own end marker: '//**ErrEndSubModules' or "
         "'//**ErrEndErrorCodes'."},
        {Finding::MissingName, "missing-name", E, "a sub-module without its //**Name: line",
         "Put a '//**Name:' line with the sub-module's name before its define."},
        {Finding::MissingText, "missing-text", E, "an error without its //**Text: line",
         "Put a '//**Text:' line with the error's text before its define."},
        {Finding::UnknownSubModule, "unknown-sub-module", E,
         "an error-code block for no filed sub-module",
         "Name, after '//**ErrBeginErrorCodes:', a sub-module defined in the sub-module block "
         "before it."},
        {Finding::ModuleCode, "module-code", E, "a missing, unusable or misplaced module code",
         "Give the header one '//**ModuleCode:' line with a multiple of 0x00100000."},
        {Finding::StrayDefines, "stray-defines", E, "defines that no block takes",
         "Put the error defines between '//**ErrBeginGlobalErrorCodes' and "
         "'//**ErrEndErrorCodes', each after its '//**Text:' line."},
        {Finding::Unannotated, "unannotated", E, "a file without any //** marker line",
         "Annotate the header: a '//**ModuleCode:' line and its error codes in a block."},
        {Finding::Encoding, "encoding", E,
         "bytes that are no valid UTF-8 in what the catalogue holds",
         "Save the header as UTF-8 with a byte-order mark, or write it in ASCII."},
        {Finding::LineLength, "line-length", E, "a line beyond the line limit",
         "Break the line: nothing after it is read."},
        {Finding::Memory, "memory", E, "not enough memory to read the header",
         "Free memory or split the header."},
        {Finding::Decimal, "decimal", W, "a decimal-looking value, which is read as hexadecimal",
         "Write the value in hexadecimal as meant; 'oxerr fix --values decimal' or '--values "
         "hex' does so."},
        {Finding::CommentDefine, "comment-define", W,
         "a define inside a C comment, filed all the same",
         "Move the define out of the comment or delete it."},
        {Finding::ZeroValue, "zero-value", W, "an error value 0 or 0xFFFFFFFF, which files nothing",
         "Move the define out of the block, or write OX_ERR_SUCCESS or OX_ERR_FAIL where the "
         "header defines them."},
        {Finding::UnusedText, "unused-text", W, "a text that no define takes",
         "Delete the text line or put the define it belongs to after it."},
        {Finding::OpenBlock, "open-block", W, "a block without its end marker",
         "End the block with its end marker."},
        {Finding::RepeatedKey, "repeated-key", W, "a module key given twice",
         "Give each module key once: the last one counts."},
        {Finding::Marker, "marker", W, "a marker line without effect",
         "Spell the marker as the header format does, or make the line a plain comment."},
        {Finding::Redefined, "redefined", W, "a symbol, value or block given twice",
         "Give each symbol, value and block once: the later one replaces the earlier."},
        {Finding::FieldBits, "field-bits", W,
         "a sub-module or error value with bits outside its field",
         "Keep sub-module values within 0x000FFC00 and error values within 0x000003FF, or use "
         "whole codes of the header's own module."},
        {Finding::EncodingComment, "encoding-comment", W,
         "bytes that are no valid UTF-8 outside what is filed",
         "Save the header as UTF-8 with a byte-order mark, or write it in ASCII."},
        {Finding::EmptyCatalogue, "empty-catalogue", W, "a header that files no error code",
         "Put the error defines in a block, each after its '//**Text:' line."}};
    return kinds;
}

const FindingKind& findingKind(Finding id)
{
    // There is no search and no check here: id has to be one of the enumerators, and each of them
    // needs its row.
    return findingKinds().at(int(id));
}

const FindingKind* findingKind(const QString& name)
{
    // The comparison is exact and minds upper and lower case, so "Decimal" does not find
    // "decimal". An empty name finds nothing either, as every row has a name.
    for (const FindingKind& kind : findingKinds()) {
        if (name == QLatin1String(kind.name))
            return &kind;
    }
    // Names typed by the user end up here when they are misspelt, so a caller has to test the
    // result before using it.
    return nullptr;
}

Diagnostic finding(Finding id, int line, const QString& text)
{
    const FindingKind& kind = findingKind(id);
    // The severity is the one the kind has by nature; options are applied later, by
    // FindingOptions, and leave the finding as it is. The fields not given here keep their
    // defaults, such as a start of -1, until the caller sets them.
    return Diagnostic{kind.severity, line, text, QLatin1String(kind.name)};
}

} // namespace OxErrTool
