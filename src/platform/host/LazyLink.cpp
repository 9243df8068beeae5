// The SDL libraries, loaded the first time the game calls into them rather than when the program starts:
// a headless run never opens a window or a sound device, and so never pays for mapping SDL, its mixer, its
// image loader and the seventy-odd libraries they bring (X11, Wayland, PulseAudio, codecs). The build
// lists every function those libraries export (cmake/LazyLink.cmake writes LazyLinkSymbols.inc); each gets
// a small entry here under its own name. An entry jumps through its slot once the slot is filled; the
// first call fills it: the library is opened with dlopen, the function found with dlsym. Linux on x86-64
// only; other builds link SDL as usual.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{

#define EF_LAZY_LIBRARY(index, soname) soname,
#define EF_LAZY_SYMBOL(index, library, name)
const char* const kLibraries[] = {
#include "LazyLinkSymbols.inc"
};
#undef EF_LAZY_LIBRARY
#undef EF_LAZY_SYMBOL

struct LazySymbol
{
    const char* name;
    int library;
};

#define EF_LAZY_LIBRARY(index, soname)
#define EF_LAZY_SYMBOL(index, library, name) {#name, library},
const LazySymbol kSymbols[] = {
#include "LazyLinkSymbols.inc"
};
#undef EF_LAZY_LIBRARY
#undef EF_LAZY_SYMBOL

constexpr int kLibraryCount = static_cast<int>(sizeof kLibraries / sizeof kLibraries[0]);
constexpr int kSymbolCount = static_cast<int>(sizeof kSymbols / sizeof kSymbols[0]);

std::atomic<void*> s_libraries[kLibraryCount];

} // namespace

// Each entry's target: null until its first call.
extern "C" __attribute__((visibility("hidden"))) void* ef_lazy_slots[kSymbolCount];
void* ef_lazy_slots[kSymbolCount];

// Finds function index, fills its slot and returns it. Called by ef_lazy_enter with the caller's
// arguments saved; never returns without the function, as the program could not go on without it.
extern "C" __attribute__((visibility("hidden"))) void* ef_lazy_resolve(long index)
{
    const LazySymbol& s = kSymbols[index];
    void* library = s_libraries[s.library].load(std::memory_order_acquire);
    if (library == nullptr)
    {
        // Bound lazily, as the loader binds the libraries a program starts with. Two threads may both
        // open it: dlopen counts, and both get the same handle.
        library = dlopen(kLibraries[s.library], RTLD_LAZY | RTLD_GLOBAL);
        if (library == nullptr)
        {
            std::fprintf(stderr, "eightfronts: cannot load %s: %s\n", kLibraries[s.library], dlerror());
            std::_Exit(127);
        }
        s_libraries[s.library].store(library, std::memory_order_release);
    }
    void* f = dlsym(library, s.name);
    if (f == nullptr)
    {
        std::fprintf(stderr, "eightfronts: %s has no function %s\n", kLibraries[s.library], s.name);
        std::_Exit(127);
    }
    __atomic_store_n(&ef_lazy_slots[index], f, __ATOMIC_RELEASE);
    return f;
}

// The first call of an entry comes here with the function's index pushed. Saves every register that may
// carry an argument (%al too: the count of vector registers of a variadic call), resolves, restores and
// jumps on to the function as if it had been called directly.
asm(R"(
    .text
    .p2align 4
    .type ef_lazy_enter, @function
ef_lazy_enter:
    push %rbp
    mov %rsp, %rbp
    push %rdi
    push %rsi
    push %rdx
    push %rcx
    push %r8
    push %r9
    push %rax
    sub $128, %rsp
    movdqa %xmm0, 0(%rsp)
    movdqa %xmm1, 16(%rsp)
    movdqa %xmm2, 32(%rsp)
    movdqa %xmm3, 48(%rsp)
    movdqa %xmm4, 64(%rsp)
    movdqa %xmm5, 80(%rsp)
    movdqa %xmm6, 96(%rsp)
    movdqa %xmm7, 112(%rsp)
    mov 8(%rbp), %rdi
    call ef_lazy_resolve
    mov %rax, %r11
    movdqa 0(%rsp), %xmm0
    movdqa 16(%rsp), %xmm1
    movdqa 32(%rsp), %xmm2
    movdqa 48(%rsp), %xmm3
    movdqa 64(%rsp), %xmm4
    movdqa 80(%rsp), %xmm5
    movdqa 96(%rsp), %xmm6
    movdqa 112(%rsp), %xmm7
    add $128, %rsp
    pop %rax
    pop %r9
    pop %r8
    pop %rcx
    pop %rdx
    pop %rsi
    pop %rdi
    pop %rbp
    add $8, %rsp
    jmp *%r11
    .size ef_lazy_enter, .-ef_lazy_enter
)");

// One entry per function, under the function's own name (hidden: the libraries, once open, keep
// calling their own functions directly).
#define EF_LAZY_LIBRARY(index, soname)
#define EF_LAZY_SYMBOL(index, library, name)                                                                 \
    asm(".text\n"                                                                                            \
        ".p2align 4\n"                                                                                       \
        ".globl " #name "\n"                                                                                 \
        ".hidden " #name "\n"                                                                                \
        ".type " #name ", @function\n" #name ":\n"                                                           \
        "    mov ef_lazy_slots+8*" #index "(%rip), %r11\n"                                                   \
        "    test %r11, %r11\n"                                                                              \
        "    jz 1f\n"                                                                                        \
        "    jmp *%r11\n"                                                                                    \
        "1:  push $" #index "\n"                                                                             \
        "    jmp ef_lazy_enter\n"                                                                            \
        ".size " #name ", .-" #name "\n");
#include "LazyLinkSymbols.inc"
#undef EF_LAZY_LIBRARY
#undef EF_LAZY_SYMBOL
