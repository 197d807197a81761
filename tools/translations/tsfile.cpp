/*
 * Reads and writes Qt Linguist .ts files as a TsFile, a tree of contexts that hold messages.
 * Reading goes down with the XML: readTsFile handles the root, readContext and readMessage their
 * elements, and elementText the characters. All of them share one reader, and an error raised at
 * any depth puts it at its end, so the loops above stop by themselves and readTsFile reports the
 * error once. writeTsFile produces the same structure again, and fitsXml tells whether a text can
 * stand in XML at all.
 */
#include "tsfile.h"

#include <QtCore/QBuffer>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace OxErrTool {
namespace {

const QLatin1String TypeUnfinished("unfinished");
const QLatin1String TypeVanished("vanished");
const QLatin1String TypeObsolete("obsolete");

// The text of an element, as Qt Linguist writes it: characters only. Markup
// inside would be flattened into the text, and an entity that the reader
// does not expand (one declared outside the file, or not at all) would be
// dropped without a trace, leaving an empty text that counts as done: either
// stops the reading, with its line.
QString elementText(QXmlStreamReader& reader)
{
    // Copied now, because reader.name() changes with the next token and the error messages below
    // need the name of the outer element.
    const QString element = reader.name().toString();
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
            // Appended, since one text can arrive in several pieces, for instance around a comment
            // or a CDATA section.
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            // Nested elements are refused below, so the first end tag met is the one of this
            // element.
            return text;
        case QXmlStreamReader::EntityReference:
            // The null string returned after an error is of no consequence: readTsFile sees the
            // error and discards all it has read.
            reader.raiseError(QStringLiteral("<%1> holds the entity &%2;, which is not expanded; "
                                             "write its text instead")
                                  .arg(element, reader.name()));
            return QString();
        case QXmlStreamReader::StartElement:
            reader.raiseError(QStringLiteral("<%1> holds the element <%2>; markup in a text is "
                                             "written as text (&lt;%2&gt;), as Qt Linguist "
                                             "writes it")
                                  .arg(element, reader.name()));
            return QString();
        default:
            // Comments and processing instructions are no part of the text.
            break;
        }
    }
    // Reached when the input breaks off inside the element; the reader then holds the error
    // itself.
    return text;
}

TsMessage::Type typeOf(const QStringRef& attribute)
{
    if (attribute == TypeUnfinished)
        return TsMessage::Unfinished;
    if (attribute == TypeVanished)
        return TsMessage::Vanished;
    if (attribute == TypeObsolete)
        return TsMessage::Obsolete;
    // A finished message carries no type attribute, so a missing one ends up here, as does a value
    // that is not known.
    return TsMessage::Finished;
}

QString typeName(TsMessage::Type type)
{
    switch (type) {
    case TsMessage::Unfinished:
        return TypeUnfinished;
    case TsMessage::Vanished:
        return TypeVanished;
    case TsMessage::Obsolete:
        return TypeObsolete;
    case TsMessage::Finished:
        break;
    }
    // Null for a finished message, which tells writeTsFile to leave the attribute out.
    return QString();
}

// The elements of a message that the tool keeps; others (plural forms,
// user data) are passed over.
void readMessage(QXmlStreamReader& reader, TsMessage& message)
{
    // Each branch must read its element to the end tag, by elementText or skipCurrentElement;
    // otherwise the loop would take an inner element for the next one of the message.
    while (reader.readNextStartElement()) {
        const QStringRef name = reader.name();
        if (name == QLatin1String("location")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            // A missing or unreadable line number becomes 0, which writeTsFile leaves out again.
            message.locations.append({attributes.value(QLatin1String("filename")).toString(),
                                      attributes.value(QLatin1String("line")).toInt()});
            reader.skipCurrentElement();
        } else if (name == QLatin1String("source")) {
            message.source = elementText(reader);
        } else if (name == QLatin1String("oldsource")) {
            message.oldSource = elementText(reader);
        } else if (name == QLatin1String("comment")) {
            message.comment = elementText(reader);
        } else if (name == QLatin1String("extracomment")) {
            message.extraComment = elementText(reader);
        } else if (name == QLatin1String("translatorcomment")) {
            message.translatorComment = elementText(reader);
        } else if (name == QLatin1String("translation")) {
            // The type is taken before the text, since elementText moves the reader past the start
            // tag and its attributes.
            message.type = typeOf(reader.attributes().value(QLatin1String("type")));
            message.translation = elementText(reader);
        } else {
            reader.skipCurrentElement();
        }
    }
}

void readContext(QXmlStreamReader& reader, TsContext& context)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("name")) {
            context.name = elementText(reader);
        } else if (reader.name() == QLatin1String("message")) {
            TsMessage message;
            readMessage(reader, message);
            context.messages.append(message);
        } else {
            reader.skipCurrentElement();
        }
    }
}

// Qt's reason as a clause of the tool's message: without its full stop.
QString sentence(QString text)
{
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Leaves out an optional element whose text is empty, so that a message without, say, a comment
// gets no empty tag.
void writeText(QXmlStreamWriter& writer, const QString& element, const QString& text)
{
    if (!text.isEmpty())
        writer.writeTextElement(element, text);
}

} // namespace

bool readTsFile(const QByteArray& bytes, TsFile& file, TsReadError& error)
{
    // Through a device, the reader decodes what it reads piece by piece
    // instead of the whole file at once: memory stays near the file's size
    // and its longest token.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    // Filled apart from the caller's file and handed over at the very end, so a failed read leaves
    // that one unchanged.
    TsFile result;
    // Up to the root element. An entity declared outside the file is never
    // read (rightly), and the reader then drops each reference to it without
    // a word, so that a text holding one comes back empty: such a declaration
    // is refused.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
        if (reader.tokenType() != QXmlStreamReader::DTD)
            continue;
        for (const QXmlStreamEntityDeclaration& entity : reader.entityDeclarations()) {
            // An entity declared with its text inside the file has neither identifier and passes;
            // the reader can expand it.
            if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
                reader.raiseError(QStringLiteral("the DOCTYPE declares the entity '%1' outside "
                                                 "the file, which is not read; write its text "
                                                 "instead")
                                      .arg(entity.name()));
                // Leaves the inner loop; the raised error then ends the outer one through atEnd().
                break;
            }
        }
    }
    // False when the prolog already failed or no root element came; the error checks further down
    // then give the reason.
    if (reader.isStartElement()) {
        if (reader.name() != QLatin1String("TS")) {
            error = {int(reader.lineNumber()), int(reader.columnNumber()),
                     QStringLiteral("the root element is <%1>, not <TS>: not a Qt Linguist "
                                    "translation file")
                         .arg(reader.name())};
            return false;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        // A missing attribute leaves the string null, and writeTsFile writes none for a null
        // string, so its absence survives a round trip.
        if (attributes.hasAttribute(QLatin1String("language")))
            result.language = attributes.value(QLatin1String("language")).toString();
        if (attributes.hasAttribute(QLatin1String("sourcelanguage")))
            result.sourceLanguage = attributes.value(QLatin1String("sourcelanguage")).toString();
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("context")) {
                TsContext context;
                readContext(reader, context);
                result.contexts.append(context);
            } else {
                reader.skipCurrentElement();
            }
        }
    }
    // To the end: what follows the root element must be well-formed too.
    while (!reader.atEnd())
        reader.readNext();
    // Custom errors are those raised in this file. Their text is a full explanation already, so
    // they are reported without the prefix about well-formedness.
    if (reader.error() == QXmlStreamReader::CustomError) {
        error = {int(reader.lineNumber()), int(reader.columnNumber()), reader.errorString()};
        return false;
    }
    if (reader.hasError()) {
        error = {int(reader.lineNumber()), int(reader.columnNumber()),
                 QStringLiteral("not well-formed XML: %1").arg(sentence(reader.errorString()))};
        return false;
    }
    file = result;
    return true;
}

// Writes the tree from the top down, with each writeStartElement closed by its own
// writeEndElement. Texts are escaped by the writer, but characters that XML forbids must be kept
// out beforehand, which is what fitsXml can tell.
QByteArray writeTsFile(const TsFile& file)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writer.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    writer.writeStartElement(QStringLiteral("TS"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    if (!file.language.isNull())
        writer.writeAttribute(QStringLiteral("language"), file.language);
    if (!file.sourceLanguage.isNull())
        writer.writeAttribute(QStringLiteral("sourcelanguage"), file.sourceLanguage);
    for (const TsContext& context : file.contexts) {
        writer.writeStartElement(QStringLiteral("context"));
        writer.writeTextElement(QStringLiteral("name"), context.name);
        for (const TsMessage& message : context.messages) {
            writer.writeStartElement(QStringLiteral("message"));
            for (const TsLocation& location : message.locations) {
                writer.writeEmptyElement(QStringLiteral("location"));
                writer.writeAttribute(QStringLiteral("filename"), location.fileName);
                if (location.line > 0)
                    writer.writeAttribute(QStringLiteral("line"), QString::number(location.line));
            }
            // Written even when empty, unlike the optional elements that go through writeText.
            writer.writeTextElement(QStringLiteral("source"), message.source);
            writeText(writer, QStringLiteral("oldsource"), message.oldSource);
            writeText(writer, QStringLiteral("comment"), message.comment);
            writeText(writer, QStringLiteral("extracomment"), message.extraComment);
            writeText(writer, QStringLiteral("translatorcomment"), message.translatorComment);
            // Opened by hand because writeTextElement takes no attributes, and the type has to be
            // written before any characters. An empty translation still gets its element.
            writer.writeStartElement(QStringLiteral("translation"));
            const QString type = typeName(message.type);
            if (!type.isNull())
                writer.writeAttribute(QStringLiteral("type"), type);
            writer.writeCharacters(message.translation);
            writer.writeEndElement();
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

// Checks the UTF-16 units against the characters XML 1.0 allows; an empty text fits.
bool fitsXml(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        // Of the characters below 0x20, XML allows only tab, line feed and carriage return, not
        // even as a character reference.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            return false;
        if (u == 0xFFFE || u == 0xFFFF)
            return false;
        // A high surrogate needs a low one right after it. U+1F600 is stored as D83D DE00: the
        // pair is accepted and the index moves past its second half, which would otherwise be
        // refused as a lone low surrogate. D83D at the end of the text fails.
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(u)) {
            return false;
        }
    }
    return true;
}

} // namespace OxErrTool
