#pragma once
// The help: a folder of our own HTML pages and its contents file
// ("contents.txt"), which lists the pages in reading order, one a line,
// indented two spaces per level, each followed by the context numbers that
// open it. Titles come from the pages' <title>. Nothing outside the folder is
// ever read or linked to.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace mv {

struct THelpTopic {
    QString file;  // relative to the folder, "/" separated
    int level = 0;
    std::vector<int> contexts;
    QString title;
};

// Where a link of a page leads.
struct THelpTarget {
    enum class Kind { Page, Missing, Outside };
    Kind kind = Kind::Outside;
    QString path;      // the full file name (Page and Missing)
    QString fragment;  // the anchor after "#", if any
};

class THelpBook {
public:
    static constexpr const char* kContentsFile = "contents.txt";

    // Reads the contents of the help folder; false (with Error()) when the
    // folder or its contents file is missing or lists no page.
    bool Load(const QString& folder);
    const QString& Folder() const { return folder_; }
    const QString& Error() const { return error_; }
    const std::vector<THelpTopic>& Topics() const { return topics_; }

    // The topic a context number opens, if the contents name one.
    std::optional<std::size_t> TopicForContext(int context) const;
    std::optional<std::size_t> TopicForPath(const QString& path) const;
    QString PathOf(std::size_t topic) const;

    // A link or picture name as written in the page `fromPath`: a page inside
    // the folder, a missing one, or a place outside (another folder, a
    // scheme such as "http:", a name that climbs out through ".." or a link).
    THelpTarget Resolve(const QString& fromPath, const QString& href) const;

    // The topics whose text holds every word of `words`, in contents order.
    std::vector<std::size_t> Search(const QString& words) const;

private:
    bool Inside(const QString& path) const;
    const QString& PlainText(std::size_t topic) const;

    QString folder_;
    QString error_;
    std::vector<THelpTopic> topics_;
    mutable std::vector<std::optional<QString>> plainTexts_;
};

}  // namespace mv
