#pragma once
// The help window: the contents, a search over every page, and the pages of
// the current language's help folder in a text browser with back and forward.
// Links and pictures never leave the folder; a missing folder or page shows
// a message in the window instead.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include "ui/help_music/help_book.h"

class QSplitter;

namespace mv {

// A text browser that loads only what lies inside the help folder.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    THelpBrowser(const THelpBook& book, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    const THelpBook& book_;
};

// Where a name the browser hands over leads: a clicked link (made absolute
// against the page `shown`) or a picture as its page writes it.
THelpTarget ResolveFromBrowser(const THelpBook& book, const QUrl& shown, const QUrl& name);

class THelpViewer : public QWidget {
    Q_OBJECT
public:
    THelpViewer();

    QToolButton* BackButton;
    QToolButton* ForwardButton;
    QToolButton* ContentsButton;
    QLineEdit* SearchEdit;
    QPushButton* SearchButton;
    QTabWidget* Navigator;
    QTreeWidget* ContentsTree;
    QListWidget* SearchResults;
    THelpBrowser* Browser;
    QLabel* StatusLabel;

    // The help of the current language, read again (true) when the language changed.
    bool Reload();
    // After a language switch: the page shown, in the new language.
    void FollowLanguage();
    const THelpBook& Book() const { return book_; }

    // The page of a context number, the first page, or a page by its path.
    void ShowContext(int context);
    void ShowContents();
    void ShowTopic(std::size_t topic);
    void FollowLink(const QUrl& link);
    void RunSearch();

    // Stays usable beside the game window shown modally at the time.
    void JoinModalWindow();

    // The page shown (empty while a message is shown).
    QString CurrentPath() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyLanguage();
    void FillContents();
    void FillSearchResults();
    void ShowPath(const QString& path, const QString& fragment);
    void ShowNotice(const QString& text);
    void SelectInContents(const QString& path);

    THelpBook book_;
    QString loadedFolder_;
    bool showingNotice_ = false;
    bool dropHistory_ = false;  // the next page shown starts the history of a new book
    bool placed_ = false;       // sized and placed when first shown
    QSize openedSize_;
    QSplitter* splitter_ = nullptr;  // the contents beside the page
};

// The one help window, made when first needed and kept until the program ends.
THelpViewer* HelpViewer();
// Opens the help window above every other window at a context's page.
void ShowHelpContext(int context);
// Opens the help window at its contents.
void ShowHelpContents();
// Closes the help window if it is open.
void CloseHelp();
// The open help window follows a switch of the program's language.
void ApplyLanguageToHelp();

}  // namespace mv
