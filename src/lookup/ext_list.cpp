#include "../kernel32.h"
#include "../output/output.h"
#include "ext_list.h"
#include "lookup.h"

bool alloc_ext_list(ext_list *list)
{
    list->use_default = false;
    copy_mem(list->default_list, DEFAULT_EXT_LIST, sizeof list->default_list);

    // Only the size query decides: a defined but empty PATHEXT is used as
    // it is, giving the bare name as the one candidate.
    list->size = GetEnvironmentVariableW(L"PATHEXT", nullptr, 0);
    if (list->size == 0) {
        list->size = wide_length(list->default_list) + 2;
        list->use_default = true;
    }
    // A variable's value holds at most 32,767 units, so the byte count
    // cannot overflow.
    list->buffer = (wchar_t *)HeapAlloc(GetProcessHeap(), 0, 2 * list->size);
    return list->buffer != nullptr;
}

void load_ext_list(ext_list *list)
{
    if (list->use_default) {
        text_format(list->buffer, TEXT_UNBOUNDED, L"%s", list->default_list);
        return;
    }
    // Should the read fail, the list is empty rather than uninitialised.
    list->buffer[0] = 0;
    GetEnvironmentVariableW(L"PATHEXT", list->buffer, list->size);
}
