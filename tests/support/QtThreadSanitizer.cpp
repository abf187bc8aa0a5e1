// Qt is not built with the thread sanitizer: its own locks (QMutex) are invisible to it, so the order
// that Qt gives (QThread::wait(), queued events, its message output) is not seen. Accesses made inside
// Qt's libraries are left out; accesses made by our code are still checked.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif
