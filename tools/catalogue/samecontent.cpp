#include "samecontent.h"

#include "utility/oxerrregularfile.h"

#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <cstring>

namespace OxErrTool {
namespace {

// Takes the bytes of a text stream and compares them with the file's next
// bytes; after the first difference it only counts.
class ComparingDevice : public QIODevice
{
public:
    explicit ComparingDevice(QFile& file) : m_file(file), m_size(file.size()) {}

    bool matches() const { return m_same && m_written == m_size; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        m_written += size;
        if (m_same && m_written > m_size)
            m_same = false;
        if (m_same) {
            const QByteArray existing = m_file.read(size);
            m_same = existing.size() == size &&
                     std::memcmp(existing.constData(), data, size_t(size)) == 0;
        }
        return size;
    }

private:
    QFile& m_file;
    const qint64 m_size;
    qint64 m_written = 0;
    bool m_same = true;
};

} // namespace

bool holdsSameContent(const QString& path, const std::function<void(QTextStream&)>& write)
{
    // What the caller found a regular file may be a FIFO by now: opening that
    // must not wait for a writer, and only a regular file is compared.
    QFile file;
    if (!oxErrOpenRegularFile(file, path).opened)
        return false;
    ComparingDevice device(file);
    device.open(QIODevice::WriteOnly);
    QTextStream out(&device);
    write(out);
    out.flush();
    return device.matches();
}

} // namespace OxErrTool
