#pragma once
// The one application of the widget and window tests, set up so that nothing
// depends on the machine: always the offscreen platform (on a desktop the focus
// tests would meet the real window manager, and a moved cursor the real
// pointer), the Fusion style, our classic system colours, a fixed font, the
// program's exit rules, and the C locale for numbers unless a test names one.
#include <QApplication>

namespace mv::test {

QApplication& TestApp();

}  // namespace mv::test
