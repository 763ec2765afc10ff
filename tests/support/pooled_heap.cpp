// operator new and delete for the verdicts' test program, from pools of
// small blocks: the property test judges a hundred thousand runs and
// makes some hundred million small allocations. Under Wine each through
// the system's heap costs more than the judging itself (measured, Wine
// 8.0: 3.2 s against 1.3 s for 4,000 runs; switching its low-
// fragmentation heap on with HeapSetInformation changed nothing).
// Windows serves small blocks from that heap by itself (Microsoft's
// "Low-fragmentation Heap": as needed, since Vista); what the pools save
// there is not measured, and they serve there alike. A block freed goes
// back to the pool of its size, never to the system; a large one goes to
// malloc. One lock keeps it right should a test start a thread.
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Blocks of up to 1,008 bytes, in steps of 16, each behind a header of 16
// that names its pool (0: from malloc), so that blocks stay 16-aligned.
constexpr size_t STEP = 16, POOLS = 64, CHUNK = 1 << 20;

struct free_block {
    free_block *next;
};

free_block *pools[POOLS];
char *chunk_at = nullptr;
size_t chunk_left = 0;
std::atomic_flag busy = ATOMIC_FLAG_INIT;

struct held {
    held()
    {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~held() { busy.clear(std::memory_order_release); }
};

void *from_malloc(size_t size)
{
    void *p = std::malloc(size + STEP + STEP);
    if (!p)
        throw std::bad_alloc();
    char *block = (char *)(((size_t)p + STEP + STEP - 1) / STEP * STEP);
    ((size_t *)block)[-1] = 0;
    ((void **)block)[-2] = p;
    return block;
}

void *take(size_t size)
{
    size_t pool = size == 0 ? 1 : (size + STEP - 1) / STEP;
    if (pool >= POOLS)
        return from_malloc(size);
    held lock;
    if (free_block *b = pools[pool]) {
        pools[pool] = b->next;
        return b;
    }
    const size_t need = STEP + pool * STEP;
    if (chunk_left < need) {
        char *fresh = (char *)std::malloc(CHUNK + STEP);
        if (!fresh)
            throw std::bad_alloc();
        chunk_at = (char *)(((size_t)fresh + STEP - 1) / STEP * STEP);
        chunk_left = CHUNK;
    }
    char *block = chunk_at + STEP;
    chunk_at += need;
    chunk_left -= need;
    ((size_t *)block)[-1] = pool;
    return block;
}

void give(void *p)
{
    if (!p)
        return;
    size_t pool = ((size_t *)p)[-1];
    if (pool == 0) {
        std::free(((void **)p)[-2]);
        return;
    }
    held lock;
    free_block *b = (free_block *)p;
    b->next = pools[pool];
    pools[pool] = b;
}

}  // namespace

void *operator new(size_t size)
{
    return take(size);
}

void *operator new[](size_t size)
{
    return take(size);
}

void operator delete(void *p) noexcept
{
    give(p);
}

void operator delete[](void *p) noexcept
{
    give(p);
}

void operator delete(void *p, size_t) noexcept
{
    give(p);
}

void operator delete[](void *p, size_t) noexcept
{
    give(p);
}
