#include "oxerrencodedsize.h"

#include "../model/oxerrstream.h"

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>

namespace {

// A write-only device that counts what it is given and refuses every write
// once the count passes its limit, which stops the stream from writing on.
class ByteCounter : public QIODevice
{
public:
    explicit ByteCounter(qint64 limit) : m_limit(limit)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool exceeded() const { return m_count > m_limit; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        if (exceeded())
            return -1;
        m_count += length;
        return length;
    }

private:
    qint64 m_limit;
    qint64 m_count = 0;
};

} // namespace

bool oxErrEncodingExceeds(const OxErrModule& module, const QDataStream& like, qint64 limit)
{
    ByteCounter counter(limit);
    QDataStream stream(&counter);
    stream.setVersion(like.version());
    stream.setByteOrder(like.byteOrder());
    stream << module;
    return counter.exceeded();
}
