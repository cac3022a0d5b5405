// Stand-in for the application: records how it was started (arguments, open
// descriptors, its session and parent) into the file named by
// TK_RECORD_FILE, then ends.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const char* pszRecord = std::getenv("TK_RECORD_FILE");
    if (!pszRecord)
        return 2;
    std::string strText = "argc=" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i)
        strText += "arg" + std::to_string(i) + "=" + argv[i] + "\n";

    std::string strFds;
    if (DIR* pDir = opendir("/proc/self/fd"))
    {
        int iOwn = dirfd(pDir);
        while (dirent* pEntry = readdir(pDir))
        {
            if (pEntry->d_name[0] == '.')
                continue;
            int iFd = std::atoi(pEntry->d_name);
            if (iFd == iOwn)
                continue;
            strFds += (strFds.empty() ? "" : ",") + std::to_string(iFd);
        }
        closedir(pDir);
    }
    strText += "fds=" + strFds + "\n";
    strText += "sid=" + std::to_string(getsid(0)) + "\n";
    strText += "ppid=" + std::to_string(getppid()) + "\n";

    // Written under another name and renamed, so a reader never sees half a record.
    std::string strTemp = std::string(pszRecord) + ".part";
    FILE* pFile = std::fopen(strTemp.c_str(), "wb");
    if (!pFile)
        return 3;
    std::fwrite(strText.data(), 1, strText.size(), pFile);
    std::fclose(pFile);
    return std::rename(strTemp.c_str(), pszRecord) == 0 ? 0 : 4;
}
