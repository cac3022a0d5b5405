// The one road for files from outside: what is read, what is refused and why, the
// size limits, and the nesting pre-scan of XML.
#include "engine/core/mp_outside_file.h"

#include "tests/hostile_paths.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

// Returns the path so that a file can be written and named in one statement. The check is an
// EXPECT because ASSERT cannot be used in a function that returns a value. The destructor of f
// closes the file, so the bytes are written out before the caller reads them.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

// The depth is the number of elements open at once: 2 gives <a><a></a></a>.
QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

} // namespace

TEST(OutsideFiles, HostilePathsAreRefusedWithoutBlocking)
{
    hostile::CPaths paths(QStringLiteral(".ini"));
    for (const hostile::SPath& p : paths.paths()) {
        SCOPED_TRACE(p.name);
        SOutsideFile checked, read, xml;
        // Both start with content, so finding them empty afterwards shows that a refused read
        // clears the caller's buffer rather than leaving old bytes in it.
        QByteArray bytes("x"), xmlBytes("x");
        // All three entry points run inside the bounded call, so a path that made one of them wait
        // would fail the test here. ASSERT ends the test at that point, before results that may be
        // incomplete are compared.
        ASSERT_TRUE(paths.RunBounded([&] {
            checked = MP_CheckOutsideFile(p.path, EOutsideFileKind::Preset);
            read = MP_ReadOutsideFile(p.path, EOutsideFileKind::Preset, &bytes);
            xml = MP_ReadOutsideXml(p.path, EOutsideFileKind::Catalogue, &xmlBytes);
        }));
        for (const SOutsideFile& f : {checked, read, xml}) {
            EXPECT_EQ(f.status, EOutsideFileStatus::NotRegular);
            EXPECT_EQ(f.reason(), QStringLiteral("not a regular file"));
        }
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_TRUE(xmlBytes.isEmpty());
    }
}

TEST(OutsideFiles, RegularFilesLinksMissingFilesAndLimits)
{
    QTemporaryDir dir;
    const QString plain = writeFile(dir.filePath("plain.ini"), "[General]\nA=1\n");
    const QString empty = writeFile(dir.filePath("empty.ini"), QByteArray());
    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(plain, link));
    const QString dangling = dir.filePath("dangling.ini");
    ASSERT_TRUE(QFile::link(dir.filePath("gone.ini"), dangling));
    // One byte past the limit, and exactly at it (sparse: no disk space is used).
    const qint64 limit = MP_OutsideFileLimit(EOutsideFileKind::Preset);
    const QString atLimit = dir.filePath("at.ini"), pastLimit = dir.filePath("past.ini");
    for (const auto& [path, size] : {std::pair{atLimit, limit}, std::pair{pastLimit, limit + 1}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
    const QString unreadable = writeFile(dir.filePath("locked.ini"), "A=1\n");
    // Takes away the right to read. Root is not held back by permission bits, so the expected
    // result for this file depends on the effective user: Ok with 4 bytes for root, Unreadable
    // otherwise.
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const bool root = ::geteuid() == 0;

    struct Case {
        const char* name;
        QString path;
        EOutsideFileStatus status;
        // For a file past the limit this is the size reported back, although no bytes are handed
        // over. For missing and unreadable files the size is not compared.
        qint64 size;
    } cases[] = {
        {"plain", plain, EOutsideFileStatus::Ok, 14},
        {"empty", empty, EOutsideFileStatus::Ok, 0},
        {"link", link, EOutsideFileStatus::Ok, 14},
        {"at the limit", atLimit, EOutsideFileStatus::Ok, limit},
        {"past the limit", pastLimit, EOutsideFileStatus::TooLarge, limit + 1},
        {"missing", dir.filePath("none.ini"), EOutsideFileStatus::Missing, 0},
        {"empty path", QString(), EOutsideFileStatus::Missing, 0},
        {"dangling link", dangling, EOutsideFileStatus::Missing, 0},
        {"below a file", plain + "/x.ini", EOutsideFileStatus::Missing, 0},
        {"unreadable", unreadable, root ? EOutsideFileStatus::Ok : EOutsideFileStatus::Unreadable, root ? 4 : 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        const SOutsideFile read = MP_ReadOutsideFile(c.path, EOutsideFileKind::Preset, &bytes);
        EXPECT_EQ(read.status, c.status);
        // Bytes reach the caller on success alone. The plain file expects 14: ten for the section
        // line and four for the entry, line ends included.
        EXPECT_EQ(bytes.size(), read.ok() ? c.size : 0);
        if (read.ok() || read.status == EOutsideFileStatus::TooLarge)
            EXPECT_EQ(read.size, c.size);
        if (c.status == EOutsideFileStatus::Ok)
            EXPECT_EQ(read.path, QFileInfo(c.path).canonicalFilePath()); // links resolved
        else
            EXPECT_TRUE(bytes.isEmpty());
        // The check alone tells the same (it does not open the file).
        if (c.status != EOutsideFileStatus::Unreadable)
            EXPECT_EQ(MP_CheckOutsideFile(c.path, EOutsideFileKind::Preset).status, c.status);
    }
    QByteArray bytes;
    EXPECT_EQ(MP_ReadOutsideFile(pastLimit, EOutsideFileKind::Preset, &bytes).reason(),
              QStringLiteral("the file is too large (%1 bytes)").arg(limit + 1));
    // The limits differ by kind: a picture may be far larger than a preset.
    EXPECT_TRUE(MP_CheckOutsideFile(pastLimit, EOutsideFileKind::Image).ok());
}

TEST(OutsideFiles, XmlNestedBeyondTheLimitIsRefusedBeforeParsing)
{
    // The limit itself is still allowed; one level more is refused.
    EXPECT_TRUE(MP_XmlNestingWithin(nested(MP_MAX_XML_DEPTH)));
    EXPECT_FALSE(MP_XmlNestingWithin(nested(MP_MAX_XML_DEPTH + 1)));
    // Malformed XML is left to the parser, which names the fault.
    EXPECT_TRUE(MP_XmlNestingWithin("<a><b></a>"));
    EXPECT_TRUE(MP_XmlNestingWithin(QByteArray()));
    // Deep nesting that never closes is refused as it is read, whatever its depth.
    QElapsedTimer timer;
    // One clock covers both scans below, so together they have five seconds. A scan whose cost
    // grew with the square of the depth would be likely to exceed that.
    timer.start();
    EXPECT_FALSE(MP_XmlNestingWithin(QByteArray("<?xml version=\"1.0\"?>") + QByteArray("<a>").repeated(500000)));
    EXPECT_FALSE(MP_XmlNestingWithin(nested(100000)));
    EXPECT_LT(timer.elapsed(), 5000);

    QTemporaryDir dir;
    QByteArray bytes;
    const QString deep = writeFile(dir.filePath("deep.xml"), nested(100000));
    const SOutsideFile f = MP_ReadOutsideXml(deep, EOutsideFileKind::Catalogue, &bytes);
    EXPECT_EQ(f.status, EOutsideFileStatus::TooDeep);
    // The 256 is written out in the expected text, so a change of MP_MAX_XML_DEPTH has to be made
    // here as well.
    EXPECT_EQ(f.reason(), QStringLiteral("the XML nests deeper than 256 levels"));
    EXPECT_TRUE(bytes.isEmpty());
    // Two levels pass, and the bytes arrive unchanged: the nesting scan checks the text without
    // rewriting it. The buffer is the one the refused read left empty.
    const QString flat = writeFile(dir.filePath("flat.xml"), "<operators><operator/></operators>");
    EXPECT_TRUE(MP_ReadOutsideXml(flat, EOutsideFileKind::Catalogue, &bytes).ok());
    EXPECT_EQ(bytes, QByteArray("<operators><operator/></operators>"));
}
