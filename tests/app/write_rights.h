#pragma once
// Folders the program may not write to, also when the tests run as the superuser:
// the superuser's rights to pass over the permission bits are taken away, for the
// calling thread (in-process tests) or for a started program (process tests).

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// The rights that let the superuser write into a folder that the mode bits lock.
inline constexpr int kOverrideRights[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// While it lives, file calls of the calling thread obey the mode bits like a normal
// user's. Capabilities belong to a thread, so the program's other threads keep theirs.
class CThreadWithoutOverrideRights {
public:
    CThreadWithoutOverrideRights()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (int right : kOverrideRights)
            lowered[right / 32].effective &= ~(1u << (right % 32));
        m_bLowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~CThreadWithoutOverrideRights()
    {
        if (m_bLowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    CThreadWithoutOverrideRights(const CThreadWithoutOverrideRights&) = delete;
    CThreadWithoutOverrideRights& operator=(const CThreadWithoutOverrideRights&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_bLowered = false;
};

// For a started program, called in the child before it runs the program: dropped from
// the bounding set, the rights are not given back when the program starts.
inline void DropOverrideRightsForGood()
{
    for (int right : kOverrideRights)
        prctl(PR_CAPBSET_DROP, right, 0, 0, 0);
}
