/*
 * Starts and joins one short-lived thread that leaves through pthread_exit, once per process, so
 * glibc's unwinding support is loaded ahead of later need.
 */
#include "platform/scan/ThreadUnwinder.h"

#include <pthread.h>

namespace tw::scan {

namespace {

void* endByPthreadExit(void*)
{
    pthread_exit(nullptr);
}

} // namespace

void loadThreadUnwinder()
{
    static const bool loaded = [] {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, endByPthreadExit, nullptr) != 0)
            return false;
        pthread_join(thread, nullptr);
        return true;
    }();
    (void)loaded;
}

} // namespace tw::scan
