/*
 * Fills a QTextEdit as a scoped object. The constructor turns repainting off, clears the edit and
 * places a cursor on its document. AddLine appends each line at the end in its own colour and
 * weight, and the destructor restores the edit's earlier updates setting.
 */
#include "widgets/rich_edit_lines.h"

#include <QTextCharFormat>

#include "widgets/language_texts.h"

namespace mv {

TRichEditFiller::TRichEditFiller(QTextEdit& edit) : edit_(edit), updatesWereEnabled_(edit.updatesEnabled()) {
    edit_.setUpdatesEnabled(false);
    edit_.clear();
    cursor_ = QTextCursor(edit_.document());
}

TRichEditFiller::~TRichEditFiller() { edit_.setUpdatesEnabled(updatesWereEnabled_); }

TColor TRichEditFiller::TextColour() const { return ToTColor(edit_.palette().color(QPalette::Text)); }

void TRichEditFiller::AddLine(const std::string& text, TColor colour, bool bold) {
    QTextCharFormat format;
    format.setForeground(ToQColor(colour));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    // Each line goes after everything already there.
    cursor_.movePosition(QTextCursor::End);
    // The document starts with one empty line: the first line goes into it.
    if (!empty_) cursor_.insertBlock();
    empty_ = false;
    // Lines after the first begin with a new block, so they never run into the previous line.
    cursor_.insertText(WithQtLineBreaks(text), format);
}

}  // namespace mv
