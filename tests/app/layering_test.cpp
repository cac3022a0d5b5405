// The libraries are layered: the top-level build lists the library folders in
// dependency order, and a folder's sources include only headers of folders listed
// before it (or its own). A header of a folder above (the shell's, say) would tie a
// lower library to one that depends on it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kRoot = QString::fromUtf8(TK_ROOT_DIR);

// The folders of TK_LIBRARY_DIRS in the order the top-level build lists them.
QStringList libraryFolders()
{
    QFile file(kRoot + QStringLiteral("/CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression list(QStringLiteral(R"(set\(TK_LIBRARY_DIRS\s+([^)]*)\))"));
    const QRegularExpressionMatch match = list.match(text);
    if (!match.hasMatch())
        return {};
    return match.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The listed folder a path lies in (the longest that matches), -1 for none.
int folderIndex(const QStringList& folders, const QString& path)
{
    int best = -1;
    for (int i = 0; i < folders.size(); ++i)
        if ((path == folders[i] || path.startsWith(folders[i] + u'/')) &&
            (best < 0 || folders[i].size() > folders[best].size()))
            best = i;
    return best;
}

} // namespace

TEST(Layering, EveryFolderIncludesOnlyFoldersListedBeforeIt)
{
    const QStringList folders = libraryFolders();
    ASSERT_GE(folders.size(), 10) << "TK_LIBRARY_DIRS not found in the top-level CMakeLists.txt";
    ASSERT_TRUE(folders.contains(QStringLiteral("app")));
    const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                     QRegularExpression::MultilineOption);
    QStringList wrong;
    int filesRead = 0;
    for (int own = 0; own < folders.size(); ++own) {
        QDirIterator it(kRoot + u'/' + folders[own], {"*.h", "*.hpp", "*.cpp", "*.inc", "*.cl"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(kRoot).relativeFilePath(path);
            // A nested folder listed on its own (engine/core inside engine) is its own library.
            if (folderIndex(folders, relative) != own)
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++filesRead;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = include.globalMatch(text); m.hasNext();) {
                const QString header = m.next().captured(1);
                const int target = folderIndex(folders, header);
                if (target > own)
                    wrong << relative + QStringLiteral(" includes ") + header;
            }
        }
    }
    EXPECT_GT(filesRead, 100);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}
