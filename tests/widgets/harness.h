#pragma once
// One application for every widget test: the offscreen platform, the Fusion
// style, our classic system colours and a fixed font, so that pixels do not
// depend on the machine's desktop settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <string>

#include "widgets/colors.h"

namespace mv::test {

QApplication& TestApp();

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }
};

// The widget as it shows on screen, one image pixel per widget pixel.
QImage Grab(QWidget& widget);
// The widget's area of its parent, so see-through widgets show what lies below.
QImage GrabInParent(QWidget& widget);

QImage SolidImage(int width, int height, TColor color);
TColor PixelOf(const QImage& image, int x, int y);

// Rows of characters for failure messages: each colour named in `legend`
// ("0xFF00FF=m 0x000000=#") prints as its letter, any other as ".".
std::string Picture(const QImage& image, const std::string& legend);

}  // namespace mv::test
