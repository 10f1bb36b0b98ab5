#pragma once
// Filling a read-only rich edit line by line, each line in its own colour and
// weight, as the battle views do. The edit is cleared first and does not
// repaint until the filling ends.
#include <QTextCursor>
#include <QTextEdit>
#include <string>

#include "widgets/colors.h"

namespace mv {

class TRichEditFiller {
public:
    explicit TRichEditFiller(QTextEdit& edit);
    ~TRichEditFiller();
    TRichEditFiller(const TRichEditFiller&) = delete;
    TRichEditFiller& operator=(const TRichEditFiller&) = delete;

    // A UTF-8 line; its own line breaks ("\r\n", "\r", "\n") start new lines in the same look.
    void AddLine(const std::string& text, TColor colour, bool bold = false);
    // The edit's own text colour.
    TColor TextColour() const;

private:
    QTextEdit& edit_;
    QTextCursor cursor_;
    bool updatesWereEnabled_;
    bool empty_ = true;
};

}  // namespace mv
