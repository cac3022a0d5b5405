// The small framed panels of the RAW adjustment dialog: view options, histogram with
// grid, and the camera profile row with the profile folder it lists and writes.
#include "gui/raw/raw_module.h"

#include "document/exposure_series.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/kit_slider.h"
#include "gui/raw/raw_module_host.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// A null icon leaves the button blank until someone sets one. The preview mode button relies on
// this, because its icon depends on its state and is chosen in CRawModuleOptions::Refresh.
QPushButton* ToolButton(QWidget* parent, int size, const char* icon, const QString& toolTip)
{
    auto* b = new QPushButton(parent);
    b->setFixedSize(size, size);
    if (icon)
        b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
    b->setToolTip(GUI::ToolTipText(toolTip));
    return b;
}

// Takes 2 pixels off the bottom margin but stops at 0, because the starting margin comes from the
// layout and may already be small: 9 becomes 7, while 1 becomes 0.
void ReduceBottomMargin(QLayout* layout)
{
    QMargins m = layout->contentsMargins();
    m.setBottom(std::max(0, m.bottom() - 2));
    layout->setContentsMargins(m);
}

// Mixed into the name of a profile file to tag the files this program writes. It is
// a format tag, not a protection: anyone can compute it.
const char kProfileTag[] = "TkRawPrf";

void Print(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

// ---------------------------------------------------------------- options

CRawModuleOptions::CRawModuleOptions(QWidget* parent) : GUI::CSectionFrame(parent)
{
    // The translation context is passed by hand. It has to equal the first argument of the
    // QT_TRANSLATE_NOOP marks below, because the texts are extracted under that name and
    // translate() looks them up by it.
    auto T = [](const char* t) { return QCoreApplication::translate("CRawModuleOptions", t); };
    setFixedWidth(320);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    ReduceBottomMargin(layout);
    layout->addSpacing(2);
    m_pPreviewModeButton = ToolButton(
        this, 26, nullptr, T(QT_TRANSLATE_NOOP("CRawModuleOptions", "tooltip Raw Adjust Window Preview Mode")));
    m_pPreviewModeButton->setCheckable(true);
    m_pPreviewModeButton->hide();
    layout->addWidget(m_pPreviewModeButton, 0, Qt::AlignLeft | Qt::AlignTop);
    m_pSmoothTransformButton =
        ToolButton(this, 26, "RAWDisplayQuality",
                   T(QT_TRANSLATE_NOOP("CRawModuleOptions", "tooltip Raw Adjust Window Smooth Transform")));
    m_pSmoothTransformButton->setCheckable(true);
    layout->addWidget(m_pSmoothTransformButton, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addSpacing(6);
    m_pZoomSlider = new GUI::CSlider(this, T(QT_TRANSLATE_NOOP("CRawModuleOptions", "Zoom")),
                                     T(QT_TRANSLATE_NOOP("CRawModuleOptions", "-")),
                                     T(QT_TRANSLATE_NOOP("CRawModuleOptions", "+")));
    m_pZoomSlider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
    m_pZoomSlider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    m_pZoomSlider->SetResetValueNormalized(0.0f);
    // The start value is set before the connections at the end of the constructor, so OnZoom does
    // not run while the panel is still being built.
    m_pZoomSlider->SetValueNormalized(0.5f, true);
    m_pZoomSlider->SetTracking(true);
    m_pZoomSlider->setToolTip(
        GUI::ToolTipText(T(QT_TRANSLATE_NOOP("CRawModuleOptions", "tooltip Raw Adjust Window Zoom"))));
    layout->addWidget(m_pZoomSlider);
    layout->addSpacing(2);
    connect(m_pPreviewModeButton, &QPushButton::toggled, this, &CRawModuleOptions::OnPreviewModeEnable);
    connect(m_pSmoothTransformButton, &QPushButton::toggled, this, &CRawModuleOptions::OnSmoothTransformEnable);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CRawModuleOptions::OnZoom);
}

CRawModuleOptions::~CRawModuleOptions() = default;

// Copies the stored state into the widgets, the opposite direction to the slots below. The buttons
// are changed under a QSignalBlocker because setChecked emits toggled; without the block a mere
// refresh would run the slots and send out SigUpdate, and for the preview button SigResetZoom as
// well.
void CRawModuleOptions::Refresh()
{
    if (m_pPreviewModeButton->isChecked() != m_bPreviewMode) {
        const QSignalBlocker block(m_pPreviewModeButton);
        m_pPreviewModeButton->setChecked(m_bPreviewMode);
    }
    if (m_pSmoothTransformButton->isChecked() != m_bSmoothTransform) {
        const QSignalBlocker block(m_pSmoothTransformButton);
        m_pSmoothTransformButton->setChecked(m_bSmoothTransform);
    }
    m_pPreviewModeButton->setIcon(
        GUI::ThemeIcon(m_bPreviewMode ? QStringLiteral("RAWPreviewMode") : QStringLiteral("RAWPreviewMode_off")));
    // The image owns the zoom position and the slider only mirrors it. Without an image the slider
    // keeps its last position.
    if (g_pRawModule && g_pRawModule->m_pImage)
        m_pZoomSlider->SetValueNormalized(g_pRawModule->m_pImage->GetZoomSliderPos(), true);
}

// The new state is stored before the signals go out, so a receiver that reads m_bPreviewMode sees
// the new value. The zoom reset is sent ahead of the update. The button icon is not touched here;
// it follows at the next Refresh.
void CRawModuleOptions::OnPreviewModeEnable(bool bState)
{
    m_bPreviewMode = bState;
    emit SigResetZoom();
    emit SigUpdate(true, false);
}

void CRawModuleOptions::OnSmoothTransformEnable(bool bState)
{
    m_bSmoothTransform = bState;
    emit SigUpdate(false, false);
}

// Hands the slider position to the image, which does the conversion into a zoom. The update signal
// is sent even when there is no image, so receivers must cope with that case.
void CRawModuleOptions::OnZoom()
{
    if (g_pRawModule && g_pRawModule->m_pImage)
        g_pRawModule->m_pImage->SetZoomFromSlider(m_pZoomSlider->GetValueNormalized());
    emit SigUpdate(false, false);
}

// ---------------------------------------------------------------- histogram and grid

CRawModuleTopControls::CRawModuleTopControls(QWidget* parent) : GUI::CSectionFrame(parent)
{
    auto T = [](const char* t) { return QCoreApplication::translate("CRawModuleTopControls", t); };
    setFixedWidth(320);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    ReduceBottomMargin(layout);
    m_pHistogramm = new CRawModuleHistogramm(QSize(296, 118), this);
    m_pHistogramm->setFixedSize(296, 118);
    layout->addWidget(m_pHistogramm, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    row->addSpacing(2);
    m_pGridButton = ToolButton(this, 26, "RAWadjust_grid",
                               T(QT_TRANSLATE_NOOP("CRawModuleTopControls", "tooltip Raw Adjust Window Grid")));
    m_pGridButton->setCheckable(true);
    row->addWidget(m_pGridButton, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addSpacing(6);
    m_pGridSizeSlider = new GUI::CSlider(this, T(QT_TRANSLATE_NOOP("CRawModuleTopControls", "Größe")),
                                         T(QT_TRANSLATE_NOOP("CRawModuleTopControls", "-")),
                                         T(QT_TRANSLATE_NOOP("CRawModuleTopControls", "+")));
    m_pGridSizeSlider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #dfdfdf"));
    m_pGridSizeSlider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    m_pGridSizeSlider->SetResetValueNormalized(0.5f);
    // Starts from the value m_fGridSize already holds, so the slider and the member agree before
    // the first Refresh. The connection to OnGridSize is made further down.
    m_pGridSizeSlider->SetValueNormalized(m_fGridSize, true);
    m_pGridSizeSlider->SetTracking(true);
    m_pGridSizeSlider->setToolTip(
        GUI::ToolTipText(T(QT_TRANSLATE_NOOP("CRawModuleTopControls", "tooltip Raw Adjust Window Grid Size"))));
    row->addWidget(m_pGridSizeSlider);
    row->addSpacing(2);
    connect(m_pGridButton, &QPushButton::toggled, this, &CRawModuleTopControls::OnGridEnable);
    connect(m_pGridSizeSlider, &GUI::CSlider::SigValueChanged, this, &CRawModuleTopControls::OnGridSize);
}

CRawModuleTopControls::~CRawModuleTopControls() = default;

// Brings button and slider in line with m_bGrid and m_fGridSize. The button needs the signal block
// because setChecked would otherwise run OnGridEnable and request another update. The size slider
// can be used only while the grid is shown.
void CRawModuleTopControls::Refresh()
{
    if (m_pGridButton->isChecked() != m_bGrid) {
        const QSignalBlocker block(m_pGridButton);
        m_pGridButton->setChecked(m_bGrid);
    }
    m_pGridSizeSlider->SetEnabled(m_bGrid);
    m_pGridSizeSlider->SetValueNormalized(m_fGridSize, true);
}

// Only stores the flag and asks for an update. The enabled state of the size slider is left to
// Refresh, so it changes when Refresh is next called.
void CRawModuleTopControls::OnGridEnable(bool bState)
{
    m_bGrid = bState;
    emit SigUpdate(false, false);
}

void CRawModuleTopControls::OnGridSize()
{
    m_fGridSize = m_pGridSizeSlider->GetValueNormalized();
    emit SigUpdate(false, false);
}

// ---------------------------------------------------------------- camera profiles

CRawModuleProfileControls::CRawModuleProfileControls(QWidget* parent) : GUI::CSectionFrame(parent)
{
    auto T = [](const char* t) { return QCoreApplication::translate("CRawModuleProfileControls", t); };
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    m_pLayout = new QHBoxLayout();
    outer->addLayout(m_pLayout);
    m_pLayout->addStretch();
    m_pCountLabel = new QLabel(this);
    m_pLayout->addWidget(m_pCountLabel);
    m_pLayout->addSpacing(GUI::Scaled(11));
    m_pResetButton =
        ToolButton(this, 22, "Reset",
                   T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "tooltip Raw Adjust Window Reset To Profile")));
    m_pLayout->addWidget(m_pResetButton);
    m_pComboBox = new QComboBox(this);
    m_pComboBox->setToolTip(GUI::ToolTipText(
        T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "tooltip Raw Adjust Window List Of Profiles"))));
    m_pComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pComboBox->setMaxVisibleItems(30);
    m_pLayout->addWidget(m_pComboBox);
    m_pSaveButton =
        ToolButton(this, 22, "Save",
                   T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "tooltip Raw Adjust Window Save Profile")));
    m_pLayout->addWidget(m_pSaveButton);
    m_pLayout->addSpacing(GUI::Scaled(44));
    m_pAutoProfileButton = ToolButton(
        this, 22, "AutoProfile",
        T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "tooltip Raw Adjust Window Set Auto Profile")));
    m_pLayout->addWidget(m_pAutoProfileButton);
    m_pLayout->addStretch();
    connect(m_pAutoProfileButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnSetAutoProfile);
    // Changing the current entry from code also emits currentIndexChanged, so each setCurrentIndex
    // on this box loads a profile through OnProfileSelected unless signals are blocked, as
    // LoadProfiles does while it fills the list.
    connect(m_pComboBox, &QComboBox::currentIndexChanged, this, &CRawModuleProfileControls::OnProfileSelected);
    connect(m_pResetButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnResetToProfile);
    connect(m_pSaveButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnSaveProfile);
}

CRawModuleProfileControls::~CRawModuleProfileControls() = default;

// The result ends in a slash, so callers append a bare file name to it. The host may supply its
// own home path; without that hook the user's home directory is taken.
QString CRawModuleProfileControls::ProfileFolder()
{
    const Raw::SRawModuleHost& host = Raw::RawModuleHost();
    const QString home = host.homePath ? host.homePath() : QDir::homePath();
    return home + QStringLiteral("/Kelvanis Series/Camera Profiles/");
}

// The hash covers the file name, including its ".prf" suffix, and the tag, but not the stored
// values. The same content under another file name therefore has a different expected hash. The
// result is 32 lower-case hex digits.
QString CRawModuleProfileControls::MakeProfileHash(const QString& fileName)
{
    const QByteArray text = (fileName + QLatin1String(kProfileTag)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

// Compares the name stored inside the profile, not the file name, and is case-sensitive. With
// duplicate names the first one loaded wins. Returns -1 when nothing matches, so callers must test
// the result before using it as an index.
int CRawModuleProfileControls::FindProfileByName(const QString& name) const
{
    for (int i = 0; i < m_Profiles.size(); ++i)
        if (m_Profiles[i].Params.strName == name)
            return i;
    return -1;
}

// Runs the cheap tests first: size, then readability, then a scan for zero bytes, and only then
// the parser. On a false return params has not been touched, and the reason has been printed to
// the console. A true return means the text could be parsed; the hash is checked separately in
// LoadProfiles.
bool CRawModuleProfileControls::ReadProfileFile(const QString& fileName, const SRawModuleParams& defaults,
                                                SRawModuleParams& params)
{
    const QString path = ProfileFolder() + fileName;
    // A profile is a small text file from outside: anything large or binary is refused
    // whole before the settings reader sees it.
    QFile file(path);
    // QFile::size works by name before the file is opened. For a missing file it gives 0, so that
    // case passes here and is reported by the failed open below.
    if (file.size() > RAW_PROFILE_MAX_BYTES) {
        Print(QStringLiteral("Profile is too large: %1").arg(fileName));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Print(QStringLiteral("Profile can't be read: %1").arg(fileName));
        return false;
    }
    const QByteArray bytes = file.read(RAW_PROFILE_MAX_BYTES + 1);
    file.close();
    if (bytes.contains('\0')) {
        Print(QStringLiteral("Profile is no text file: %1").arg(fileName));
        return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        Print(QStringLiteral("Profile can't be parsed: %1").arg(fileName));
        return false;
    }
    params.Read(settings, defaults);
    return true;
}

// Returns true without writing when the entry has no file behind it, so callers can treat "nothing
// to save" like success. On a real failure the user gets a modal warning here, and callers need no
// message of their own.
bool CRawModuleProfileControls::WriteProfileFile(const SRawModuleProfileEntry& entry)
{
    if (entry.strFileName.isEmpty() || entry.strFileName == QLatin1String(RAW_MODULE_EMPTY))
        return true;
    // Creates missing parent folders too, and succeeds when the folder already exists, so no check
    // is needed before it.
    QDir().mkpath(ProfileFolder());
    bool ok = false;
    {
        // The settings store writes through a temporary file that replaces the old one,
        // so a failed write keeps the old profile.
        QSettings settings(ProfileFolder() + entry.strFileName, QSettings::IniFormat);
        entry.Params.Write(settings);
        // QSettings holds changes in memory until they are synced. Without this call the status
        // below would be read before the file was written and could not show a write error.
        settings.sync();
        ok = settings.status() == QSettings::NoError;
    }
    if (!ok) {
        auto T = [](const char* t) { return QCoreApplication::translate("CRawModuleProfileControls", t); };
        HDRMessageBox box(window(), QMessageBox::Warning,
                          T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "Profil speichern")),
                          T(QT_TRANSLATE_NOOP("CRawModuleProfileControls",
                                               "Das Profil „%1“ konnte nicht gespeichert werden."))
                              .arg(entry.strFileName),
                          QString(), T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "OK")));
        box.exec();
    }
    return ok;
}

// Rebuilds the list from disk in three steps: read and check the files, make sure the current
// camera has a profile, then fill the combo box sorted by name. It ends with nothing selected and
// m_CurrentProfile reset, so the caller has to choose an entry afterwards.
void CRawModuleProfileControls::LoadProfiles()
{
    auto T = [](const char* t) { return QCoreApplication::translate("CRawModuleProfileControls", t); };
    m_CurrentProfile.Reset();
    m_iAutoProfileIndex = -1;
    const SRawModuleParams defaults =
        g_pRawModule && g_pRawModule->m_pControls ? g_pRawModule->m_pControls->m_Defaults : SRawModuleParams();
    // Without a series the camera is called "Unknown", and the steps below then look for, and if
    // needed create, "Unknown.prf" like the profile of a real camera.
    CExposureSeries* series = Raw::CurrentSeries();
    const QString camera = series ? series->GetCameraName(true) : QStringLiteral("Unknown");
    m_Profiles.clear();

    // A missing folder simply gives an empty list. Symbolic links are skipped, and the unsorted
    // order does no harm because the names are sorted before they are shown.
    const QDir folder(ProfileFolder());
    const QStringList files = folder.entryList({QStringLiteral("*.prf")},
                                               QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList refused;
    for (const QString& fileName : files) {
        SRawModuleParams params;
        const bool read = ReadProfileFile(fileName, defaults, params);
        // The expected hash is computed from the name found on disk, so a file must both parse and
        // match its own name to be listed. A refused file stays in the folder.
        if (read && params.Check(MakeProfileHash(fileName))) {
            SRawModuleProfileEntry entry;
            entry.strFileName = fileName;
            entry.Params = params;
            m_Profiles.append(entry);
        } else {
            Print(QStringLiteral("Profile isn't valid: ") + fileName);
            refused.append(fileName);
        }
    }

    // The camera's own profile with the default values, the first time the dialog
    // opens for this camera. A file of that name that failed its check is kept under
    // another name, never overwritten.
    const QString cameraFile = camera + QStringLiteral(".prf");
    if (FindProfileByName(camera) < 0 && camera != QLatin1String(".") && camera != QLatin1String("..")) {
        if (QFileInfo::exists(ProfileFolder() + cameraFile)) {
            // Looks for a free backup name. For "X.prf" it tries "X.prf.bak", then "X.prf.2.bak",
            // then "X.prf.3.bak". None of these ends in ".prf", so the scan above does not pick
            // them up the next time.
            QString kept = cameraFile + QStringLiteral(".bak");
            for (int n = 2; QFileInfo::exists(ProfileFolder() + kept); ++n)
                kept = cameraFile + QStringLiteral(".%1.bak").arg(n);
            if (QFile::rename(ProfileFolder() + cameraFile, ProfileFolder() + kept)) {
                Print(QStringLiteral("Profile kept as: ") + kept);
                HDRMessageBox box(window(), QMessageBox::Information,
                                  T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "Kameraprofil")),
                                  T(QT_TRANSLATE_NOOP("CRawModuleProfileControls",
                                                       "Das Kameraprofil „%1“ ist ungültig. Es wurde als „%2“ "
                                                       "aufbewahrt und durch ein neues Profil ersetzt."))
                                      .arg(cameraFile, kept),
                                  QString(), T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "OK")));
                box.exec();
            }
        }
        // Tested again because the rename above may have failed. In that case the old file is
        // still in place and no new profile is written over it.
        if (!QFileInfo::exists(ProfileFolder() + cameraFile)) {
            SRawModuleProfileEntry entry;
            entry.strFileName = cameraFile;
            entry.Params = defaults;
            entry.Params.strName = camera;
            // Uses the file name with its suffix, exactly as the check in the loading loop does.
            // With the bare camera name the new file would be given a different hash from the one
            // expected at the next start.
            entry.Params.strHash = MakeProfileHash(cameraFile);
            WriteProfileFile(entry);
            m_Profiles.append(entry);
        }
    }

    m_pCountLabel->setText(T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "Profile (%1):"))
                               .arg(QString::number(m_Profiles.size())));
    QStringList names;
    for (const SRawModuleProfileEntry& e : m_Profiles)
        names.append(e.Params.strName);
    // Compares by character code, so all capitals A to Z come before small letters: "Z" is listed
    // ahead of "a".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a < b; });
    {
        // clear() and the first addItem() change the current index. Without the block
        // OnProfileSelected would run in the middle of filling and send out profile data nobody
        // has chosen.
        const QSignalBlocker block(m_pComboBox);
        m_pComboBox->clear();
        for (const QString& name : names) {
            const int index = FindProfileByName(name);
            if (index < 0)
                continue;
            // The item data carries the index into m_Profiles, because rows are sorted and the
            // vector is in load order. If "B" was loaded before "A", row 0 shows "A" and holds 1.
            // m_iAutoProfileIndex, in contrast, is a combo box row.
            m_pComboBox->addItem(QIcon(), name, index);
            if (name == camera)
                m_iAutoProfileIndex = m_pComboBox->count() - 1;
        }
        m_pComboBox->setCurrentIndex(-1);
    }
}

// Takes over the module's current values, then writes them to the profile's file. The list entry
// is replaced only after a successful write, so when writing fails, choosing the profile again
// brings back the values last loaded or saved.
void CRawModuleProfileControls::SaveCurrentProfile()
{
    if (!g_pRawModule)
        return;
    m_CurrentProfile.Params = g_pRawModule->m_Params;
    if (m_CurrentProfile.strFileName == QLatin1String(RAW_MODULE_EMPTY))
        return;
    if (!WriteProfileFile(m_CurrentProfile))
        return;
    const int index = FindProfileByName(m_CurrentProfile.Params.strName);
    if (index >= 0)
        m_Profiles[index] = m_CurrentProfile;
}

// Asks only when a real profile is active and the module's values differ from it; otherwise it
// returns silently. Answering no leaves both the file and the current values unchanged.
void CRawModuleProfileControls::AskSaveModifiedProfile()
{
    if (!g_pRawModule || m_CurrentProfile.strFileName == QLatin1String(RAW_MODULE_EMPTY) ||
        g_pRawModule->m_Params.IsEqual(m_CurrentProfile.Params))
        return;
    auto T = [](const char* t) { return QCoreApplication::translate("CRawModuleProfileControls", t); };
    HDRMessageBox box(window(), QMessageBox::Question,
                      T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "Profil speichern")),
                      T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "Soll das Profil gespeichert werden?")),
                      T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "Ja")),
                      T(QT_TRANSLATE_NOOP("CRawModuleProfileControls", "Nein")));
    box.exec();
    if (box.isYesClicked())
        SaveCurrentProfile();
}

// With no entry selected all three buttons are off. Otherwise reset and save need a difference
// between the module's values and the profile, and the auto button needs a camera entry that is
// not already the current one.
void CRawModuleProfileControls::UpdateButtons()
{
    const int current = m_pComboBox->currentIndex();
    if (current < 0 || !g_pRawModule) {
        m_pResetButton->setEnabled(false);
        m_pSaveButton->setEnabled(false);
        m_pAutoProfileButton->setEnabled(false);
        return;
    }
    const bool modified = !g_pRawModule->m_Params.IsEqual(m_CurrentProfile.Params);
    m_pResetButton->setEnabled(modified);
    m_pSaveButton->setEnabled(modified);
    m_pAutoProfileButton->setEnabled(m_iAutoProfileIndex >= 0 && m_iAutoProfileIndex < m_pComboBox->count() &&
                                     m_iAutoProfileIndex != current);
}

// Does its work through the combo box: the index change triggers OnProfileSelected. If the entry
// is already current, nothing is emitted and nothing happens.
void CRawModuleProfileControls::OnSetAutoProfile()
{
    if (m_iAutoProfileIndex >= 0 && m_iAutoProfileIndex < m_pComboBox->count())
        m_pComboBox->setCurrentIndex(m_iAutoProfileIndex);
}

// Starts from an empty profile with the default values and replaces it when the row leads to a
// valid index in m_Profiles. Clearing the selection, which arrives as -1, therefore falls back to
// the defaults. The signal is sent in either case.
void CRawModuleProfileControls::OnProfileSelected(int iCBIdx)
{
    m_CurrentProfile.Reset();
    if (g_pRawModule && g_pRawModule->m_pControls)
        m_CurrentProfile.Params = g_pRawModule->m_pControls->m_Defaults;
    if (iCBIdx >= 0 && iCBIdx < m_pComboBox->count()) {
        bool ok = false;
        const int index = m_pComboBox->itemData(iCBIdx).toInt(&ok);
        if (ok && index >= 0 && index < m_Profiles.size())
            m_CurrentProfile = m_Profiles[index];
    }
    emit SigProfileDataSet(true, true);
}

// m_CurrentProfile still holds the values from the selection or the last save, so sending the same
// signal as OnProfileSelected is enough to go back to them.
void CRawModuleProfileControls::OnResetToProfile() { emit SigProfileDataSet(true, true); }

// Sends both flags as false, unlike selection and reset: the module's values are the source here
// and have not changed. The signal follows whether or not a file was written.
void CRawModuleProfileControls::OnSaveProfile()
{
    SaveCurrentProfile();
    emit SigProfileDataSet(false, false);
}
