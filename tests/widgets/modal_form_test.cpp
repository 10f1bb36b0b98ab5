/*
 * Tests TModalForm's modal loop, driven by zero-delay timers that fire inside it. Hiding a form
 * during ShowModal leaves its loop running until a result is set, and afterwards the form is
 * hidden. Nested ShowModal calls each return their own result, the inner one first.
 */
#include "widgets/modal_form.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "harness.h"

namespace mv {
namespace {

using ModalForm = test::WidgetTest;

TEST_F(ModalForm, HidingAFormDoesNotEndItsModalLoop) {
    TModalForm form;
    bool stillRunning = false;
    QTimer::singleShot(0, &form, [&] {
        form.hide();  // the next window hides this one
        QTimer::singleShot(0, &form, [&] {
            stillRunning = form.InModalLoop();
            form.show();  // and it comes back
            form.SetModalResult(mrRetry);
        });
    });
    EXPECT_EQ(form.ShowModal(), mrRetry);
    EXPECT_TRUE(stillRunning);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ModalForm, NestedFormsEndInTheirOwnOrder) {
    TModalForm outer, inner;
    int innerResult = -1;
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [&] { inner.SetModalResult(mrYes); });
        // The inner loop runs nested inside the outer loop's timer, and outer's result is set only
        // after the inner loop returns.
        innerResult = inner.ShowModal();
        outer.SetModalResult(mrNo);
    });
    EXPECT_EQ(outer.ShowModal(), mrNo);
    EXPECT_EQ(innerResult, mrYes);
}

}  // namespace
}  // namespace mv
