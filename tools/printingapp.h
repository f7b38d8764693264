#pragma once
// What a command that prints to PDF needs of Qt: an application with fonts but no screen.

#include <QGuiApplication>

class PrintingApplication {
private:
    static bool WithoutScreen()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    bool withoutScreen_ = WithoutScreen(); // before the application starts
    int argc_ = 1;
    char name_[12] = "tamberly-db";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication app_{argc_, argv_};
};
