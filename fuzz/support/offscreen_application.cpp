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

// The font configuration keeps a few blocks it never frees and no longer
// points at once Qt loaded the fonts (288 bytes at the first input that
// shapes text). libFuzzer checks for leaks after each input, so without this
// the first input that prints is reported as a leak of fontconfig's, not ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
