#include "oxerrtextfiletranslator.h"

#include "oxerrqmcheck.h"
#include "oxerrtextfile.h"
#include "oxerrtranslationsearch.h"

#include "utility/oxerrregularfile.h"

#include <QtCore/QFile>
#include <QtCore/QTranslator>

namespace {

// The whole file, read through the descriptor that was checked to be a
// regular file and no larger than the limit; why not, in problem.
QByteArray readTranslationFile(const QString& path, QString& problem)
{
    QFile file;
    const OxErrOpening opening = oxErrOpenRegularFile(file, path);
    if (!opening.opened) {
        problem = !opening.refusal.isNull()
                      ? opening.refusal
                      : QStringLiteral("it cannot be read: %1").arg(opening.reason);
        return QByteArray();
    }
    const qint64 size = file.size();
    if (size > OxErrTextFileTranslator::MaxFileSize) {
        problem = QStringLiteral("it has %1 bytes, more than the %2 a translation file may have")
                      .arg(size)
                      .arg(OxErrTextFileTranslator::MaxFileSize);
        return QByteArray();
    }
    // One byte more than the limit tells a file that grew since.
    QByteArray bytes = file.read(OxErrTextFileTranslator::MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        problem = QStringLiteral("it cannot be read: %1").arg(file.errorString());
        return QByteArray();
    }
    if (bytes.size() > OxErrTextFileTranslator::MaxFileSize) {
        problem = QStringLiteral("it grew beyond the %1 bytes a translation file may have")
                      .arg(OxErrTextFileTranslator::MaxFileSize);
        return QByteArray();
    }
    return bytes;
}

} // namespace

OxErrTextFileTranslator::OxErrTextFileTranslator() = default;
// Defined here because unique_ptr needs the complete QTranslator type to delete it.
OxErrTextFileTranslator::~OxErrTextFileTranslator() = default;

bool OxErrTextFileTranslator::load(const QLocale& locale, const QString& textFile,
                                   const QString& directory)
{
    m_layers.clear();
    m_refused.clear();
    if (!oxErrTextFileProblem(textFile).isNull())
        return false;
    for (const QString& path : oxErrTranslationFiles(locale, textFile, directory)) {
        QString problem;
        QByteArray bytes = readTranslationFile(path, problem);
        if (problem.isNull())
            problem = oxErrQmProblem(bytes);
        auto translator = std::make_unique<QTranslator>();
        if (problem.isNull() && !translator->load(reinterpret_cast<const uchar*>(bytes.constData()),
                                                  bytes.size(), directory))
            problem = QStringLiteral("Qt's reader refuses its plural rules");
        if (!problem.isNull()) {
            m_refused.append({path, problem});
            continue;
        }
        // A moved byte array keeps its data, which the translator points
        // into.
        m_layers.push_back({std::move(bytes), std::move(translator), path});
    }
    return !m_layers.empty();
}

QString OxErrTextFileTranslator::filePath() const
{
    return m_layers.empty() ? QString() : m_layers.front().path;
}

const QList<OxErrRefusedTranslation>& OxErrTextFileTranslator::refusedFiles() const
{
    return m_refused;
}

QString OxErrTextFileTranslator::translate(const QString& context, const QString& source,
                                           const QString& role) const
{
    if (m_layers.empty() || source.isEmpty())
        return QString();
    // Contexts and sources are kept as UTF-8 in a .qm file, as lrelease
    // writes them from a .ts file.
    const QByteArray contextBytes = context.toUtf8();
    const QByteArray sourceBytes = source.toUtf8();
    const QByteArray roleBytes = role.toUtf8();
    for (const Layer& layer : m_layers) {
        // With the role as its disambiguation; Qt tries the message without
        // one next.
        const QString text = layer.translator->translate(
            contextBytes.constData(), sourceBytes.constData(), roleBytes.constData());
        if (!text.isEmpty())
            return text;
    }
    return QString();
}
