/*
 * Checks how a text message becomes a load of one image, a list of images, a project or an import
 * list, and how an import list's XML and the files it names are then examined.
 * interpretMessageText is tried with names of files that need not exist, readImportList turns the
 * XML into full paths, and checkImageFiles sorts those paths into readable ones and rejected ones
 * with a reason. The import list tests write real files to temporary folders, because reading and
 * checking depend on what is on disk.
 */
#include "io/message_interpreter.h"
#include "io_test_util.h"
#include "tests/hostile_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lists are cut after an image suffix, not at each space, so "D:/My Photos/a.jpg D:/My
// Photos/b.jpg" gives two paths. The end of the text decides for .lif even when .jpg comes earlier
// in the name. Image suffixes are matched in either case, the project suffix just as written.
TEST(MessageInterpreter, TextsDecideOneLoad)
{
    using K = SMessageDecision::Kind;
    struct Case {
        QString text;
        K kind;
        QStringList paths; // the image list, or the one path
        bool raw;
    } cases[] = {
        {"", K::Nothing, {}, false},
        {"D:\\Bilder\\a.JPG", K::Image, {"D:/Bilder/a.JPG"}, false},
        {"D:/My Photos/a.jpg D:/My Photos/b.jpg", K::ImageList, {"D:/My Photos/a.jpg", "D:/My Photos/b.jpg"}, false},
        {"a.jpg b.jpg c.tif", K::ImageList, {"a.jpg", "b.jpg", "c.tif"}, false},
        {"a.jpeg b.jpeg", K::ImageList, {"a.jpeg", "b.jpeg"}, false},
        {"a.tif32 b.tif32", K::ImageList, {"a.tif32", "b.tif32"}, false},
        {"a.jpg b.tif", K::ImageList, {"a.jpg", "b.tif"}, false},
        {"-rawdevelopment /raw/shot.CR2", K::Image, {"/raw/shot.CR2"}, true},
        {"/p/x.tavrinProject", K::Project, {"/p/x.tavrinProject"}, false},
        {"/p/x.TAVRINPROJECT", K::Nothing, {"/p/x.TAVRINPROJECT"}, false},
        {"/lists/a.jpg.lif", K::ImportList, {"/lists/a.jpg.lif"}, false},
        {"/docs/readme.txt", K::Nothing, {"/docs/readme.txt"}, false},
        // The program's own JPEG 2000 result, alone and in a list.
        {"/r/Ergebnis.JP2", K::Image, {"/r/Ergebnis.JP2"}, false},
        {"/r/a.jp2 /r/b.jp2", K::ImageList, {"/r/a.jp2", "/r/b.jp2"}, false},
        // Text after the last image is one more entry, checked by the load.
        {"a.jpg b.jpg notes", K::ImageList, {"a.jpg", "b.jpg", "notes"}, false},
        {"a.jpg notes.txt", K::ImageList, {"a.jpg", "notes.txt"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const SMessageDecision d = interpretMessageText(c.text);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.rawDevelopment, c.raw);
        if (c.kind == K::ImageList) {
            EXPECT_EQ(d.paths, c.paths);
        } else if (!c.paths.isEmpty()) {
            // A text judged Nothing can still carry its path, as readme.txt does; the empty text
            // leaves it empty.
            EXPECT_EQ(QStringList{d.path}, c.paths);
        } else {
            EXPECT_TRUE(d.path.isEmpty());
        }
    }
    // One .pfm file counts as coming from a plugin, a list of them does not.
    EXPECT_TRUE(interpretMessageText("/x/a.pfm").fromPlugin);
    EXPECT_FALSE(interpretMessageText("/x/a.pfm /x/b.pfm").fromPlugin);
    EXPECT_EQ(messageImageSuffixes().size(), 45);
}

namespace {

// The file is closed on return, so its content is complete for the caller.
QString writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

} // namespace

TEST(MessageInterpreter, ImportListOrderCountAndEscapes)
{
    QTemporaryDir dir;
    // The count of 3 admits Image0000 to Image0002, so d.tif drops out, and so does early.tif,
    // which stands before the count. The others keep document order, even c.tif from a nested
    // element. The path is unescaped twice: XML turns &amp;amp; into &amp;, and the reader turns
    // that into &.
    const QString lif = writeFile(dir.path() + "/import list ä.lif",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Export><Image0000>early.tif</Image0000>"
        "<SourceApplication>Lightroom</SourceApplication><ImportPath>/tmp/Fotos &amp;amp; Reisen</ImportPath>"
        "<SourcePath>NA</SourcePath><ImageCount>3</ImageCount><Deep><Image0002>c.tif</Image0002></Deep>"
        "<Image0000>a.tif</Image0000><Image0001>b.tif</Image0001><Image0003>d.tif</Image0003></Export>");
    const SImportList l = readImportList(lif);
    EXPECT_FALSE(l.xmlError);
    EXPECT_EQ(l.sourceApplication, "Lightroom");
    EXPECT_EQ(l.imageCount, 3);
    EXPECT_EQ(l.importPath, "/tmp/Fotos & Reisen");
    EXPECT_TRUE(l.sourcePath.isEmpty());
    EXPECT_EQ(l.images, (QStringList{"/tmp/Fotos & Reisen/c.tif", "/tmp/Fotos & Reisen/a.tif",
                                     "/tmp/Fotos & Reisen/b.tif"}));

    // A count that is no number reads as 0 and so admits no image; the source path gains a closing
    // slash.
    const SImportList s = readImportList(writeFile(dir.path() + "/s.lif",
        "<L><SourcePath>/src/dir</SourcePath><ImageCount>x</ImageCount><Image0000>a</Image0000></L>"));
    EXPECT_EQ(s.sourcePath, "/src/dir/");
    EXPECT_EQ(s.imageCount, 0);
    EXPECT_TRUE(s.images.isEmpty());

    // Broken XML keeps what was read before the error; a missing file reads as empty.
    const SImportList b = readImportList(writeFile(dir.path() + "/b.lif",
        "<L><SourceApplication>Photoshop</SourceApplication><ImageCount>1</ImageCount><Oops"));
    EXPECT_TRUE(b.xmlError);
    EXPECT_EQ(b.sourceApplication, "Photoshop");
    EXPECT_TRUE(readImportList(dir.path() + "/none.lif").images.isEmpty());
}

TEST(MessageInterpreter, ImportListsThatArePipesDevicesFoldersLinkLoopsOrNestedWithoutEndAreNotRead)
{
    hostile::CPaths paths(QStringLiteral(".lif"));
    std::vector<hostile::SPath> cases = paths.paths();
    // The nesting comes after a valid count, yet the count expected is 0, whereas XML that breaks
    // off keeps the values read earlier.
    const QString deep = writeFile(paths.dir() + "/deep.lif",
        "<L><ImageCount>1</ImageCount><ImportPath>/tmp</ImportPath>" + QByteArray("<x>").repeated(100000) +
            "<Image0000>a.tif</Image0000>" + QByteArray("</x>").repeated(100000) + "</L>");
    cases.push_back({"nested 100000 levels", deep});
    for (const hostile::SPath& p : cases) {
        SCOPED_TRACE(p.name);
        SImportList l;
        // A value from before the call, to show that the result replaces it.
        l.imageCount = 7;
        ASSERT_TRUE(paths.RunBounded([&] { l = readImportList(p.path); }));
        EXPECT_TRUE(l.xmlError);
        EXPECT_EQ(l.imageCount, 0);
        EXPECT_TRUE(l.images.isEmpty());
    }
}

TEST(MessageInterpreter, ListWithBadEntriesOpensTheRestAndReportsTheOthers)
{
    QTemporaryDir dir;
    const QString photos = QString(TK_SAMPLE_PHOTOS);
    ASSERT_TRUE(QDir(dir.path()).mkpath("Bilder mit Ümlaut"));
    const QString good = dir.path() + "/Bilder mit Ümlaut/a b.png";
    ASSERT_TRUE(QFile::copy(photos + "/coffee.png", good));
    const QString link = dir.path() + "/link.png";
    ASSERT_TRUE(QFile::link(good, link));
    const QString text = writeFile(dir.path() + "/notes.png", "plain text");
    const QString locked = dir.path() + "/locked.png";
    ASSERT_TRUE(QFile::copy(photos + "/chelsea.png", locked));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const bool lockedReadable = QFileInfo(locked).isReadable(); // the superuser reads anyway
    const QString missing = dir.path() + "/missing.jpg";

    // The list arrives as an import list naming the files.
    const QString lif = writeFile(dir.path() + "/l.lif",
        ("<L><ImageCount>5</ImageCount><ImportPath>" + dir.path() +
         "</ImportPath><Image0000>Bilder mit Ümlaut/a b.png</Image0000><Image0001>link.png</Image0001>"
         "<Image0002>notes.png</Image0002><Image0003>locked.png</Image0003><Image0004>missing.jpg</Image0004></L>")
            .toUtf8());
    const SImportList l = readImportList(lif);
    ASSERT_EQ(l.images.size(), 5);
    const SFileCheck c = checkImageFiles(l.images);
    // Both good and link are expected: a link is listed under its own path, not its target's.
    QStringList wantReadable{good, link};
    if (lockedReadable)
        wantReadable << locked;
    EXPECT_EQ(c.readable, wantReadable);
    // ASSERT, since the entries are indexed below. Rejections follow the order of the list:
    // notes.png, locked.png if unreadable, missing.jpg.
    ASSERT_EQ(c.rejected.size(), lockedReadable ? 2 : 3);
    // The name says PNG, but the content decides.
    EXPECT_EQ(c.rejected.first(), text + ": Datei ist kein Bild");
    EXPECT_EQ(c.rejected.last(), missing + ": Datei nicht gefunden");
    if (!lockedReadable) {
        EXPECT_EQ(c.rejected[1], locked + ": Datei nicht lesbar");
    }
    // Reading never changes the files named.
    EXPECT_TRUE(QFileInfo(good).isFile());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
}
