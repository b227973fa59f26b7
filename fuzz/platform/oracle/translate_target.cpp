// Any text given to translate() either translates or raises a
// TranslationError; nothing else may escape, crash or hang.
#include "platform/oracle/translator/translator.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    try {
        korva::oracle::translate(text);
    } catch (const korva::oracle::TranslationError &) {
    }
    korva::oracle::clearCache();
    return 0;
}
