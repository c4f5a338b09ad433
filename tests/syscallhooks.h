#pragma once

#include <sys/types.h>

#include <functional>

// Hooks on the calls of a save that tests watch, hold or make fail. Unset,
// each passes straight to the system; a hook decides what the call returns
// and may call `real` itself. Tests that set one unset it when they end.
namespace hooks {

extern std::function<int(int fd)> onFsync;
extern std::function<void(int fd)> onFchmod;
extern std::function<int(int fd, int mode, off_t offset, off_t length)> onFallocate;
extern std::function<ssize_t(int fd, char* list, size_t size)> onFlistxattr;
extern std::function<ssize_t(int fd, const void* bytes, size_t count, off_t offset)> onPwrite;
extern std::function<void(int fd, int operation, int result)> afterFlock;

// The calls the system makes without a hook.
int realFsync(int fd);
int realFallocate(int fd, int mode, off_t offset, off_t length);
ssize_t realPwrite(int fd, const void* bytes, size_t count, off_t offset);

void unsetAll();

}  // namespace hooks
