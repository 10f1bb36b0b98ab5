#pragma once
// Whether the texts a window shows are whole: every visible caption of a label,
// button, tab, group box, grid cell or status panel is there and fits its box.
#include <QRectF>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

namespace mv::test {

struct TextFault {
    std::string control;  // the path of object names from the window down
    std::string text;
    std::string fault;
};

// The faults of the window's visible controls as they are now. With
// `latinOnly`, a text in Cyrillic letters is a fault too (a text the language
// lacks, shown with its Russian default).
std::vector<TextFault> FindTextFaults(QWidget& window, bool latinOnly);

std::string Describe(const std::vector<TextFault>& faults);

struct DrawnText {
    QString text;
    QRectF box;   // in the control's coordinates
    QRectF room;  // the clip it was drawn in; empty: none
};

// Every text the control and its children draw when painted once; a line
// drawn in runs (of Latin and Cyrillic letters) comes back as one text.
std::vector<DrawnText> RecordDrawnTexts(QWidget& control);

}  // namespace mv::test
