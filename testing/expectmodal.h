#pragma once
// Catches the child windows that the code under test shows through RunModal, for as long as it
// lives: each must be a T (otherwise the test fails and the window is rejected), and `answer`
// plays the user's part in the shown window and returns the window's result. Restores the previous handler when it
// goes.
//
//   const ExpectModal<CProcessInstalledSoftware> review([&](CProcessInstalledSoftware& review) {
//       review.accept();
//       return review.result();
//   });
//   Click(ctl::AuditSoftware);
//   EXPECT_EQ(review.Opened(), 1);

#include "cdialog.h"
#include "handlerguard.h"
#include "modalrunner.h"

#include <QDialog>
#include <functional>
#include <gtest/gtest.h>

template <typename T> class ExpectModal {
public:
    explicit ExpectModal(std::function<int(T&)> answer)
        : answer_(std::move(answer)), guard_(SetModalHandler, [this](CDialog& dialog) { return Answer(dialog); })
    {
    }

    // How many windows were shown, expected or not.
    int Opened() const { return opened_; }

private:
    int Answer(CDialog& dialog)
    {
        ++opened_;
        auto* expected = dynamic_cast<T*>(&dialog);
        EXPECT_TRUE(expected) << "a " << dialog.metaObject()->className() << " opened, not a "
                              << T::staticMetaObject.className();
        if (!expected)
            return QDialog::Rejected;
        dialog.show(); // on screen while the user acts in it, as the modal loop has it
        const int result = answer_(*expected);
        dialog.hide();
        return result;
    }

    std::function<int(T&)> answer_;
    int opened_ = 0;
    HandlerGuard<ModalHandler> guard_;
};
