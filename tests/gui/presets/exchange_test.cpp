// Import and export: the check of a file from outside (codes 0 to 6, the version
// gate, hostile files), the report with its sections and escaped names, the copy
// under the next user number, and export as a user preset that imports back.

#include "tests/gui/presets/presets_test_util.h"

#include <QTextDocument>

using namespace PresetsTest;

namespace {

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WritePreset(m_folders.factory("a"), "vintage", "Alt", Sepia(0.6f), 10);
        WritePreset(m_folders.userFile(0), "user", "Meins", Greyscale(), 20);
    }
    // A preset file with the given header lines and one entry.
    QString Offered(const QString& name, const QByteArray& header)
    {
        const QString path = m_dir.path() + "/" + name;
        CPostProcessing chain;
        chain.m_vOperators = Sepia(0.4f);
        EXPECT_TRUE(chain.SaveAs(path, false));
        // The body as written, the header replaced.
        QByteArray body = ReadText(path).toUtf8();
        body = body.mid(body.indexOf("\n[Operator_"));
        WriteText(path, "[General]\n" + header + body);
        return path;
    }
    CPresetFolders m_folders;
    CProgramEnvironment m_program;
    QTemporaryDir m_dir;
};

const QByteArray kHeader = "TimeStamp=77\nDisplayName=Neu\nCategory=vintage\n";
const QByteArray kVersion = "VersionFamily=6\nVersionMajor=3\nVersionMinor=21\n";

} // namespace

TEST_F(ExchangeTest, CheckGivesTheCodeOfEachKindOfFile)
{
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    const QString folder = m_dir.path() + "/";
    QByteArray big(5 * 1024 * 1024, 'a');
    big.append('\n');
    WriteText(folder + "big.ini", "[General]\nTimeStamp=1\nDisplayName=" + big);
    WriteText(folder + "empty.ini", "");
    static const char binary[] = "[General]\nTimeStamp=1\0\x02\x03\n";
    WriteText(folder + "binary.ini", QByteArray(binary, sizeof(binary) - 1));
    WriteText(folder + "object.ini", "[General]\nTimeStamp=1\nDisplayName=@Variant(\\0\\0\\0\\x7f)\nCategory=x\n");
    // Cut short inside the header: the name and the category never arrived.
    const QString cut = folder + "cut.ini";
    WriteText(cut, "[General]\nTimeStamp=77\nDispl");
    QFile::copy(m_folders.factory("a"), folder + "tavrinpp_v2_a.ini");

    const struct {
        QString path;
        int code;
    } cases[] = {
        {Offered("ok.ini", kHeader + kVersion + "VersionBuild=2375\n"), 0},
        {Offered("noversion.ini", kHeader), 0},
        {Offered("nobuild.ini", kHeader + kVersion), 0}, // version not tested without all four keys
        {Offered("notime.ini", "DisplayName=Neu\nCategory=vintage\n"), 1},
        {Offered("noname.ini", "TimeStamp=77\nCategory=vintage\n"), 2},
        {Offered("nocat.ini", "TimeStamp=77\nDisplayName=Neu\n"), 3},
        {Offered("notimenocat.ini", "DisplayName=Neu\n"), 3},
        {Offered("family5.ini", kHeader + "VersionFamily=5\nVersionMajor=1\nVersionMinor=0\nVersionBuild=0\n"), 4},
        {Offered("build2376.ini", kHeader + kVersion + "VersionBuild=2376\n"), 4},
        {Offered("minor22.ini", kHeader + "VersionFamily=6\nVersionMajor=3\nVersionMinor=22\nVersionBuild=0\n"), 4},
        {Offered("future.ini", kHeader + "VersionFamily=6\nVersionMajor=999999999999\nVersionMinor=0\nVersionBuild=0\n"), 4},
        {Offered("faultyfuture.ini", "DisplayName=x\nVersionFamily=6\nVersionMajor=4\nVersionMinor=0\nVersionBuild=0\n"), 4},
        {Offered("tavrinpp_va_addon.ini", kHeader), 6},
        {folder + "tavrinpp_v2_a.ini", 5},    // a factory preset
        {m_folders.userFile(0), 5},           // a user preset of the per-user folder
        {folder + "missing.ini", 3},
        {folder + "empty.ini", 3},
        {folder + "big.ini", 3},
        {folder + "binary.ini", 3},
        {folder + "object.ini", 3},
        {cut, 3},
        {folder, 3}, // a folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(dock.checkImportPreset(c.path), c.code) << c.path.toStdString();
    EXPECT_EQ(dock.presetCount(), 2); // checking changes nothing
}

TEST_F(ExchangeTest, ImportCopiesAcceptedFilesAndReportsEveryFileAsText)
{
    const QString ok = Offered("neu.ini", kHeader);
    const QString again = m_dir.path() + "/neu_again.ini";
    QFile::copy(ok, again);
    const QString markup = Offered("<b>fett<script>x().ini", "DisplayName=x\n");
    const QString future = Offered("zukunft.ini", kHeader + kVersion + "VersionBuild=9999\n");

    HDRMainWindow window(-1, WritePhoto(m_dir.path() + "/photo.jpg"), QStringLiteral("Debian"));
    HDRPresetsDockWidget* dock = DockOf(window);
    ASSERT_EQ(dock->presetCount(), 2);
    CDialogAnswers answers;
    answers.folder = m_dir.path();
    answers.fileNames = "\"neu.ini\" \"neu_again.ini\" \"<b>fett<script>x().ini\" \"zukunft.ini\"";
    dock->importButton()->click();
    EXPECT_EQ(answers.fileDialogs, 1);
    EXPECT_EQ(answers.boxes, 1);

    // One copy under the next user number, added, applied and highlighted.
    ASSERT_EQ(dock->presetCount(), 3);
    HDRPresetGroupBox* tile = dock->getPreset(2);
    EXPECT_EQ(tile->m_pPostProcessing->GetFilePath(), m_folders.userFile(1));
    EXPECT_EQ(ReadText(m_folders.userFile(1)), ReadText(ok));
    EXPECT_EQ(window.m_pCurrentPostProcessing, tile->m_pPostProcessing);
    EXPECT_TRUE(tile->isHighlighted());

    const QString report = dock->lastImportReport();
    EXPECT_EQ(report, QStringLiteral("<font color=\"#5fbf5f\">Importierte Presets:<br/> - neu.ini</font><br/><br/>"
                                     "<font color=\"#bf5f5f\">Bereits vorhandene Presets:<br/> - neu_again.ini</font>"
                                     "<br/><br/><font color=\"#bf5f5f\">Inkompatible Presets:<br/> -  zukunft.ini</font>"
                                     "<br/><br/><font color=\"#bf5f5f\">Fehlerhafte Presets:<br/> - "
                                     "&lt;b&gt;fett&lt;script&gt;x().ini</font>"));
    // As the user reads it: the file name as written, no bold text, no script.
    QTextDocument shown;
    shown.setHtml(answers.lastBoxText);
    EXPECT_TRUE(shown.toPlainText().contains(QStringLiteral("<b>fett<script>x().ini")));

    // A cancelled dialog imports nothing and shows no report.
    answers.fileNames.clear();
    dock->importButton()->click();
    EXPECT_EQ(answers.boxes, 1);
    EXPECT_EQ(dock->presetCount(), 3);
}

TEST_F(ExchangeTest, ExportedFactoryPresetImportsBackAsAUserPreset)
{
    HDRMainWindow window(-1, WritePhoto(m_dir.path() + "/photo.jpg"), QStringLiteral("Debian"));
    HDRPresetsDockWidget* dock = DockOf(window);
    CDialogAnswers answers;
    answers.folder = m_dir.path();

    // Without a highlighted tile no dialog opens.
    dock->resetLabelHighlights();
    dock->exportButton()->click();
    EXPECT_EQ(answers.fileDialogs, 0);

    QTest::mouseClick(dock->getPreset(0)->m_pPreviewLabel, Qt::LeftButton);
    answers.fileNames = QStringLiteral("export_factory.ini");
    const uint32_t before = CPostProcessing::GetTimeStamp();
    dock->exportButton()->click();
    const QString exported = m_dir.path() + "/export_factory.ini";
    ASSERT_TRUE(QFile::exists(exported));
    {
        QSettings written(exported, QSettings::IniFormat);
        EXPECT_EQ(written.value("Category").toString(), QStringLiteral("user"));
        EXPECT_GE(written.value("TimeStamp").toUInt(), before);
        EXPECT_EQ(written.value("DisplayName").toString(), QStringLiteral("Alt"));
    }
    // The tile and its chain are unchanged.
    EXPECT_EQ(dock->getPreset(0)->m_pPostProcessing->m_strCategory, QStringLiteral("vintage"));
    EXPECT_EQ(dock->getPreset(0)->m_pPostProcessing->GetFilePath(), m_folders.factory("a"));
    EXPECT_EQ(dock->checkImportPreset(exported), ePRESET_IMPORT_OK);

    // An exported user preset is already present.
    QTest::mouseClick(dock->getPreset(1)->m_pPreviewLabel, Qt::LeftButton);
    answers.fileNames = QStringLiteral("export_user.ini");
    dock->exportButton()->click();
    EXPECT_EQ(dock->checkImportPreset(m_dir.path() + "/export_user.ini"), ePRESET_IMPORT_PRESENT);

    answers.fileNames = QStringLiteral("export_factory.ini");
    dock->importButton()->click();
    ASSERT_EQ(dock->presetCount(), 3);
    EXPECT_EQ(dock->getPreset(2)->m_pPostProcessing->m_strCategory, QStringLiteral("user"));
    EXPECT_TRUE(dock->getPreset(2)->m_bUserPreset);
    EXPECT_EQ(dock->getPreset(2)->title(), QStringLiteral("user Alt"));
}
