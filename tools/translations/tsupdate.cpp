#include "tsupdate.h"

#include <QtCore/QHash>

#include <vector>

namespace OxErrTool {
namespace {

QStringList identitiesOf(const TsMessage& message)
{
    QStringList identities;
    for (const QString& use : message.extraComment.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        identities.append(tsUseIdentity(use));
    return identities;
}

// The old messages of each use's identity, in their order, read once: for a
// source without a message of its own, the first old message not yet
// claimed that shares an identity with it is found without walking the
// others. Claims only ever grow, so each identity's cursor only moves on.
class IdentityIndex
{
public:
    explicit IdentityIndex(const QList<TsMessage>& old)
    {
        for (int i = 0; i < old.size(); ++i) {
            for (const QString& identity : identitiesOf(old.at(i))) {
                std::vector<int>& messages = m_entries[identity].messages;
                if (messages.empty() || messages.back() != i)
                    messages.push_back(i);
            }
        }
    }

    /// The first old message not claimed that has one of identities; -1 when
    /// there is none.
    int firstUnclaimed(const QStringList& identities, const std::vector<bool>& claimed)
    {
        int first = -1;
        for (const QString& identity : identities) {
            const auto it = m_entries.find(identity);
            if (it == m_entries.end())
                continue;
            Entry& entry = it.value();
            while (entry.next < entry.messages.size() &&
                   claimed[size_t(entry.messages[entry.next])])
                ++entry.next;
            if (entry.next < entry.messages.size() &&
                (first < 0 || entry.messages[entry.next] < first))
                first = entry.messages[entry.next];
        }
        return first;
    }

private:
    struct Entry
    {
        std::vector<int> messages;
        size_t next = 0;
    };
    QHash<QString, Entry> m_entries;
};

// The messages of one context after the update: the sources' in their
// order, then those whose source is gone in the order they had.
QList<TsMessage> updateContext(const QList<TsMessage>& old, const QList<TsSource>& sources,
                               bool noObsolete, TsCounts& counts)
{
    std::vector<bool> claimed(size_t(old.size()), false);
    // A message is its source and its disambiguation, as Qt Linguist keys it.
    const auto keyOf = [](const QString& source, const QString& comment) {
        return source + QLatin1Char('\x01') + comment;
    };
    QHash<QString, int> bySource;
    for (int i = old.size() - 1; i >= 0; --i)
        bySource.insert(keyOf(old.at(i).source, old.at(i).comment), i);

    // First every source that has its own message, so that a changed text
    // never takes the message of a text that is still there.
    std::vector<int> match(size_t(sources.size()), -1);
    for (int s = 0; s < sources.size(); ++s) {
        const auto it = bySource.constFind(keyOf(sources.at(s).text, sources.at(s).comment));
        if (it != bySource.constEnd() && !claimed[size_t(it.value())]) {
            match[size_t(s)] = it.value();
            claimed[size_t(it.value())] = true;
        }
    }

    IdentityIndex identities(old);
    QList<TsMessage> result;
    for (int s = 0; s < sources.size(); ++s) {
        const TsSource& source = sources.at(s);
        TsMessage message;
        if (match[size_t(s)] >= 0) {
            message = old.at(match[size_t(s)]);
            if (message.type == TsMessage::Vanished)
                message.type = TsMessage::Finished;
            else if (message.type == TsMessage::Obsolete)
                message.type = TsMessage::Unfinished;
        } else {
            message.source = source.text;
            message.comment = source.comment;
            message.type = TsMessage::Unfinished;
            const int previous = identities.firstUnclaimed(source.identities, claimed);
            if (previous >= 0) {
                claimed[size_t(previous)] = true;
                const TsMessage& before = old.at(previous);
                // The same text, now told apart by its role, has no old
                // source of its own.
                if (before.source != source.text)
                    message.oldSource = before.source;
                message.translation = before.translation;
                message.translatorComment = before.translatorComment;
            } else {
                ++counts.added;
            }
        }
        message.locations = source.locations;
        message.extraComment = source.uses.join(QLatin1Char('\n'));
        if (message.type == TsMessage::Finished)
            ++counts.finished;
        else
            ++counts.unfinished;
        result.append(message);
    }

    for (int i = 0; i < old.size(); ++i) {
        if (claimed[size_t(i)])
            continue;
        if (noObsolete) {
            ++counts.dropped;
            continue;
        }
        TsMessage message = old.at(i);
        if (message.type == TsMessage::Finished)
            message.type = TsMessage::Vanished;
        else if (message.type == TsMessage::Unfinished)
            message.type = TsMessage::Obsolete;
        message.locations.clear();
        ++counts.gone;
        result.append(message);
    }
    return result;
}

} // namespace

TsCounts updateTsFile(TsFile& file, const TsSourceFile& sources, bool noObsolete)
{
    TsCounts counts;
    QList<TsContext> contexts;
    QList<TsContext> old = file.contexts;
    for (const TsSourceFile::Context& context : sources.contexts) {
        QList<TsMessage> messages;
        for (auto it = old.begin(); it != old.end();) {
            if (it->name == context.name) {
                messages += it->messages;
                it = old.erase(it);
            } else {
                ++it;
            }
        }
        contexts.append(
            {context.name, updateContext(messages, context.sources, noObsolete, counts)});
    }
    // Contexts that no catalogue gives any more: every message is gone.
    for (const TsContext& context : qAsConst(old)) {
        TsContext updated{context.name, updateContext(context.messages, {}, noObsolete, counts)};
        if (!updated.messages.isEmpty())
            contexts.append(updated);
    }
    file.contexts = contexts;
    return counts;
}

} // namespace OxErrTool
