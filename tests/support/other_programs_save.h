#pragma once
// Another running program in a child process: it does its first part (begins a save
// and stages it, opens a project for reading, holds a folder) and then waits; it does
// its last part (commits, lets go) when told, and is killed otherwise (or when the
// object goes).

#include "document/project_file.h"
#include "document/project_save.h"

#include <QFile>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tk_tests {

class COtherProgram {
public:
    // first runs in the child and gives the last part (nullptr: the child gives up).
    explicit COtherProgram(const std::function<std::function<bool()>()>& first)
    {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            // Another program shares no open file (and so no lock) with this one.
            for (int fd = 3; fd < 4096; ++fd)
                if (fd != toChild[0] && fd != fromChild[1])
                    ::close(fd);
            const std::function<bool()> last = first();
            if (!last)
                std::_Exit(2);
            (void)!::write(fromChild[1], "b", 1);
            char c = 0;
            if (::read(toChild[0], &c, 1) != 1)
                std::_Exit(3);
            std::_Exit(last() ? 0 : 4);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_go = toChild[1];
        char c = 0;
        m_bBegun = m_pid > 0 && ::read(fromChild[0], &c, 1) == 1 && c == 'b';
        ::close(fromChild[0]);
    }
    COtherProgram(const COtherProgram&) = delete;
    COtherProgram& operator=(const COtherProgram&) = delete;
    ~COtherProgram()
    {
        if (m_pid > 0)
            kill();
    }
    // True once the other program has done its first part and holds what it holds.
    bool begun() const { return m_bBegun; }
    // Lets it do its last part; true when that went through.
    bool finish()
    {
        tell();
        return wait() == 0;
    }
    // Lets it do its last part without waiting for it.
    void tell()
    {
        (void)!::write(m_go, "c", 1);
        ::close(m_go);
        m_go = -1;
    }
    // Whether it has ended within ms milliseconds (then its answer is in ended()).
    bool endsWithin(int ms)
    {
        for (int waited = 0; waited <= ms; waited += 10) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_iEnded = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            }
            ::usleep(10000);
        }
        return false;
    }
    // Its exit status once ended (0: its last part went through).
    int ended() const { return m_iEnded; }
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        wait();
    }

protected:
    int wait()
    {
        if (m_pid <= 0)
            return m_iEnded;
        int status = 0;
        if (m_go >= 0)
            ::close(m_go);
        m_go = -1;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_iEnded = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_iEnded;
    }
    pid_t m_pid = -1;
    int m_go = -1;
    int m_iEnded = -1;
    bool m_bBegun = false;
};

// Another program's save of a project: begun and staged, committed when told.
class COtherProgramsSave : public COtherProgram {
public:
    // stage fills the begun save (false: the child gives up).
    COtherProgramsSave(const QString& project, const std::function<bool(Document::CProjectSave&)>& stage)
        : COtherProgram([project, stage]() -> std::function<bool()> {
              auto save = std::make_shared<Document::CProjectSave>(project);
              if (!save->begin(nullptr) || !stage(*save))
                  return nullptr;
              return [save] { return save->commit(); };
          })
    {
    }
    // Lets the save commit; true when it did.
    bool commit() { return finish(); }
};

// Another program's open of a project, holding it as its read does, let go when told.
class COtherProgramsRead : public COtherProgram {
public:
    explicit COtherProgramsRead(const QString& project)
        : COtherProgram([project]() -> std::function<bool()> {
              auto read = std::make_shared<Document::CProjectRead>(project);
              if (read->access() != Document::EProjectAccess::Free)
                  return nullptr;
              return [read] {
                  read->release();
                  return true;
              };
          })
    {
    }
};

// Another program holding a folder's lock (a step of its save that does not end).
class COtherProgramsFolderHold : public COtherProgram {
public:
    explicit COtherProgramsFolderHold(const QString& folder)
        : COtherProgram([folder]() -> std::function<bool()> {
              const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
              if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
                  return nullptr;
              return [fd] { return ::close(fd) == 0; };
          })
    {
    }
};

} // namespace tk_tests
