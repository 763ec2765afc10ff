// The command-line splitter: the argument block's size, layout and texts
// against the reference splitter.
#include <stdlib.h>
#include <string.h>

#include "../../src/startup/startup.h"
#include "../support/reference_models.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::u16string line = units_of(data, size);
    int argc = -1;
    wchar_t **argv = split_command_line(as_wide(line), &argc);
    std::vector<std::u16string> want = reference_split(line);
    if ((size_t)argc != want.size())
        abort();
    wchar_t *text = (wchar_t *)(argv + argc);
    for (int k = 0; k < argc; k++) {
        if (argv[k] != text || memcmp(text, want[k].c_str(), 2 * (want[k].size() + 1)) != 0)
            abort();
        text += want[k].size() + 1;
    }
    free(argv);
    return 0;
}
