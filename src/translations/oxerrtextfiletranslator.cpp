/*
 * Wraps one QTranslator that is asked directly. Until load() succeeds, and after it fails, the
 * other methods answer null strings.
 */
#include "oxerrtextfiletranslator.h"

#include "oxerrtextfile.h"

#include <QtCore/QTranslator>

OxErrTextFileTranslator::OxErrTextFileTranslator() = default;
// Defined here because unique_ptr needs the complete QTranslator type to delete it.
OxErrTextFileTranslator::~OxErrTextFileTranslator() = default;

bool OxErrTextFileTranslator::load(const QLocale& locale, const QString& textFile,
                                   const QString& directory)
{
    // Dropped first, so a failed load cannot leave the previous file's translations in use.
    m_translator.reset();
    if (!oxErrTextFileProblem(textFile).isNull())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, textFile, QStringLiteral("_"), directory, QStringLiteral(".qm")))
        return false;
    m_translator = std::move(translator);
    return true;
}

QString OxErrTextFileTranslator::filePath() const
{
    return m_translator ? m_translator->filePath() : QString();
}

QString OxErrTextFileTranslator::translate(const QString& context, const QString& source) const
{
    if (!m_translator || source.isEmpty())
        return QString();
    // Contexts and sources are kept as UTF-8 in a .qm file, as lrelease
    // writes them from a .ts file.
    const QString text =
        m_translator->translate(context.toUtf8().constData(), source.toUtf8().constData());
    // An empty result becomes a null string, so callers can test for "no translation" with
    // isNull() alone.
    return text.isEmpty() ? QString() : text;
}
