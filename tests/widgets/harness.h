#pragma once
// The widget tests' base and their pictures: grabbing, solid images, pixels,
// and pictures drawn as rows of letters for failure messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <string>

#include "qt_app/test_application.h"
#include "widgets/colors.h"

namespace mv::test {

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
