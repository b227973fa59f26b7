#pragma once
// The application object of the targets that need Qt's widgets or fonts:
// made on the first input, offscreen, and kept for the whole run. The
// replay deletes it once every input ran (korvaFuzzAtEnd), before the leak
// check, which would otherwise report the font configuration Qt loaded; a
// static or exit-handler deletion would run after some of Qt's own globals
// are gone.
namespace korva::fuzz {

void offscreenApplication();

}  // namespace korva::fuzz
