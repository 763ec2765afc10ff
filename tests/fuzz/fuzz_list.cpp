// The list-element scanner and the tokenizer against their references.
#include <stdlib.h>
#include <string.h>

#include "../../src/lookup/ext_list.h"
#include "../../src/lookup/lookup.h"
#include "../support/reference_models.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::u16string value = units_of(data, size);

    std::vector<std::u16string> elements;
    const wchar_t *pos = as_wide(value);
    while (*pos == L';')
        pos++;
    while (*pos) {
        list_element e;
        pos = next_list_element(pos, &e);
        elements.emplace_back(reinterpret_cast<const char16_t *>(e.start), e.length);
    }
    if (elements != reference_elements(value))
        abort();

    // Split in a copy of exactly the text's size.
    wchar_t *copy = (wchar_t *)malloc(2 * (value.size() + 1));
    memcpy(copy, value.c_str(), 2 * (value.size() + 1));
    std::vector<std::u16string> tokens;
    wchar_t *cursor = nullptr;
    for (wchar_t *t = next_token(copy, L";", &cursor); t; t = next_token(nullptr, L";", &cursor))
        tokens.emplace_back(reinterpret_cast<const char16_t *>(t));
    free(copy);
    if (tokens != reference_tokens(value))
        abort();
    return 0;
}
