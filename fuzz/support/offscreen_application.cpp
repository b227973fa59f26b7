#include "fuzz/support/offscreen_application.h"

#include <QApplication>

namespace {

QApplication *application = nullptr;

}  // namespace

namespace korva::fuzz {

void offscreenApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_target";
    static char *argv[] = {name, nullptr};
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(argc, argv);
}

}  // namespace korva::fuzz

extern "C" void korvaFuzzAtEnd()
{
    delete application;
    application = nullptr;
}
