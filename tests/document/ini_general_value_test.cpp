// The general group's key read from bytes gives what the settings reader gives for
// the same bytes in a file: a table of the forms a hand-edited project file takes,
// then random texts built from the pieces the reader treats specially.

#include "document/ini_general_value.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

struct SReader {
    bool wellFormed;
    bool present;
    QString text;
};

// What QSettings makes of the bytes, read from a file of their own (a new name each
// time: the reader keeps what it read of a name).
SReader readBySettings(const QTemporaryDir& dir, const QByteArray& bytes, const QString& key)
{
    static int serial = 0;
    const QString path = dir.path() + QStringLiteral("/%1.ini").arg(++serial);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    const bool wellFormed = settings.status() == QSettings::NoError;
    return {wellFormed, settings.contains(key), settings.value(key).toString()};
}

void expectSame(const QTemporaryDir& dir, const QByteArray& bytes, const QString& key = QStringLiteral("SaveToken"))
{
    const SReader expected = readBySettings(dir, bytes, key);
    const Document::SIniGeneralValue got = Document::ReadIniGeneralValue(bytes, key);
    const std::string shown = QString::fromLatin1(bytes.toPercentEncoding(" =[];\"\\,@()%")).toStdString();
    EXPECT_EQ(got.wellFormed, expected.wellFormed) << shown;
    EXPECT_EQ(got.present, expected.present) << shown;
    EXPECT_EQ(got.text, expected.text) << shown;
}

} // namespace

TEST(IniGeneralValue, TheFormsOfAHandEditedProjectFileReadAsTheSettingsReaderReadsThem)
{
    QTemporaryDir dir;
    const QByteArray t1 = "0123456789abcdef";
    const QByteArray t2 = "fedcba9876543210";
    const QList<QByteArray> cases = {
        // As the program writes it, and with Windows line ends.
        "[General]\nVersion=200\nSaveToken=" + t1 + "\n\n[ExposureSeries]\nSize=1\n",
        "[General]\r\nVersion=200\r\nSaveToken=" + t1 + "\r\n\r\n[ExposureSeries]\r\nSize=1\r\n",
        "[General]\rSaveToken=" + t1 + "\r",
        // The key as the file's first line, without a section, and with no line end.
        "SaveToken=" + t1 + "\n[General]\nVersion=200\n",
        "SaveToken=" + t1,
        // Blanks around the key and the value.
        "[General]\n  SaveToken  =  " + t1 + "  \n",
        "[General]\n\tSaveToken\t=\t" + t1 + "\t\n",
        // Under another group, or a group whose name resembles the general one.
        "[ExposureSeries]\nSaveToken=" + t1 + "\n",
        "[%General]\nSaveToken=" + t1 + "\n",
        "[general]\nSaveToken=" + t1 + "\n",
        "[ GENERAL ]\nSaveToken=" + t1 + "\n",
        "[General]\nExposureSeries\\SaveToken=" + t1 + "\n",
        "[]\nSaveToken=" + t1 + "\n",
        // Repeated: the last one counts, also across two general sections.
        "[General]\nSaveToken=" + t1 + "\nSaveToken=" + t2 + "\n",
        "[General]\nSaveToken=" + t2 + "\nSaveToken=" + t1 + "\n",
        "[General]\nSaveToken=" + t1 + "\n[Other]\nx=1\n[General]\nSaveToken=" + t2 + "\n",
        "SaveToken=" + t1 + "\n[Other]\nSaveToken=" + t2 + "\n",
        // Case, escapes in the key, comments and quotes.
        "[General]\nsavetoken=" + t1 + "\n",
        "[General]\nSave%54oken=" + t1 + "\n",
        "[General]\nSave%U0054oken=" + t1 + "\n",
        "[General]\nSaveToken=" + t1 + " ; the last save\n",
        "[General]\n;SaveToken=" + t1 + "\n",
        "[General]\n  ; SaveToken=" + t1 + "\nSaveToken=" + t2 + "\n",
        "[General]\nSaveToken=\"" + t1 + "\"\n",
        "[General]\nSaveToken=\" " + t1 + " \"\n",
        "[General]\nSaveToken=\"" + t1 + "\nrest\"\n",
        "[General]\nSaveToken=" + t1 + ", " + t2 + "\n",
        "[General]\nSaveToken=\"" + t1 + ", " + t2 + "\"\n",
        "[General]\nSaveToken=" + t1.left(8) + "\\\n" + t1.mid(8) + "\n",
        "[General]\nSaveToken=\\x30123456789abcdef\n",
        "[General]\nSaveToken=\\060123456789abcdef\n",
        "[General]\nSaveToken=@String(" + t1 + ")\n",
        "[General]\nSaveToken=@ByteArray(" + t1 + ")\n",
        "[General]\nSaveToken=@@" + t1 + "\n",
        "[General]\nSaveToken=@Invalid()\n",
        "[General]\nSaveToken=@Rect(1 2 3 4)\n",
        "[General]\nSaveToken=@Rect(1 2)\n",
        "[General]\nSaveToken\n",
        "[General]\nSaveToken=\n",
        "[General]\n=" + t1 + "\n",
        "[General]\nSave\"Tok=en\"=" + t1 + "\n",
        // Format errors: a section without its bracket.
        "[General\nSaveToken=" + t1 + "\n",
        "SaveToken=" + t1 + "\n[Other\n",
        // A byte order mark: at the start it belongs to the first line, so blanks
        // after it stay in that line's key; before a key it is dropped, at the start
        // and later, also where the key repeats.
        "\xef\xbb\xbf[General]\nSaveToken=" + t1 + "\n",
        "\xef\xbb\xbfSaveToken=" + t1 + "\n",
        "\xef\xbb\xbf\vSaveToken=" + t1 + "\n",
        "\xef\xbb\xbf SaveToken=" + t1 + "\n",
        "\xef\xbb\xbf\n\vSaveToken=" + t1 + "\n",
        "\xef\xbb\xbf  [Other]\nSaveToken=" + t1 + "\n",
        "\xef\xbb\xbf\xef\xbb\xbf[General]\nSaveToken=" + t1 + "\n",
        "\v\xef\xbb\xbfSaveToken=" + t1 + "\n",
        "[General]\nVersion=200\n\xef\xbb\xbfSaveToken=" + t1 + "\n",
        "[General]\nSaveToken=" + t1 + "\n\xef\xbb\xbfSaveToken=" + t2 + "\n",
        "[General]\n \xef\xbb\xbfSaveToken=" + t1 + "\n",
        "[General]\n\xef\xbb\xbf SaveToken=" + t1 + "\n",
        "[General]\n\xef\xbb\xbf\xef\xbb\xbfSaveToken=" + t1 + "\n",
        "[General]\n\xef\xbb\xbf[General]\nSaveToken=" + t1 + "\n",
        // Text that is no INI at all.
        QByteArray(2, '\0') + "SaveToken=" + t1,
        "",
    };
    for (const QByteArray& bytes : cases)
        expectSame(dir, bytes);
}

// Random texts from the pieces the reader treats specially: every one reads as the
// settings reader reads it.
TEST(IniGeneralValue, RandomTextsReadAsTheSettingsReaderReadsThem)
{
    QTemporaryDir dir;
    const QList<QByteArray> pieces = {
        "SaveToken", "Save%54oken", "savetoken", "Other", "=", "=", "\n", "\r\n", "\r", " ", "\t", ";", "\"", "\\",
        ",", "[General]", "[general]", "[%General]", "[Other]", "[", "]", "0123456789abcdef", "fedcba9876543210",
        "@String(", "@ByteArray(", "@@", ")", "\\x41", "\\101", "\\n", "\xc3\xa4", "%", "%U0053",
        "\xef\xbb\xbfSaveToken", "\xef\xbb\xbf", "\v",
    };
    QRandomGenerator random(20261217);
    for (int round = 0; round < 3000; ++round) {
        // A third of the texts start with a byte order mark.
        QByteArray bytes = round % 3 == 0 ? "\xef\xbb\xbf" : "";
        const int count = int(random.bounded(1, 24));
        for (int i = 0; i < count; ++i)
            bytes += pieces[int(random.bounded(qsizetype(pieces.size())))];
        expectSame(dir, bytes);
        if (HasFailure())
            return;
    }
}
