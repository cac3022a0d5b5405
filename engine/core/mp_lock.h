#pragma once
// One engine step at a time. The engine's job records, tables, scratch buffer and
// device objects exist once; every step that starts tasks or uses them holds this
// recursive lock, whatever thread it runs on.

#include <mutex>

// A standard mutex rather than Qt's: the thread checker follows it, so a step that
// forgets the lock is reported.
std::recursive_mutex& MP_EngineMutex();

class MP_EngineLock {
public:
    MP_EngineLock();
    ~MP_EngineLock();
    MP_EngineLock(const MP_EngineLock&) = delete;
    MP_EngineLock& operator=(const MP_EngineLock&) = delete;
};
