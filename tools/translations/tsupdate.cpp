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

bool sharesIdentity(const QStringList& a, const QStringList& b)
{
    return std::any_of(a.begin(), a.end(), [&b](const QString& i) { return b.contains(i); });
}

// The messages of one context after the update: the sources' in their
// order, then those whose source is gone in the order they had.
QList<TsMessage> updateContext(const QList<TsMessage>& old, const QList<TsSource>& sources,
                               bool noObsolete, TsCounts& counts)
{
    std::vector<bool> claimed(size_t(old.size()), false);
    QHash<QString, int> bySource;
    for (int i = old.size() - 1; i >= 0; --i)
        bySource.insert(old.at(i).source, i);

    // First every source that has its own message, so that a changed text
    // never takes the message of a text that is still there.
    std::vector<int> match(size_t(sources.size()), -1);
    for (int s = 0; s < sources.size(); ++s) {
        const auto it = bySource.constFind(sources.at(s).text);
        if (it != bySource.constEnd() && !claimed[size_t(it.value())]) {
            match[size_t(s)] = it.value();
            claimed[size_t(it.value())] = true;
        }
    }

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
            message.type = TsMessage::Unfinished;
            int previous = -1;
            for (int i = 0; i < old.size() && previous < 0; ++i) {
                if (!claimed[size_t(i)] &&
                    sharesIdentity(source.identities, identitiesOf(old.at(i))))
                    previous = i;
            }
            if (previous >= 0) {
                claimed[size_t(previous)] = true;
                const TsMessage& before = old.at(previous);
                message.oldSource = before.source;
                message.translation = before.translation;
                message.comment = before.comment;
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
