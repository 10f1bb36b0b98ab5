#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <filesystem>
#include <set>

#include "../../engine/game_fixture.h"
#include "../ui_test_app.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/help_music/help_key.h"
#include "ui/help_music/help_viewer.h"
#include "ui/help_music/help_window_size.h"
#include "ui/main/main_form.h"
#include "ui/network/net_play_form.h"
#include "ui/program_info.h"
#include "ui/window_placement.h"
#include "ui/windows/graph_form.h"
#include "ui/windows/preference_form.h"
#include "ui/windows/record_table_form.h"
#include "ui/windows/select_gos.h"
#include "ui/windows/select_player.h"
#include "ui/windows/start_form.h"
#include "ui/windows/title_form.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

// Every context number a window or a tab of the main window opens.
constexpr int kWindowContexts[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26};

QString ProgramHelp(const char* language) { return QString::fromStdString(ProgramFolder()) + "/help/" + language; }

THelpBook LoadedBook(const QString& folder) {
    THelpBook book;
    EXPECT_TRUE(book.Load(folder)) << book.Error().toStdString();
    return book;
}

QString FileText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// A name as the help quotes it and as a window shows it: blanks evened out, no
// closing colon or full stop.
QString QuotedName(QString text) {
    text = text.simplified();
    while (text.endsWith(':') || (text.endsWith('.') && !text.endsWith("..."))) text.chop(1);
    return text.trimmed();
}

// The texts of a language's section of the settings file as the windows show
// them: no accelerator marks, line breaks as blanks, a value put in as "…".
std::set<QString> WindowTexts(const QString& section) {
    QFile file(QString::fromStdString(ProgramFolder()) + "/marvolt.INI");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    static const QRegularExpression entry(R"(^(\d+)=(.*)$)");
    static const QRegularExpression value(R"(%-?\d*[sd])");
    std::set<QString> texts;
    bool inside = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith('[')) inside = line.trimmed() == "[" + section + "]";
        const QRegularExpressionMatch m = entry.match(line.trimmed());
        if (!inside || !m.hasMatch()) continue;
        QString text = m.captured(2);
        text.remove('&').replace('|', ' ').replace(value, "…");
        texts.insert(QuotedName(text));
        // A check box's first sentence names it; the rest explains it.
        const qsizetype stop = text.indexOf(". ");
        if (stop > 0) texts.insert(QuotedName(text.left(stop)));
    }
    // Captions the same in every language, set by the windows themselves.
    for (const char* symbol : {"MAX", ">", "Max", "Min", "3D", "OK"}) texts.insert(symbol);
    return texts;
}

class HelpTest : public UiTest {
protected:
    void TearDown() override {
        CloseHelp();
        SetHelpFile({});
        // The window outlives the test; a search left in it would be found again in the next one's book.
        HelpViewer()->SearchEdit->clear();
    }
    // The page the help window shows, relative to the help folder ("" for a message).
    static QString ShownPage() {
        const QString path = HelpViewer()->CurrentPath();
        return path.isEmpty() ? QString() : QDir(HelpViewer()->Book().Folder()).relativeFilePath(path);
    }
    static QString ShownText() { return HelpViewer()->Browser->toPlainText(); }
};

TEST_F(HelpTest, EveryWindowsContextOpensAPageInBothLanguagesWithTheSameTopics) {
    std::vector<std::pair<QString, std::vector<int>>> contents[2];
    const char* languages[] = {"ru", "en"};
    for (int l = 0; l < 2; ++l) {
        SetHelpFile(ProgramHelp(languages[l]).toStdString());
        for (const int context : kWindowContexts) {
            SCOPED_TRACE(std::string(languages[l]) + " context " + std::to_string(context));
            HelpViewer()->ShowContext(context);
            ASSERT_FALSE(ShownPage().isEmpty()) << ShownText().toStdString();
            EXPECT_FALSE(ShownText().trimmed().isEmpty());
        }
        for (const THelpTopic& topic : HelpViewer()->Book().Topics())
            contents[l].emplace_back(topic.file, topic.contexts);
    }
    // The languages differ only in their words.
    EXPECT_EQ(contents[0], contents[1]);
    // Each page has a title of its own.
    std::set<QString> titles;
    const THelpBook english = LoadedBook(ProgramHelp("en"));
    for (const THelpTopic& topic : english.Topics()) {
        EXPECT_NE(topic.title, topic.file);
        EXPECT_TRUE(titles.insert(topic.title).second) << topic.title.toStdString();
    }
}

TEST_F(HelpTest, EveryLinkAndPictureOfEveryPageResolvesInsideTheFolderAndEveryPageIsListed) {
    static const QRegularExpression reference(R"re((?:href|src)\s*=\s*"([^"]*)")re");
    static const QRegularExpression anchor(R"re((?:id|name)\s*=\s*"([^"]*)")re");
    for (const char* language : {"ru", "en"}) {
        const THelpBook book = LoadedBook(ProgramHelp(language));
        std::set<QString> listed;
        for (std::size_t i = 0; i < book.Topics().size(); ++i) {
            const QString page = book.PathOf(i);
            listed.insert(page);
            const QString html = FileText(page);
            for (const QRegularExpressionMatch& m : reference.globalMatch(html)) {
                SCOPED_TRACE(page.toStdString() + " -> " + m.captured(1).toStdString());
                const THelpTarget target = book.Resolve(page, m.captured(1));
                ASSERT_EQ(target.kind, THelpTarget::Kind::Page);
                if (target.fragment.isEmpty()) continue;
                bool found = false;
                for (const QRegularExpressionMatch& a : anchor.globalMatch(FileText(target.path)))
                    found = found || a.captured(1) == target.fragment;
                EXPECT_TRUE(found);
            }
        }
        for (const QFileInfo& page : QDir(book.Folder()).entryInfoList({"*.html"}, QDir::Files))
            EXPECT_TRUE(listed.count(page.absoluteFilePath())) << page.absoluteFilePath().toStdString();
    }
}

TEST_F(HelpTest, EveryNameTheHelpQuotesFromAWindowIsAmongTheLanguagesTexts) {
    // The help sets the names of buttons, tabs, boxes and windows in bold, and nothing else.
    static const QRegularExpression quoted("<b>(.*?)</b>", QRegularExpression::DotMatchesEverythingOption);
    const struct {
        const char* folder;
        const char* section;
    } languages[] = {{"ru", "Russian"}, {"en", "English"}};
    for (const auto& language : languages) {
        const std::set<QString> texts = WindowTexts(language.section);
        ASSERT_GT(texts.size(), 500u);
        const THelpBook book = LoadedBook(ProgramHelp(language.folder));
        QStringList unknown;
        for (std::size_t i = 0; i < book.Topics().size(); ++i)
            for (const QRegularExpressionMatch& m : quoted.globalMatch(FileText(book.PathOf(i)))) {
                const QString name = QuotedName(QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText());
                if (!texts.count(name)) unknown << book.Topics()[i].file + ": " + name;
            }
        EXPECT_TRUE(unknown.isEmpty()) << language.folder << "\n" << unknown.join('\n').toStdString();
    }
}

TEST_F(HelpTest, LinksThatLeaveTheFolderAreRefused) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "help" / "shots");
    temp.Write("help/contents.txt", "a.html 1\n  ../secret.html 2\n  gone.html 3\n");
    temp.Write("help/a.html", "<title>A</title><a href=\"../secret.html\">out</a>");
    temp.Write("secret.html", "<title>Secret</title>secret words");
    std::filesystem::create_symlink(temp.Path() / "secret.html", temp.Path() / "help" / "link.html");
    const THelpBook book = LoadedBook(QString::fromStdString((temp.Path() / "help").string()));
    const QString page = book.PathOf(0);

    // The line that climbs out of the folder is no topic.
    ASSERT_EQ(book.Topics().size(), 2u);
    EXPECT_FALSE(book.TopicForContext(2));
    const struct {
        const char* href;
        THelpTarget::Kind kind;
    } cases[] = {
        {"a.html", THelpTarget::Kind::Page},
        {"a.html#top", THelpTarget::Kind::Page},
        {"#top", THelpTarget::Kind::Page},
        {"shots/../a.html", THelpTarget::Kind::Page},
        {"gone.html", THelpTarget::Kind::Missing},
        {"../secret.html", THelpTarget::Kind::Outside},
        {"shots/../../secret.html", THelpTarget::Kind::Outside},
        {"link.html", THelpTarget::Kind::Outside},
        {"/etc/passwd", THelpTarget::Kind::Outside},
        {"file:///etc/passwd", THelpTarget::Kind::Outside},
        {"http://example.com/a.html", THelpTarget::Kind::Outside},
        {"//example.com/a.html", THelpTarget::Kind::Outside},
    };
    for (const auto& c : cases) EXPECT_EQ(book.Resolve(page, c.href).kind, c.kind) << c.href;

    // The window stays on its page, says why, and loads nothing from outside.
    SetHelpFile((temp.Path() / "help").string());
    HelpViewer()->ShowContext(1);
    ASSERT_EQ(ShownPage(), "a.html");
    HelpViewer()->FollowLink(QUrl("../secret.html"));
    EXPECT_EQ(ShownPage(), "a.html");
    EXPECT_FALSE(HelpViewer()->StatusLabel->text().isEmpty());
    EXPECT_FALSE(HelpViewer()->Browser->loadResource(QTextDocument::HtmlResource, QUrl("../secret.html")).isValid());
    EXPECT_FALSE(HelpViewer()->Browser->loadResource(QTextDocument::HtmlResource, QUrl("link.html")).isValid());
    EXPECT_TRUE(HelpViewer()->Browser->loadResource(QTextDocument::HtmlResource, QUrl("a.html")).isValid());
    // Nor does the search read the page outside.
    HelpViewer()->SearchEdit->setText("secret words");
    HelpViewer()->RunSearch();
    EXPECT_EQ(HelpViewer()->SearchResults->count(), 0);
}

TEST_F(HelpTest, AMissingFolderPageOrTopicShowsAMessageNamingIt) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "help");
    temp.Write("help/contents.txt", "a.html 1\ngone.html 2\n");
    temp.Write("help/a.html", "<title>A</title>text");
    const std::string help = (temp.Path() / "help").string();
    const struct {
        std::string folder;
        int context;
        std::string shown;
    } cases[] = {
        {(temp.Path() / "nothing").string(), 1, (temp.Path() / "nothing").string()},
        {temp.Path().string(), 1, temp.Path().string()},  // a folder without contents
        {std::string(), 1, std::string()},                // no language: the current folder is no help
        {help, 2, help + "/gone.html"},
        {help, 99, "99"},
    };
    // From inside a help folder, so that an empty name that read the current one would show.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(help);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " " + std::to_string(c.context));
        SetHelpFile(c.folder);
        HelpViewer()->ShowContext(c.context);
        EXPECT_TRUE(ShownPage().isEmpty());
        EXPECT_TRUE(ShownText().contains(QString::fromStdString(c.shown))) << ShownText().toStdString();
    }
    std::filesystem::current_path(previous);
    // From the message, Back returns to the page it covered.
    SetHelpFile(help);
    HelpViewer()->ShowContext(1);
    HelpViewer()->ShowContext(2);
    ASSERT_TRUE(HelpViewer()->BackButton->isEnabled());
    HelpViewer()->BackButton->click();
    EXPECT_EQ(ShownPage(), "a.html");
}

TEST_F(HelpTest, ContentsLinksBackForwardAndSearchFindTheirWay) {
    SetHelpFile(ProgramHelp("en").toStdString());
    ShowHelpContents();
    THelpViewer& viewer = *HelpViewer();
    EXPECT_EQ(ShownPage(), viewer.Book().Topics().front().file);
    EXPECT_TRUE(viewer.isVisible());
    ASSERT_GT(viewer.ContentsTree->topLevelItemCount(), 1);

    // Pictures load beside the page shown.
    viewer.ShowContext(11);
    EXPECT_FALSE(viewer.Browser->loadResource(QTextDocument::ImageResource, QUrl("shots/economy.png"))
                     .value<QByteArray>()
                     .isEmpty());
    const QString economy = ShownPage();
    viewer.ShowContext(12);
    viewer.BackButton->click();
    EXPECT_EQ(ShownPage(), economy);
    viewer.ForwardButton->click();
    EXPECT_EQ(ShownPage(), viewer.Book().Topics()[*viewer.Book().TopicForContext(12)].file);
    EXPECT_EQ(viewer.ContentsTree->currentItem()->text(0),
              viewer.Book().Topics()[*viewer.Book().TopicForContext(12)].title);

    // Every word must be there, in any letter case.
    viewer.SearchEdit->setText("POWERTRUNC salaries");
    viewer.RunSearch();
    ASSERT_GT(viewer.SearchResults->count(), 0);
    viewer.SearchResults->setCurrentRow(0);
    emit viewer.SearchResults->itemClicked(viewer.SearchResults->item(0));
    EXPECT_TRUE(ShownText().contains("PowerTrunc", Qt::CaseInsensitive));
    viewer.SearchEdit->setText("PowerTrunc zzzqqq");
    viewer.RunSearch();
    EXPECT_EQ(viewer.SearchResults->count(), 0);
}

// Closed, then opened again after the player switched the language: the help
// shows that language's contents and pages, and finds the search it shows there.
// The words a player reads in the year's news, or the noun he thinks of, find the page that explains them.
TEST_F(HelpTest, SearchFindsThePageThatExplainsTheYearsNews) {
    const struct {
        const char* language;
        const char* words;
        const char* page;
    } cases[] = {{"en", "desertion", "salaries.html"},
                 {"en", "desert", "salaries.html"},
                 {"ru", "дезертирство", "salaries.html"},
                 {"ru", "дезертируют", "salaries.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.words);
        const THelpBook book = LoadedBook(ProgramHelp(c.language));
        std::vector<QString> found;
        for (const std::size_t topic : book.Search(QString::fromUtf8(c.words)))
            found.push_back(book.Topics()[topic].file);
        EXPECT_NE(std::find(found.begin(), found.end(), QString(c.page)), found.end());
    }
}

TEST_F(HelpTest, ReopenedAfterALanguageSwitchTheHelpIsInTheNewLanguage) {
    TempFolder temp;
    const struct {
        const char* folder;
        const char* first;  // the first topic's title
        const char* found;  // the one topic the search finds
    } languages[] = {{"ru", "Начало", "Урожай"}, {"en", "Start", "Harvest"}};
    for (const auto& l : languages) {
        const std::string folder = std::string("help/") + l.folder;
        std::filesystem::create_directories(temp.Path() / folder);
        temp.Write(folder + "/contents.txt", "a.html 1\nb.html 2\n");
        temp.Write(folder + "/a.html", std::string("<title>") + l.first + "</title>text");
        temp.Write(folder + "/b.html", std::string("<title>") + l.found + "</title>grain " + l.found);
    }
    const auto helpOf = [&](const char* folder) { return (temp.Path() / "help" / folder).string(); };
    THelpViewer& viewer = *HelpViewer();
    SetHelpFile(helpOf("ru"));
    ShowHelpContext(2);
    viewer.SearchEdit->setText("grain");
    viewer.RunSearch();
    CloseHelp();

    for (const auto& l : {languages[1], languages[0]}) {
        SCOPED_TRACE(l.folder);
        SetHelpFile(helpOf(l.folder));
        ShowHelpContext(1);  // as F1 does: the search tab stays open
        EXPECT_EQ(viewer.Book().Folder().toStdString(), helpOf(l.folder));
        EXPECT_EQ(ShownPage(), "a.html");
        EXPECT_FALSE(viewer.BackButton->isEnabled()) << "no page of the former language behind it";
        EXPECT_EQ(viewer.ContentsTree->topLevelItem(0)->text(0), l.first);
        EXPECT_EQ(viewer.Navigator->currentWidget(), viewer.SearchResults);
        ASSERT_EQ(viewer.SearchResults->count(), 1);
        EXPECT_EQ(viewer.SearchResults->item(0)->text(), l.found);
        emit viewer.SearchResults->itemClicked(viewer.SearchResults->item(0));
        EXPECT_EQ(ShownPage(), "b.html");
        viewer.BackButton->click();
        EXPECT_EQ(ShownPage(), "a.html");
        CloseHelp();
    }
    // A search in words of the former language finds nothing in the new one: the contents show instead.
    viewer.SearchEdit->setText(languages[0].found);
    viewer.RunSearch();
    ASSERT_EQ(viewer.SearchResults->count(), 1);
    CloseHelp();
    SetHelpFile(helpOf("en"));
    ShowHelpContext(1);
    EXPECT_EQ(viewer.Navigator->currentWidget(), viewer.ContentsTree);
    EXPECT_EQ(viewer.ContentsTree->topLevelItem(0)->text(0), languages[1].first);
}

// Every link of a page as the browser shows it: the anchor's text position and its href.
std::vector<std::pair<int, QString>> LinksOf(const QTextDocument& document) {
    std::vector<std::pair<int, QString>> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor() && !it.fragment().charFormat().anchorHref().isEmpty())
                links.emplace_back(it.fragment().position(), it.fragment().charFormat().anchorHref());
    return links;
}

std::vector<QString> PicturesOf(const QTextDocument& document) {
    std::vector<QString> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.push_back(it.fragment().charFormat().toImageFormat().name());
    return pictures;
}

// Whether the picture a page shows loads as the browser paints it.
bool PictureLoads(QTextBrowser& browser, const QString& name) {
    const QVariant data = browser.document()->resource(QTextDocument::ImageResource, QUrl(name));
    return !data.value<QImage>().isNull() || !QImage::fromData(data.toByteArray()).isNull();
}

// Clicks the text at `position` with the mouse, as the player does: through the
// window, so that a window blocked by a modal one does not see it.
void ClickAt(QTextBrowser& browser, int position) {
    QTextCursor cursor(browser.document());
    cursor.setPosition(position);
    browser.setTextCursor(cursor);
    browser.ensureCursorVisible();
    const QPoint point = browser.cursorRect(cursor).center() + QPoint(2, 0);
    QWidget* window = browser.window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, browser.viewport()->mapTo(window, point));
}

TEST_F(HelpTest, EveryLinkClickedOnEveryPageOpensItsTargetAndEveryPictureLoads) {
    for (const char* language : {"ru", "en"}) {
        SetHelpFile(ProgramHelp(language).toStdString());
        ShowHelpContents();
        THelpViewer& viewer = *HelpViewer();
        const THelpBook& book = viewer.Book();
        for (std::size_t topic = 0; topic < book.Topics().size(); ++topic) {
            viewer.ShowTopic(topic);
            const QString page = ShownPage();
            for (const QString& picture : PicturesOf(*viewer.Browser->document()))
                EXPECT_TRUE(PictureLoads(*viewer.Browser, picture))
                    << page.toStdString() << " " << picture.toStdString();
            for (const auto& [position, href] : LinksOf(*viewer.Browser->document())) {
                SCOPED_TRACE(page.toStdString() + " -> " + href.toStdString());
                viewer.ShowTopic(topic);
                ClickAt(*viewer.Browser, position);
                const THelpTarget target = book.Resolve(book.PathOf(topic), href);
                ASSERT_EQ(target.kind, THelpTarget::Kind::Page);
                EXPECT_EQ(ShownPage().toStdString(), QDir(book.Folder()).relativeFilePath(target.path).toStdString());
                EXPECT_EQ(viewer.Browser->source().fragment().toStdString(), target.fragment.toStdString());
                EXPECT_TRUE(viewer.StatusLabel->text().isEmpty()) << viewer.StatusLabel->text().toStdString();
            }
        }
    }
}

TEST_F(HelpTest, ALinkToAPictureShowsThePicture) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "help" / "shots");
    temp.Write("help/contents.txt", "a.html 1\n");
    temp.Write("help/a.html", "<title>A</title><p><a href=\"shots/p.png\">the picture</a></p>");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((temp.Path() / "help" / "shots" / "p.png").string())));
    SetHelpFile((temp.Path() / "help").string());
    ShowHelpContents();
    THelpViewer& viewer = *HelpViewer();
    const auto links = LinksOf(*viewer.Browser->document());
    ASSERT_EQ(links.size(), 1u);
    ClickAt(*viewer.Browser, links.front().first);
    EXPECT_EQ(ShownPage().toStdString(), "shots/p.png");
    const std::vector<QString> pictures = PicturesOf(*viewer.Browser->document());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(PictureLoads(*viewer.Browser, pictures.front()));
    EXPECT_TRUE(viewer.StatusLabel->text().isEmpty());
}

TEST_F(HelpTest, TheWindowStaysUsableBesideAModalGameWindowAndEscCloses) {
    SetHelpFile(ProgramHelp("en").toStdString());
    ShowHelpContents();
    THelpViewer& viewer = *HelpViewer();
    EXPECT_FALSE(viewer.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The system adds the program's name to the caption; the caption must not say it again.
    EXPECT_FALSE(viewer.windowTitle().isEmpty());
    EXPECT_FALSE(viewer.windowTitle().contains(QString::fromStdString(GetText(1000, "Марволт")), Qt::CaseInsensitive));

    // A game window waiting modally leaves the help's links working.
    const auto links = LinksOf(*viewer.Browser->document());
    ASSERT_FALSE(links.empty());
    QDialog gameWindow;
    QString reached;
    QTimer::singleShot(0, &gameWindow, [&] {
        ClickAt(*viewer.Browser, links.front().first);
        reached = ShownPage();
        gameWindow.accept();
    });
    gameWindow.exec();
    EXPECT_NE(reached, viewer.Book().Topics().front().file);
    EXPECT_FALSE(reached.isEmpty());

    QTest::keyClick(viewer.Browser, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
}

// At 640 x 480 the help's search and the right half of its pages were off the
// screen, and at 1024 x 768 it covered the whole game.
TEST(HelpWindowSizeTest, FitsTheFreeAreaLessTheFrameAndKeepsThePlayersSize) {
    const struct {
        QSize free, remembered, expected;
    } cases[] = {
        {{640, 480}, {}, {480, 448}},          {{1024, 740}, {}, {480, 708}},  // a panel takes the foot of the screen
        {{1280, 1024}, {}, {640, 720}},        {{1920, 1080}, {}, {1020, 720}},
        {{1024, 740}, {900, 600}, {900, 600}}, {{1024, 740}, {3000, 2000}, {1016, 708}},
        {{1024, 740}, {100, 50}, {480, 320}},  {{}, {}, {480, 720}},  // no screen known
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpWindowSize(c.free, c.remembered), c.expected) << c.free.width() << "x" << c.free.height();
}

TEST_F(HelpTest, TheHelpOpensWithinTheFreeAreaAndRemembersItsSize) {
    TempFolder folder;
    CreateLanguage(CopyProgramSettings(folder));
    SetHelpFile(ProgramHelp("en").toStdString());
    ShowHelpContents();
    THelpViewer& viewer = *HelpViewer();
    const QRect free = FreeScreenArea(), shown = viewer.frameGeometry();
    EXPECT_TRUE(free.contains(shown)) << "the Find button must stay in reach: " << shown.x() << "," << shown.y() << " "
                                      << shown.width() << "x" << shown.height() << " on " << free.width() << "x"
                                      << free.height();
    // However narrow, the window gives most of its width to the page, and the
    // contents their tabs whole.
    EXPECT_GE(viewer.Browser->width(), viewer.width() * 3 / 5) << viewer.Browser->width() << " of " << viewer.width();
    const QTabBar& tabs = *viewer.Navigator->tabBar();
    EXPECT_LE(tabs.tabRect(tabs.count() - 1).right(), tabs.width()) << "the search tab is cut";
    // No title in the contents loses its end: the list scrolls sideways instead.
    QTreeWidget& tree = *viewer.ContentsTree;
    tree.expandAll();
    for (QTreeWidgetItemIterator item(&tree); *item; ++item) {
        const QRect place = tree.visualItemRect(*item);
        EXPECT_GE(place.width(), tree.fontMetrics().horizontalAdvance((*item)->text(0)))
            << (*item)->text(0).toStdString();
    }
    viewer.resize(600, 400);
    CloseHelp();
    EXPECT_EQ(RememberedHelpSize(), QSize(600, 400));
    EXPECT_EQ(Language->ReadInteger("Help", "Width", 0), 600);
    FreeLanguage();
}

// The windows of the program, each with its own help.
class HelpKeyTest : public HelpTest {
protected:
    void SetUp() override {
        HelpTest::SetUp();
        InstallForm(FormId::TitleForm, std::make_unique<TTitleForm>(CopyProgramSettings(folder_)));
        mv::testing::StartSeededGame(5, 50, 3, 1);
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer == 1) CurrentState = static_cast<uint8_t>(s);
        InstallForm(FormId::Start, std::make_unique<TStart>());
        InstallForm(FormId::SelectPlayer, std::make_unique<TSelectPlayer>());
        InstallForm(FormId::SelectGos, std::make_unique<TSelectGos>());
        InstallForm(FormId::Main, std::make_unique<TMain>());
        InstallForm(FormId::Graph, std::make_unique<TGraph>());
        InstallForm(FormId::Preference, std::make_unique<TPreference>());
        InstallForm(FormId::RecordTable, std::make_unique<TRecordTable>());
    }
    void TearDown() override {
        HelpTest::TearDown();
        DestroyForms();
        ResetGameData();
        MesList.Clear();
        IconList.reset();
        FreeLanguage();
        AlignFormsTo(nullptr);
    }
    // The page a context opens in the current language.
    static QString PageOf(int context) {
        const THelpBook book = LoadedBook(QString::fromStdString(HelpFile()));
        return book.Topics()[*book.TopicForContext(context)].file;
    }

    TempFolder folder_;
};

TEST_F(HelpKeyTest, F1OpensThePageOfTheWindowOrTabThatHasTheFocus) {
    const struct {
        FormId form;
        int context;
    } windows[] = {
        {FormId::TitleForm, 7}, {FormId::Start, 8},        {FormId::SelectGos, 9},   {FormId::SelectPlayer, 10},
        {FormId::Graph, 16},    {FormId::RecordTable, 17}, {FormId::Preference, 18}, {FormId::Main, 10},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(static_cast<int>(w.form));
        CloseHelp();
        QTest::keyClick(Form(w.form), Qt::Key_F1);
        EXPECT_TRUE(HelpViewer()->isVisible());
        EXPECT_EQ(ShownPage(), PageOf(w.context));
    }
    // In the main window, the open tab's page, from a control on the tab or one below it.
    TMain& main = *MainForm();
    const int tabContexts[] = {10, 11, 12, 13, 14, 15};
    for (int page = 0; page < 6; ++page) {
        main.Pages->setCurrentIndex(page);
        QTest::keyClick(main.Pages->widget(page), Qt::Key_F1);
        EXPECT_EQ(ShownPage(), PageOf(tabContexts[page])) << page;
        QTest::keyClick(main.NextButton, Qt::Key_F1);
        EXPECT_EQ(ShownPage(), PageOf(tabContexts[page])) << page;
    }
    // A dialog of a window, the lobby, the waiting screen, the result window, the league's
    // windows, the connection wizard, and a window without a page of its own.
    QDialog question(Form(FormId::Preference));
    QTest::keyClick(&question, Qt::Key_F1);
    EXPECT_EQ(ShownPage(), PageOf(18));
    const struct {
        FormId form;
        int context;
    } others[] = {
        {FormId::Connect, 20},       {FormId::MultiPlayer, 21},        {FormId::Proc, 23},
        {FormId::InternetGames, 22}, {FormId::InternetCreateGame, 22}, {FormId::InternetGameInfo, 22},
    };
    for (const auto& w : others) {
        InstallForm(w.form, std::make_unique<QWidget>());
        QTest::keyClick(Form(w.form), Qt::Key_F1);
        EXPECT_EQ(ShownPage(), PageOf(w.context)) << static_cast<int>(w.form);
    }
    TNetPlayForm wizard;
    QTest::keyClick(&wizard, Qt::Key_F1);
    EXPECT_EQ(ShownPage(), PageOf(19));
    QWidget stray;
    QTest::keyClick(&stray, Qt::Key_F1);
    EXPECT_EQ(ShownPage(), HelpViewer()->Book().Topics().front().file);
}

// Open beside the preferences while the player picks another language: the help
// turns to the same page in that language at once, with nothing of the former behind Back.
TEST_F(HelpKeyTest, AnOpenHelpFollowsALanguageSwitchOnTheSamePage) {
    THelpViewer& viewer = *HelpViewer();
    ShowHelpContext(11);
    ShowHelpContext(12);
    const QString page = ShownPage();
    TPreference& preference = *static_cast<TPreference*>(Form(FormId::Preference));
    preference.LanguageBox->setCurrentIndex(1);
    preference.LanguageBoxChange(preference.LanguageBox);
    EXPECT_TRUE(viewer.Book().Folder().endsWith("/help/en")) << viewer.Book().Folder().toStdString();
    EXPECT_EQ(ShownPage(), page);
    EXPECT_EQ(viewer.ContentsTree->currentItem()->text(0),
              viewer.Book().Topics()[*viewer.Book().TopicForContext(12)].title);
    EXPECT_FALSE(viewer.BackButton->isEnabled());
    EXPECT_EQ(viewer.windowTitle().toStdString(), Language->GetText(8000, ""));
}

TEST_F(HelpKeyTest, PicturesShowTheWindowsAtTheirOwnSizeInBothLanguages) {
    TNetPlayForm wizard;
    const struct {
        const char* picture;
        QWidget* window;
    } shots[] = {
        {"title", Form(FormId::TitleForm)},
        {"new_game", Form(FormId::Start)},
        {"territory", Form(FormId::SelectGos)},
        {"info", Form(FormId::Main)},
        {"economy", Form(FormId::Main)},
        {"charts", Form(FormId::Graph)},
        {"hall_of_fame", Form(FormId::RecordTable)},
        {"preferences", Form(FormId::Preference)},
        {"wizard", &wizard},
    };
    for (const char* language : {"ru", "en"})
        for (const auto& shot : shots) {
            const QImage picture(ProgramHelp(language) + "/shots/" + shot.picture + ".png");
            EXPECT_EQ(picture.width(), shot.window->width()) << language << " " << shot.picture;
            EXPECT_EQ(picture.height(), shot.window->height()) << language << " " << shot.picture;
        }
}

TEST_F(HelpKeyTest, HelpButtonsOpenTheirPagesAndFollowTheLanguage) {
    TTitleForm& title = *TitleForm();
    title.HelpButton->Click();
    EXPECT_EQ(ShownPage(), HelpViewer()->Book().Topics().front().file);
    title.AuthorsButton->Click();
    EXPECT_EQ(ShownPage(), PageOf(26));
    EXPECT_TRUE(ShownText().contains(kGameVersion)) << "the about page names the version";
    static_cast<TStart*>(Form(FormId::Start))->HelpButton->Click();
    EXPECT_EQ(ShownPage(), PageOf(8));

    TMain& main = *MainForm();
    const int tabContexts[] = {10, 11, 12, 13, 14, 15};
    for (int page = 0; page < 6; ++page) {
        main.Pages->setCurrentIndex(page);
        main.PagesChange();
        main.HelpButton->Click();
        EXPECT_EQ(ShownPage(), PageOf(tabContexts[page])) << page;
    }

    // In English the same button opens the English page.
    Language->SetLanguage(1);
    title.ApplyLanguage();
    title.AuthorsButton->Click();
    EXPECT_TRUE(HelpViewer()->Book().Folder().endsWith("/help/en"));
    EXPECT_EQ(ShownPage(), PageOf(26));
    EXPECT_EQ(HelpViewer()->windowTitle().toStdString(), Language->GetText(8000, ""));
}

}  // namespace
}  // namespace mv::test
