/*
 * Reads a help folder's contents file into topics, each with a file, an indent level, context
 * numbers and a title taken from its page. Resolve classes a link as page, missing or outside the
 * folder, following symbolic links, and Load drops topics that resolve outside. Page texts are
 * read on first use and cached per topic, and Search matches words against them and the titles.
 * The lookups index the topic list that Load builds.
 */
#include "ui/help_music/help_book.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QUrl>
#include <algorithm>

#include "support/text/format.h"
#include "support/text/language_file.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

// Pages are small; anything larger is no page of ours.
constexpr qint64 kMaxPageBytes = 1 << 20;

std::optional<QString> ReadText(const QString& path) {
    QFile file(path);
    // Files larger than 1 MiB or unopenable give nothing.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPageBytes) return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

QString TitleOf(const QString& html) {
    // Non-greedy and matching across lines, so the first title wins; its tags and entities become
    // plain text with white space collapsed.
    static const QRegularExpression title("<title>(.*?)</title>", QRegularExpression::CaseInsensitiveOption |
                                                                      QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    return match.hasMatch() ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified() : QString();
}

}  // namespace

bool THelpBook::Load(const QString& folder) {
    topics_.clear();
    plainTexts_.clear();
    error_.clear();
    // No name is no folder, not the current one.
    folder_ = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
    const std::optional<QString> contents =
        !folder_.isEmpty() && QFileInfo(folder_).isDir() ? ReadText(folder_ + "/" + kContentsFile) : std::nullopt;
    if (!contents) {
        error_ = LanguageText(8006, "Справка не найдена: %s", folder_.toStdString());
        return false;
    }
    for (const QString& line : contents->split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
        const QStringList words = trimmed.split(' ', Qt::SkipEmptyParts);
        THelpTopic topic;
        // The first word is the file; later words that parse as integers are its contexts, and
        // other words are ignored.
        topic.file = words.front();
        // Two leading characters per level: four spaces give level 2, and an odd indent rounds
        // down.
        topic.level = static_cast<int>(line.indexOf(trimmed.front()) / 2);
        for (qsizetype i = 1; i < words.size(); ++i) {
            bool ok = false;
            const int context = words[i].toInt(&ok);
            if (ok) topic.contexts.push_back(context);
        }
        // Resolved as a link from the contents file, so file names are relative to the folder.
        const THelpTarget target = Resolve(folder_ + "/" + kContentsFile, topic.file);
        // A line naming a place outside the folder is no topic of ours.
        if (target.kind == THelpTarget::Kind::Outside) continue;
        const std::optional<QString> page = ReadText(target.path);
        topic.title = page ? TitleOf(*page) : QString();
        // A missing or untitled page is still a topic, listed under its file name.
        if (topic.title.isEmpty()) topic.title = topic.file;
        topics_.push_back(std::move(topic));
    }
    plainTexts_.resize(topics_.size());
    if (topics_.empty()) error_ = LanguageText(8006, "Справка не найдена: %s", folder_.toStdString());
    return !topics_.empty();
}

std::optional<std::size_t> THelpBook::TopicForContext(int context) const {
    for (std::size_t i = 0; i < topics_.size(); ++i)
        for (int c : topics_[i].contexts)
            if (c == context) return i;
    return std::nullopt;
}

std::optional<std::size_t> THelpBook::TopicForPath(const QString& path) const {
    const QString clean = QDir::cleanPath(path);
    for (std::size_t i = 0; i < topics_.size(); ++i)
        if (PathOf(i) == clean) return i;
    return std::nullopt;
}

QString THelpBook::PathOf(std::size_t topic) const { return QDir::cleanPath(folder_ + "/" + topics_[topic].file); }

bool THelpBook::Inside(const QString& path) const {
    // The trailing slash keeps a sibling such as "/help2" from passing for "/help" and rejects the
    // folder itself.
    if (folder_.isEmpty() || !path.startsWith(folder_ + "/")) return false;
    // A symbolic link inside may still point elsewhere.
    const QFileInfo info(path);
    // A path that does not exist has no canonical form, so the textual check decides; Resolve then
    // calls it missing.
    if (!info.exists()) return true;
    const QString realFolder = QFileInfo(folder_).canonicalFilePath();
    return info.canonicalFilePath().startsWith(realFolder + "/");
}

THelpTarget THelpBook::Resolve(const QString& fromPath, const QString& href) const {
    THelpTarget target;
    const QUrl url(href);
    if (!url.isValid() || !url.scheme().isEmpty() || !url.host().isEmpty()) return target;
    target.fragment = url.fragment();
    const QString name = url.path();
    // A bare fragment such as "#top" points into the page it comes from.
    if (name.isEmpty()) {
        target.path = QDir::cleanPath(fromPath);
    } else {
        if (QDir::isAbsolutePath(name)) return target;
        // From "help/a/p.htm", "../q.htm" resolves to "help/q.htm".
        target.path = QDir::cleanPath(QFileInfo(fromPath).absolutePath() + "/" + name);
    }
    if (!Inside(target.path)) return THelpTarget{THelpTarget::Kind::Outside, {}, {}};
    target.kind = QFileInfo(target.path).isFile() ? THelpTarget::Kind::Page : THelpTarget::Kind::Missing;
    return target;
}

const QString& THelpBook::PlainText(std::size_t topic) const {
    // Filling the cache from a const method; the returned reference stays valid until the next
    // Load resizes it.
    std::optional<QString>& text = plainTexts_[topic];
    if (!text) {
        const std::optional<QString> html = ReadText(PathOf(topic));
        // An unreadable page caches an empty text, so it is not read again.
        text = html ? QTextDocumentFragment::fromHtml(*html).toPlainText() : QString();
    }
    return *text;
}

std::vector<std::size_t> THelpBook::Search(const QString& words) const {
    // Every word must appear, ignoring case, in the page text or its title: "tax army" finds only
    // topics holding both.
    const QStringList wanted = words.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    std::vector<std::size_t> found;
    if (wanted.isEmpty()) return found;
    for (std::size_t i = 0; i < topics_.size(); ++i) {
        const QString& text = PlainText(i);
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const QString& word) {
            return text.contains(word, Qt::CaseInsensitive) || topics_[i].title.contains(word, Qt::CaseInsensitive);
        });
        if (all) found.push_back(i);
    }
    return found;
}

}  // namespace mv
