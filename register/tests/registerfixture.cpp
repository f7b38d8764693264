#include "registerfixture.h"

#include "demoregister.h"
#include "failure.h"
#include "failuremessages.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

void RegisterWindowTest::SetUp()
{
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(reg.folder()));
    SetProgramTitle("Items List");
    ShowFailuresInMessageBoxes();
    previousHandler_ = SetMessageHandler([this](const MessageRequest& request) {
        messages.push_back(request);
        return QMessageBox::Ok;
    });
}

void RegisterWindowTest::TearDown()
{
    window.reset();
    SetMessageHandler(previousHandler_);
    SetFailureSink({});
    SetNoticeSink({});
    QDir::setCurrent(previousFolder_);
}

void RegisterWindowTest::UseDemoRegister(int assets)
{
    std::remove(reg.path().c_str());
    std::string error;
    ASSERT_TRUE(CreateDemoRegister(reg.path(), {assets, "2026-12-16"}, error)) << error;
}

CTamberlyDlg& RegisterWindowTest::Open(const QDateTime& now)
{
    window = std::make_unique<CTamberlyDlg>();
    window->SetClock([now] { return now; });
    window->show();
    return *window;
}

void RegisterWindowTest::Click(int id)
{
    auto* button = window->ControlAs<QAbstractButton>(id);
    ASSERT_TRUE(button) << "no button " << id;
    ASSERT_TRUE(button->isVisible()) << "button " << id << " is hidden";
    QTest::mouseClick(button, Qt::LeftButton);
}

void RegisterWindowTest::Type(int id, const QString& text)
{
    QWidget* box = window->Control(id);
    ASSERT_TRUE(box && box->isVisible()) << "box " << id << " is not there to type into";
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void RegisterWindowTest::Choose(int listId, const QString& entry)
{
    auto* list = window->ControlAs<QComboBox>(listId);
    const int index = list->findText(entry);
    ASSERT_GE(index, 0) << "no entry " << entry.toStdString() << " in list " << listId;
    list->setCurrentIndex(index); // as the user's pick from the drop-down
}

QString RegisterWindowTest::Text(int id) const { return window->TextOf(id); }

QAction* RegisterWindowTest::SystemMenuItem(const QString& text) const
{
    for (QAction* action : window->SystemMenu()->actions())
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}

bool RegisterWindowTest::Visible(int id) const { return window->Control(id)->isVisible(); }

std::vector<QString> RegisterWindowTest::Messages() const
{
    std::vector<QString> texts;
    for (const auto& m : messages)
        texts.push_back(m.text);
    return texts;
}
