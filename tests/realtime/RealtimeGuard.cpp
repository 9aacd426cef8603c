/*
 * Defines the C allocation functions, operator new and delete, and a set of blocking calls over
 * the library's own, so that each call is noted and then forwarded. Allocations go on to glibc's
 * __libc_ functions, the others to pointers looked up once through next(). Opening a RealtimeScope
 * clears the counters and raises scopeDepth, and note() counts only while that depth is above
 * zero. All of this state is per thread, so a scope must be opened, read and closed on the thread
 * it measures, and work on other threads is not seen.
 */
#include "RealtimeGuard.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C"
{
    // These names bypass the replacements below. Looking malloc up with dlsym instead could
    // recurse, since dlsym may itself allocate.
    void* __libc_malloc(size_t);
    void* __libc_calloc(size_t, size_t);
    void* __libc_realloc(void*, size_t);
    void* __libc_memalign(size_t, size_t);
    void __libc_free(void*);
}

namespace
{
// Plain per-thread counters: no allocation, no constructor.
thread_local int scopeDepth = 0;
thread_local int allocations = 0;
thread_local int frees = 0;
thread_local int locks = 0;
// Points at string literals, so recording a name needs neither a copy nor a release.
thread_local const char* firstViolation = nullptr;

// Keeps the earliest name only; later calls still raise their counter.
inline void note(int& counter, const char* what) noexcept
{
    if (scopeDepth > 0)
    {
        ++counter;
        if (firstViolation == nullptr)
            firstViolation = what;
    }
}

template <typename Function>
Function resolveNext(const char* name) noexcept
{
    // RTLD_NEXT skips the definitions here. A default lookup could return the replacement itself,
    // which would then call itself forever.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using MutexFunction = int (*)(pthread_mutex_t*);
using RwFunction = int (*)(pthread_rwlock_t*);
using SpinFunction = int (*)(pthread_spinlock_t*);
using SemFunction = int (*)(sem_t*);
using CondFunction = int (*)(pthread_cond_t*, pthread_mutex_t*);
using YieldFunction = int (*)();

struct NextFunctions
{
    MutexFunction mutexLock = resolveNext<MutexFunction>("pthread_mutex_lock");
    MutexFunction mutexTryLock = resolveNext<MutexFunction>("pthread_mutex_trylock");
    RwFunction readLock = resolveNext<RwFunction>("pthread_rwlock_rdlock");
    RwFunction writeLock = resolveNext<RwFunction>("pthread_rwlock_wrlock");
    SpinFunction spinLock = resolveNext<SpinFunction>("pthread_spin_lock");
    SemFunction semWait = resolveNext<SemFunction>("sem_wait");
    CondFunction condWait = resolveNext<CondFunction>("pthread_cond_wait");
    YieldFunction yield = resolveNext<YieldFunction>("sched_yield");
};

const NextFunctions& next() noexcept
{
    // Built on first use, so a lock taken during static initialisation elsewhere still finds its
    // target.
    static const NextFunctions functions;
    return functions;
}
} // namespace

extern "C"
{
    void* malloc(size_t size)
    {
        note(allocations, "malloc");
        return __libc_malloc(size);
    }

    void* calloc(size_t count, size_t size)
    {
        note(allocations, "calloc");
        return __libc_calloc(count, size);
    }

    void* realloc(void* pointer, size_t size)
    {
        note(allocations, "realloc");
        return __libc_realloc(pointer, size);
    }

    void* aligned_alloc(size_t alignment, size_t size)
    {
        note(allocations, "aligned_alloc");
        return __libc_memalign(alignment, size);
    }

    void* memalign(size_t alignment, size_t size)
    {
        note(allocations, "memalign");
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** result, size_t alignment, size_t size)
    {
        note(allocations, "posix_memalign");
        *result = __libc_memalign(alignment, size);
        // The result is an error number, not errno. A null pointer for a size of zero counts as
        // success.
        return *result != nullptr || size == 0 ? 0 : 12;
    }

    void free(void* pointer)
    {
        // Freeing null does nothing, so it is not counted.
        if (pointer != nullptr)
            note(frees, "free");
        __libc_free(pointer);
    }

    int pthread_mutex_lock(pthread_mutex_t* mutex)
    {
        // Counted whether or not the lock is contended. Unlocking is not intercepted, so a lock
        // and unlock pair counts as one.
        note(locks, "pthread_mutex_lock");
        return next().mutexLock(mutex);
    }

    int pthread_mutex_trylock(pthread_mutex_t* mutex)
    {
        // An attempt counts even if it fails, though it never blocks.
        note(locks, "pthread_mutex_trylock");
        return next().mutexTryLock(mutex);
    }

    int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
    {
        note(locks, "pthread_rwlock_rdlock");
        return next().readLock(lock);
    }

    int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
    {
        note(locks, "pthread_rwlock_wrlock");
        return next().writeLock(lock);
    }

    int pthread_spin_lock(pthread_spinlock_t* lock)
    {
        note(locks, "pthread_spin_lock");
        return next().spinLock(lock);
    }

    int sem_wait(sem_t* semaphore)
    {
        note(locks, "sem_wait");
        return next().semWait(semaphore);
    }

    int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
    {
        note(locks, "pthread_cond_wait");
        return next().condWait(condition, mutex);
    }

    // A contended framework spin lock yields.
    int sched_yield()
    {
        note(locks, "sched_yield");
        return next().yield();
    }
}

void* operator new(std::size_t size)
{
    note(allocations, "operator new");
    // Goes past the malloc above, which would count the same allocation twice. A size of zero is
    // raised to one because new must return a non-null pointer.
    if (void* p = __libc_malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    note(allocations, "operator new[]");
    if (void* p = __libc_malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    note(allocations, "operator new");
    // This form reports failure by returning null instead of throwing.
    return __libc_malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    note(allocations, "operator new[]");
    return __libc_malloc(size == 0 ? 1 : size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    note(allocations, "aligned operator new");
    if (void* p = __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    note(allocations, "aligned operator new[]");
    if (void* p = __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    // Counting is left to free, so a delete counts once and deleting null not at all. The other
    // delete forms do the same.
    free(p);
}
void operator delete[](void* p) noexcept
{
    free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    // glibc releases memalign memory with the ordinary free, so the alignment is not needed here.
    free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    free(p);
}

namespace realtime_guard
{
RealtimeScope::RealtimeScope()
{
    // The first call does the symbol lookups, which may allocate or lock; they must be over before
    // the counters are cleared.
    next(); // resolve outside the scope
    // The counters are shared by nested scopes on a thread, so opening an inner one discards what
    // the outer had counted.
    allocations = frees = locks = 0;
    firstViolation = nullptr;
    ++scopeDepth;
}

RealtimeScope::~RealtimeScope()
{
    --scopeDepth;
}

Violations RealtimeScope::violations() const
{
    // The depth is saved and put back, not set to one, so counting resumes correctly inside nested
    // scopes. The counts themselves are kept, so a later call includes the earlier events.
    const int depth = scopeDepth;
    scopeDepth = 0; // building the result allocates
    Violations v;
    v.allocations = allocations;
    v.frees = frees;
    v.locks = locks;
    v.first = firstViolation != nullptr ? firstViolation : "";
    scopeDepth = depth;
    return v;
}
} // namespace realtime_guard
