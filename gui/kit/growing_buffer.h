#pragma once
// Helper: the grow-only render buffer that the image views reuse between renders,
// and the small float interpolation functions of their zoom and scroll arithmetic.

#include <cstdint>
#include <new>

namespace Helper {

// lo + (hi - lo) * t with lo and hi put in order first (t mirrored when they are
// swapped), clamped to [lo, hi].
float Lerp(float lo, float hi, float t);
// (v - lo) / (hi - lo) clamped to [0, 1]; 0 when hi <= lo.
float InverseLerp(float lo, float hi, float v);
float Max3(float a, float b, float c);

// A heap array that only grows. A request for no more elements than the buffer holds
// keeps it (contents included); a larger one replaces it by a zero-filled array. The
// capacity is a 32-bit count and the byte size must fit 32 bits as well: a larger
// request fails with std::bad_alloc and leaves the buffer empty.
template <typename T>
class CGrowingBuffer {
public:
    CGrowingBuffer() = default;
    CGrowingBuffer(const CGrowingBuffer&) = delete;
    CGrowingBuffer& operator=(const CGrowingBuffer&) = delete;
    virtual ~CGrowingBuffer() { Release(); }

    virtual void Free() { Release(); }

    // True when a new array was allocated; false when the present one is kept.
    bool Resize(uint32_t n)
    {
        if (m_pData != nullptr && n <= m_nCapacity)
            return false;
        Release();
        if (uint64_t(n) * sizeof(T) > UINT32_MAX)
            throw std::bad_alloc();
        m_pData = new T[n]();
        m_nCapacity = n;
        return true;
    }
    bool Reserve(uint32_t n) { return Resize(n); }

    T* Data() { return m_pData; }
    const T* Data() const { return m_pData; }
    uint32_t Capacity() const { return m_nCapacity; }
    // An empty array (capacity 0) holds no data although its pointer is set.
    bool HasData() const { return m_pData != nullptr && m_nCapacity > 0; }

private:
    void Release()
    {
        if (m_pData != nullptr || m_nCapacity > 0) {
            m_nCapacity = 0;
            delete[] m_pData;
            m_pData = nullptr;
        }
    }

    uint32_t m_nCapacity = 0;
    T* m_pData = nullptr;
};

} // namespace Helper
