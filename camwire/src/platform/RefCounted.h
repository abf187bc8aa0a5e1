#pragma once

#include <atomic>

namespace camwire {

// Shared platform handle: copies of a session share their handles, the last one frees them.
class RefCounted {
public:
    virtual ~RefCounted() = default;
    void retain() { m_refs.fetch_add(1, std::memory_order_relaxed); }
    static void release(RefCounted* handle) {
        if (handle && handle->m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete handle;
    }

private:
    std::atomic<int> m_refs{1};
};

}  // namespace camwire
