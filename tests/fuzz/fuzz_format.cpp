// The formatter and the measure. Half the inputs drive the generator of
// the reference model, whose answer must match at every capacity; the
// other half are raw formats, for which the measure must predict the
// unbounded text and a bounded call keep a prefix of it. Every buffer is
// exactly its capacity, so the sanitizer sees any write past it.
#include <stdlib.h>
#include <string.h>

#include "../../src/edition.h"
#include "../../src/output/output.h"
#include "../support/format_calls.h"
#include "../support/reference_models.h"
#include "fuzz_input.h"

// Every slot is valid whatever conversion reads it: a number reads the
// address, and a string of either width ends within its own storage.
static const wchar_t WIDE[] = L"wide%s";
static const char NARROW[] = "narrow\0\0";

// The fuzzer's bytes as the generator's random numbers.
struct byte_source {
    const uint8_t *data;
    size_t size, at = 0;
    unsigned operator()()
    {
        unsigned v = 0;
        for (int k = 0; k < 4; k++)
            v = v << 8 | (at < size ? data[at++] : 0);
        return v;
    }
};

static void check_against_reference(const uint8_t *data, size_t size)
{
    byte_source rng{data, size};
    generated_format<std::u16string> g = generate_format<std::u16string>(rng);
    const wchar_t *f = as_wide(g.format);
    std::u16string whole = reference_format(g, 0xFFFFFFFFu, edition).first;
    for (unsigned capacity = 1; capacity <= whole.size() + 2; capacity++) {
        std::pair<std::u16string, int> want = reference_format(g, capacity, edition);
        wchar_t *dst = (wchar_t *)malloc(2 * capacity);
        int got = format_slots(dst, capacity, f, g.args);
        if (got != want.second || memcmp(dst, want.first.c_str(), 2 * (want.first.size() + 1)) != 0)
            abort();
        free(dst);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 10)
        return 0;
    if (data[0] & 1) {
        check_against_reference(data + 1, size - 1);
        return 0;
    }
    uintptr_t slot[8];
    for (int k = 0; k < 8; k++)
        slot[k] = data[k] % 3 == 0 ? (uintptr_t)WIDE : data[k] % 3 == 1 ? (uintptr_t)NARROW : 0;
    unsigned capacity_seed = data[8] | data[9] << 8;
    std::u16string format = units_of(data + 10, size - 10);

    // Each "%" takes at most one of the eight slots; and widths of one
    // digit keep the texts short.
    size_t conversions = 0;
    for (size_t k = 0; k < format.size(); k++) {
        conversions += format[k] == u'%';
        bool digit = format[k] >= u'0' && format[k] <= u'9';
        if (digit && k > 0 && format[k - 1] >= u'0' && format[k - 1] <= u'9')
            format[k] = u'x';
    }
    if (conversions > 8)
        return 0;
    const wchar_t *f = as_wide(format);

    unsigned needed = measure(f, slot[0], slot[1], slot[2], slot[3], slot[4], slot[5], slot[6], slot[7]);
    wchar_t *whole = (wchar_t *)malloc(2 * needed);
    int whole_units = text_format(whole, needed, f, slot[0], slot[1], slot[2], slot[3], slot[4],
                                  slot[5], slot[6], slot[7]);
    if ((edition == 1 || whole_units >= 0) && whole_units != (int)needed - 1)
        abort();

    unsigned capacity = 1 + capacity_seed % (needed + 2);
    wchar_t *dst = (wchar_t *)malloc(2 * capacity);
    int got = text_format(dst, capacity, f, slot[0], slot[1], slot[2], slot[3], slot[4], slot[5],
                          slot[6], slot[7]);
    if (got < 0) {
        if (dst[0] != 0)
            abort();
    } else {
        if ((unsigned)got >= capacity || dst[got] != 0)
            abort();
        if (whole_units >= 0 && memcmp(dst, whole, 2 * (size_t)got) != 0)
            abort();
        if (capacity >= needed && whole_units >= 0 && got != whole_units)
            abort();
    }
    free(dst);
    free(whole);
    return 0;
}
