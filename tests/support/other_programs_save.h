#pragma once
// Another running program's save of a project, in a child process: it begins the
// save, stages what the caller gives and then waits; it commits when told, and is
// killed otherwise (or when the object goes).

#include "document/project_file.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tk_tests {

class COtherProgramsSave {
public:
    // stage fills the begun save (false: the child gives up).
    COtherProgramsSave(const QString& project, const std::function<bool(Document::CProjectSave&)>& stage)
    {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            Document::CProjectSave save(project);
            if (!save.begin(nullptr) || !stage(save))
                std::_Exit(2);
            (void)!::write(fromChild[1], "b", 1);
            char c = 0;
            if (::read(toChild[0], &c, 1) != 1)
                std::_Exit(3);
            std::_Exit(save.commit() ? 0 : 4);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_go = toChild[1];
        char c = 0;
        m_bBegun = m_pid > 0 && ::read(fromChild[0], &c, 1) == 1 && c == 'b';
        ::close(fromChild[0]);
    }
    COtherProgramsSave(const COtherProgramsSave&) = delete;
    COtherProgramsSave& operator=(const COtherProgramsSave&) = delete;
    ~COtherProgramsSave()
    {
        if (m_pid > 0)
            kill();
    }
    // True once the other program's save has begun and holds the project.
    bool begun() const { return m_bBegun; }
    // Lets the save commit; true when it did.
    bool commit()
    {
        (void)!::write(m_go, "c", 1);
        return wait() == 0;
    }
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        wait();
    }

private:
    int wait()
    {
        int status = 0;
        ::close(m_go);
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t m_pid = -1;
    int m_go = -1;
    bool m_bBegun = false;
};

} // namespace tk_tests
