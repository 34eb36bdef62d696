// See cstddef. The compiler's SSE headers include this for _mm_malloc,
// which the plug-in never calls: the two functions it names besides the one
// it declares itself, and no more, so that nothing is imported.
#ifndef BNLDEV_MACOS_STDLIB_H
#define BNLDEV_MACOS_STDLIB_H
#include <stddef.h>
extern "C" {
void* malloc(size_t size);
void free(void* pointer);
}
#endif
