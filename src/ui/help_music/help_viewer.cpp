#include "ui/help_music/help_viewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

#include "support/text/format.h"
#include "support/text/language_file.h"
#include "ui/help_music/help_window_size.h"
#include "ui/program_info.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

constexpr int kTopicRole = Qt::UserRole;
// The contents list of a wide window; a narrow one gives it a third.
constexpr int kContentsWidth = 230;

}  // namespace

THelpBrowser::THelpBrowser(const THelpBook& book, QWidget* parent) : QTextBrowser(parent), book_(book) {
    setOpenLinks(false);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    const THelpTarget target = ResolveFromBrowser(book_, source(), name);
    if (target.kind != THelpTarget::Kind::Page) return {};
    // A link to a picture shows the picture as a page of its own.
    const bool pictureAsPage = (type == QTextDocument::HtmlResource || type == QTextDocument::UnknownResource) &&
                               QImageReader(target.path).canRead();
    if (pictureAsPage) {
        QUrl picture;
        picture.setPath(QFileInfo(target.path).fileName());
        return QString("<p><img src=\"%1\"></p>").arg(picture.toString(QUrl::FullyEncoded).toHtmlEscaped());
    }
    return QTextBrowser::loadResource(type, QUrl::fromLocalFile(target.path));
}

THelpTarget ResolveFromBrowser(const THelpBook& book, const QUrl& shown, const QUrl& name) {
    const QString contents = book.Folder() + "/" + THelpBook::kContentsFile;
    // The browser makes a clicked link absolute against the page shown: take
    // it back to a name inside the folder, so that it is checked like any other.
    if (name.isLocalFile()) {
        QUrl relative;
        relative.setPath(QDir(book.Folder()).relativeFilePath(name.toLocalFile()));
        relative.setFragment(name.fragment());
        return book.Resolve(contents, relative.toString());
    }
    return book.Resolve(shown.isLocalFile() ? shown.toLocalFile() : contents, name.toString());
}

THelpViewer::THelpViewer() {
    setObjectName("HelpViewer");
    setWindowFlags(Qt::Window);
    // Read beside the game: not modal, so it blocks no window of the game.

    BackButton = new QToolButton(this);
    BackButton->setObjectName("BackButton");
    ForwardButton = new QToolButton(this);
    ForwardButton->setObjectName("ForwardButton");
    ContentsButton = new QToolButton(this);
    ContentsButton->setObjectName("ContentsButton");
    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName("SearchEdit");
    SearchButton = new QPushButton(this);
    SearchButton->setObjectName("SearchButton");

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(BackButton), static_cast<QWidget*>(ForwardButton),
                       static_cast<QWidget*>(ContentsButton)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(SearchEdit);
    bar->addWidget(SearchButton);

    splitter_ = new QSplitter(this);
    Navigator = new QTabWidget(splitter_);
    Navigator->setObjectName("Navigator");
    ContentsTree = new QTreeWidget;
    ContentsTree->setObjectName("ContentsTree");
    ContentsTree->setHeaderHidden(true);
    // Long titles scroll sideways rather than lose their ends.
    ContentsTree->setTextElideMode(Qt::ElideNone);
    ContentsTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ContentsTree->header()->setStretchLastSection(false);
    SearchResults = new QListWidget;
    SearchResults->setObjectName("SearchResults");
    Navigator->addTab(ContentsTree, QString());
    Navigator->addTab(SearchResults, QString());
    Browser = new THelpBrowser(book_, splitter_);
    Browser->setObjectName("Browser");
    splitter_->setStretchFactor(1, 1);

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName("StatusLabel");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter_, 1);
    layout->addWidget(StatusLabel);

    connect(BackButton, &QToolButton::clicked, this, [this] {
        // From a message back to the page it covered.
        if (showingNotice_ && Browser->source().isValid()) {
            showingNotice_ = false;
            Browser->reload();
        } else {
            Browser->backward();
        }
    });
    connect(ForwardButton, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(ContentsButton, &QToolButton::clicked, this, [this] {
        Navigator->setCurrentWidget(ContentsTree);
        ShowContents();
    });
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::backwardAvailable, this,
            [this](bool available) { BackButton->setEnabled(available || showingNotice_); });
    connect(Browser, &QTextBrowser::anchorClicked, this, &THelpViewer::FollowLink);
    connect(Browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        showingNotice_ = false;
        StatusLabel->clear();
        if (url.isLocalFile()) SelectInContents(url.toLocalFile());
    });
    connect(ContentsTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { ShowTopic(item->data(0, kTopicRole).value<std::size_t>()); });
    connect(ContentsTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ShowTopic(item->data(0, kTopicRole).value<std::size_t>()); });
    connect(SearchResults, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        ShowTopic(item->data(kTopicRole).value<std::size_t>());
        // Show the first place the words stand.
        const QStringList words = SearchEdit->text().split(' ', Qt::SkipEmptyParts);
        if (!words.isEmpty()) Browser->find(words.front());
    });
    connect(SearchEdit, &QLineEdit::returnPressed, this, &THelpViewer::RunSearch);
    connect(SearchButton, &QPushButton::clicked, this, &THelpViewer::RunSearch);
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);
}

void THelpViewer::JoinModalWindow() {
    // A game window shown modally blocks every window but its own children:
    // the help becomes a child of the one on top, so it stays usable beside it.
    QWindow* modal = QGuiApplication::modalWindow();
    QWindow* own = windowHandle();
    // A dialog opened over the help itself keeps it blocked: a child never becomes its parent's parent.
    if (!modal || !own || modal == own || own->transientParent() == modal ||
        own->isAncestorOf(modal, QWindow::IncludeTransients))
        return;
    own->setTransientParent(modal);
}

bool THelpViewer::event(QEvent* event) {
    // Blocked by a game window just shown modally: stay usable beside it.
    if (event->type() == QEvent::WindowBlocked) JoinModalWindow();
    return QWidget::event(event);
}

void THelpViewer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || placed_) return;
    // Once: afterwards it opens where and as the player left it.
    placed_ = true;
    const QRect free = FreeScreenArea();
    openedSize_ = HelpWindowSize(free.size(), RememberedHelpSize());
    // The inside's place: the frame is not known before the window shows.
    if (free.isValid())
        setGeometry(QRect(HelpWindowPlace(free, openedSize_), openedSize_));
    else
        resize(openedSize_);
    // A narrow window still gives most of its width to the page, and the
    // contents their two tabs whole.
    const int tabs =
        Navigator->tabBar()->sizeHint().width() + 2 * Navigator->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int contents = std::min(kContentsWidth, std::max(tabs, openedSize_.width() / 3));
    splitter_->setSizes({contents, openedSize_.width() - contents});
}

void THelpViewer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only a size the player chose is kept: the one it opened with follows the screen.
    if (!event->spontaneous() && size() != openedSize_) RememberHelpSize(size());
}

void THelpViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

void THelpViewer::ApplyLanguage() {
    // The system adds the program's name to every caption.
    setWindowTitle(LanguageText(8000, "Справка"));
    BackButton->setText(LanguageText(8001, "Назад"));
    ForwardButton->setText(LanguageText(8002, "Вперёд"));
    ContentsButton->setText(LanguageText(8003, "Содержание"));
    SearchButton->setText(LanguageText(8005, "Найти"));
    Navigator->setTabText(0, LanguageText(8003, "Содержание"));
    Navigator->setTabText(1, LanguageText(8004, "Поиск"));
}

bool THelpViewer::Reload() {
    ApplyLanguage();
    const QString folder = QString::fromStdString(HelpFile());
    if (folder == loadedFolder_ && !book_.Topics().empty()) return false;
    loadedFolder_ = folder;
    Browser->clearHistory();
    Browser->setSource(QUrl());
    dropHistory_ = true;
    book_.Load(folder);
    FillContents();
    // The search the window shows is found again in the new book; where its words
    // were the former language's and find nothing, the contents show, not an empty list.
    FillSearchResults();
    if (SearchResults->count() == 0) Navigator->setCurrentWidget(ContentsTree);
    return true;
}

void THelpViewer::FollowLanguage() {
    const QString shown = CurrentPath();
    const QString page = shown.isEmpty() ? QString() : QDir(book_.Folder()).relativeFilePath(shown);
    const QString fragment = Browser->source().fragment();
    if (!Reload()) return;
    // The languages' books name their pages alike: the same page, now in the new language.
    const THelpTarget target = book_.Resolve(book_.Folder() + "/" + THelpBook::kContentsFile, page);
    if (!page.isEmpty() && target.kind == THelpTarget::Kind::Page)
        ShowPath(target.path, fragment);
    else
        ShowContents();
}

void THelpViewer::FillContents() {
    ContentsTree->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (std::size_t i = 0; i < book_.Topics().size(); ++i) {
        const THelpTopic& topic = book_.Topics()[i];
        // A level deeper than the one above it hangs under the last item.
        const auto level = std::min<std::size_t>(static_cast<std::size_t>(topic.level), parents.size());
        parents.resize(level);
        auto* item = level == 0 ? new QTreeWidgetItem(ContentsTree) : new QTreeWidgetItem(parents.back());
        item->setText(0, topic.title);
        item->setData(0, kTopicRole, QVariant::fromValue(i));
        parents.push_back(item);
    }
    ContentsTree->expandAll();
}

void THelpViewer::ShowContext(int context) {
    Reload();
    if (book_.Topics().empty()) return ShowNotice(book_.Error());
    const std::optional<std::size_t> topic = book_.TopicForContext(context);
    if (!topic) return ShowNotice(LanguageText(8008, "Для раздела %d нет страницы справки", int64_t{context}));
    ShowTopic(*topic);
}

void THelpViewer::ShowContents() {
    Reload();
    if (book_.Topics().empty()) return ShowNotice(book_.Error());
    ShowTopic(0);
}

void THelpViewer::ShowTopic(std::size_t topic) {
    if (topic >= book_.Topics().size()) return;
    ShowPath(book_.PathOf(topic), {});
}

void THelpViewer::ShowPath(const QString& path, const QString& fragment) {
    if (!QFileInfo(path).isFile()) {
        SelectInContents(path);
        return ShowNotice(LanguageText(8007, "Страница справки не найдена: %s", path.toStdString()));
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!fragment.isEmpty()) url.setFragment(fragment);
    if (showingNotice_ && url == Browser->source())
        Browser->reload();
    else
        Browser->setSource(url);
    // The browser keeps the page it showed last: one of the former book, which Back would show blank.
    if (std::exchange(dropHistory_, false)) Browser->clearHistory();
    showingNotice_ = false;
    BackButton->setEnabled(Browser->isBackwardAvailable());
}

void THelpViewer::FollowLink(const QUrl& link) {
    const THelpTarget target = ResolveFromBrowser(book_, showingNotice_ ? QUrl() : Browser->source(), link);
    switch (target.kind) {
        case THelpTarget::Kind::Outside:
            StatusLabel->setText(
                LanguageText(8009, "Ссылка ведёт за пределы справки: %s", link.toString().toStdString()));
            return;
        case THelpTarget::Kind::Missing:
        case THelpTarget::Kind::Page:
            ShowPath(target.path, target.fragment);
            return;
    }
}

void THelpViewer::RunSearch() {
    Reload();
    Navigator->setCurrentWidget(SearchResults);
    FillSearchResults();
    StatusLabel->setText(SearchResults->count() == 0 ? LanguageText(8010, "Ничего не найдено") : QString());
}

void THelpViewer::FillSearchResults() {
    SearchResults->clear();
    for (std::size_t topic : book_.Search(SearchEdit->text())) {
        auto* item = new QListWidgetItem(book_.Topics()[topic].title, SearchResults);
        item->setData(kTopicRole, QVariant::fromValue(topic));
    }
}

QString THelpViewer::CurrentPath() const {
    if (showingNotice_ || !Browser->source().isLocalFile()) return {};
    return Browser->source().toLocalFile();
}

void THelpViewer::ShowNotice(const QString& text) {
    showingNotice_ = true;
    Browser->setHtml("<h3>" + text.toHtmlEscaped() + "</h3>");
    BackButton->setEnabled(Browser->source().isValid() && !Browser->source().isEmpty());
}

void THelpViewer::SelectInContents(const QString& path) {
    const std::optional<std::size_t> topic = book_.TopicForPath(path);
    const QSignalBlocker quiet(ContentsTree);
    ContentsTree->clearSelection();
    if (!topic) return;
    for (QTreeWidgetItemIterator it(ContentsTree); *it; ++it) {
        if ((*it)->data(0, kTopicRole).value<std::size_t>() == *topic) {
            ContentsTree->setCurrentItem(*it);
            return;
        }
    }
}

namespace {

// Not a static owner: a window destroyed by the exit handlers, after Qt's own
// statics, crashes; an application object never destroyed keeps it to the end.
THelpViewer* viewer = nullptr;

// The window goes with the application object, before Qt's own widgets do.
void DestroyHelpViewer() {
    delete viewer;
    viewer = nullptr;
}

void Present(THelpViewer& window) {
    window.show();
    window.JoinModalWindow();
    window.raise();
    window.activateWindow();
}

}  // namespace

THelpViewer* HelpViewer() {
    if (!viewer) {
        viewer = new THelpViewer();
        qAddPostRoutine(DestroyHelpViewer);
    }
    return viewer;
}

void ShowHelpContext(int context) {
    THelpViewer* window = HelpViewer();
    window->ShowContext(context);
    Present(*window);
}

void ShowHelpContents() {
    THelpViewer* window = HelpViewer();
    window->Navigator->setCurrentWidget(window->ContentsTree);
    window->ShowContents();
    Present(*window);
}

void CloseHelp() {
    if (viewer) viewer->close();
}

void ApplyLanguageToHelp() {
    // A closed window takes the language when it opens again.
    if (viewer && viewer->isVisible()) viewer->FollowLanguage();
}

}  // namespace mv
