// The options dialog as the user sees it: its four pages, the button row, the live
// previews drawn by the engine and the slots that keep the settings consistent.
#include "gui/preferences/options_window.h"

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/info_dock.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Hook for showing a notice. While it is empty, the slots below open a modal HDRMessageBox
// instead.
std::function<void(QWidget*, const QString&)> HDROptionsWindow::s_showMessage;
// Asked once for each known locale when the language list is filled. While it is empty, the list
// holds only the English GB entry.
std::function<bool(const QString&)> HDROptionsWindow::s_translationAvailable;
// Supplies the locale to select in the language list; it is compared with codes such as "de_DE".
std::function<QString()> HDROptionsWindow::s_currentLocale;
std::function<void(const QString&)> HDROptionsWindow::s_setLocale;

namespace {

QString tip(const QString& translated) { return GUI::ToolTipText(translated); }

// The layout comes back without an owner. The caller has to hand it to a group with setLayout or
// to another layout with addLayout, after which Qt deletes it.
QHBoxLayout* row()
{
    auto* layout = new QHBoxLayout();
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return layout;
}

// A width of 0 or less leaves the label at its natural size; fixed widths line up the captions of
// neighbouring rows.
QLabel* label(const QString& text, int width, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    if (width > 0)
        l->setFixedWidth(width);
    return l;
}

// The fixed size is also the size of the picture drawn into it: the preview slots read width() and
// height() of the label to size their images.
QLabel* pictureLabel(int w, int h, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFixedSize(w, h);
    l->setAlignment(Qt::AlignCenter);
    // The single arg(46) replaces all three %1 marks, giving rgb(46,46,46).
    l->setStyleSheet(GUI::ResolveStyleSheet(
        QStringLiteral("border-style: inset; border-width: 2px; border-color: #STYLE_BORDERCOLOR; background: "
                       "rgb(%1,%1,%1);")
            .arg(46)));
    return l;
}

} // namespace

// Offers the languages whose translation is available, with the translated name as text and the
// locale code as item data. Code that looks up a language has to use the data, as the text changes
// with the display language.
void HDROptionsWindow::fillLanguageCombo()
{
    struct SLanguage {
        const char* name;
        const char* locale;
    };
    static const SLanguage kLanguages[] = {
        {QT_TR_NOOP("Deutsch"), "de_DE"},     {QT_TR_NOOP("English GB"), "en_GB"}, {QT_TR_NOOP("English US"), "en_US"},
        {QT_TR_NOOP("French"), "fr_FR"},      {QT_TR_NOOP("Italian"), "it_IT"},    {QT_TR_NOOP("Espanol"), "es_ES"},
    };
    m_pLanguageComboBox->clear();
    for (const SLanguage& language : kLanguages)
        if (s_translationAvailable && s_translationAvailable(QLatin1String(language.locale)))
            m_pLanguageComboBox->addItem(tr(language.name), QLatin1String(language.locale));
    // The list is not left empty, so there is an entry to choose even without a single
    // translation.
    if (m_pLanguageComboBox->count() == 0)
        m_pLanguageComboBox->addItem(tr("English GB"), QStringLiteral("en_GB"));
    selectCurrentLocale();
}

// A locale that is not in the list makes findData answer -1, and the combo box then shows no
// selection.
void HDROptionsWindow::selectCurrentLocale()
{
    const QString locale = s_currentLocale ? s_currentLocale() : QString();
    m_pLanguageComboBox->setCurrentIndex(m_pLanguageComboBox->findData(locale));
}

// Replaces each character outside the allowed set with an underscore, so "a/b.c" becomes "a_b_c".
// The length stays the same and a cleaned text passes unchanged; anythingChanged relies on both,
// for the cursor position and for ending its nested call.
QString HDROptionsWindow::sanitizeExportAffix(const QString& text)
{
    static const QString allowed =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ ");
    QString result = text;
    for (QChar& c : result)
        if (!allowed.contains(c))
            c = QLatin1Char('_');
    return result;
}

// Composes the sample name shown beside the affix fields. With prefix "web", suffix "v2" and
// format 1 the untranslated result is "web_Dateiname_v2.jpg" in bold after an arrow. An empty
// affix also drops its underscore.
QString HDROptionsWindow::exportExampleText() const
{
    // The order has to match the entries of the export format box, whose index picks the
    // extension. An index outside 0 to 2, such as -1 for no selection, leaves the extension out.
    static const char* const extensions[3] = {".tif", ".jpg", ".tiff"};
    const QString prefix = m_pExportPrefixEdit->text();
    const QString suffix = m_pExportSuffixEdit->text();
    const int format = m_pExportFormatComboBox->currentIndex();
    QString text = QStringLiteral("-> <b>");
    if (!prefix.isEmpty())
        text += prefix + QLatin1Char('_');
    text += tr("Dateiname");
    if (!suffix.isEmpty())
        text += QLatin1Char('_') + suffix;
    if (format >= 0 && format < 3)
        text += QLatin1String(extensions[format]);
    return text + QStringLiteral("</b>");
}

// Builds the dialog's pages once and returns at once on later calls. Most setting widgets exist
// already and hold their values; they are only given a new parent, size and tooltip here. Created
// here are the pages, groups, captions, picture labels and the buttons for choosing paths and
// programs.
void HDROptionsWindow::createPages()
{
    if (m_pTabWidget)
        return;
    setWindowTitle(tr("Einstellungen"));
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("properties")));
    auto* content = new QVBoxLayout();
    content->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Position 0 puts the pages ahead of whatever the main layout already holds.
    m_pMainLayout->insertLayout(0, content);
    // From here on anythingChanged no longer returns early, yet it uses labels that are created
    // further down. No step of the build may therefore change the text of an edit that is already
    // connected before those labels exist.
    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("options_programm_tab"));

    // ---------------------------------------------------------------- Programm
    auto* program = new QWidget(m_pTabWidget);
    program->setObjectName(QStringLiteral("properties_program"));
    auto* programLayout = new QVBoxLayout(program);
    programLayout->setContentsMargins(1, 1, 1, 1);
    // The page is held at the size its layout asks for, so it follows the fixed widths set at the
    // end and cannot be stretched. The other three pages do the same.
    programLayout->setSizeConstraint(QLayout::SetFixedSize);
    auto* paths = new QGroupBox(tr("Standardpfade"), program);
    {
        auto* column = new QVBoxLayout(paths);
        // The position gives each path its meaning: the same index is used for the caption, the
        // tooltip, m_pPathEdits and m_pPathButtons.
        const QString names[5] = {tr("Projekte"), tr("Belichtungsreihen"), tr("Einzelbilder"), tr("Ergebnisbilder"),
                                  tr("Voreinstellungen")};
        const QString tips[5] = {tr("PATH_PROJECTS"), tr("PATH_SERIES"), tr("PATH_SINGLE"), tr("PATH_RESULTS"),
                                 QString()};
        for (int i = 0; i < 5; ++i) {
            auto* r = row();
            QLabel* name = label(names[i], 160, paths);
            r->addWidget(name);
            QLineEdit* edit = m_pPathEdits[i];
            edit->setParent(paths);
            edit->setFixedSize(400, 24);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            if (!tips[i].isEmpty())
                edit->setToolTip(tip(tips[i]));
            r->addWidget(edit);
            m_pPathButtons[i] = new QPushButton(QStringLiteral("..."), paths);
            m_pPathButtons[i]->setFixedSize(64, 24);
            m_pPathButtons[i]->setToolTip(tip(tr("Pfad auswählen")));
            r->addWidget(m_pPathButtons[i], 0, Qt::AlignRight);
            column->addLayout(r);
            // The exposure series row is built but not shown. Its edit and button keep index 1, so
            // the rows after it keep their places in the arrays.
            if (i == 1) {
                name->hide();
                edit->hide();
                m_pPathButtons[i]->hide();
            }
            // The text is connected, not the button's result: typing and a chosen folder both
            // arrive through textChanged.
            connect(edit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
            connect(m_pPathButtons[i], &QPushButton::clicked, this, &HDROptionsWindow::selectPathClicked);
        }
    }
    programLayout->addWidget(paths);
    auto group = [program](const QString& title) {
        auto* box = new QGroupBox(title, program);
        return box;
    };
    QGroupBox* gamma = group(tr("Gamma Optionen"));
    {
        auto* r = row();
        gamma->setLayout(r);
        r->setContentsMargins(12, 4, 12, 4);
        r->addWidget(label(tr("HDR Gamma-Wert"), 160, gamma));
        m_pGammaSpinBox->setParent(gamma);
        m_pGammaSpinBox->setFixedSize(50, 24);
        m_pGammaSpinBox->setToolTip(tip(tr("Tooltip HDR Gamma Wert")));
        m_pGammaSpinBox->setAccelerated(true);
        m_pGammaSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
        r->addWidget(m_pGammaSpinBox);
        r->addSpacing(110);
        r->addWidget(new QLabel(tr("Wird nur bei Fließkomma-Bildformaten genutzt."), gamma));
        m_pGammaViewCheckBox->setParent(gamma);
        m_pGammaViewCheckBox->setToolTip(tip(tr("Tooltip HDR Gamma View")));
        m_pGammaViewCheckBox->hide();
        r->addWidget(m_pGammaViewCheckBox);
        // The whole group stays hidden, but its widgets live on and can still be read and set. The
        // same holds for the other groups hidden below.
        gamma->hide();
    }
    programLayout->addWidget(gamma);
    QGroupBox* language = group(tr("Sprache"));
    {
        auto* r = row();
        language->setLayout(r);
        r->setContentsMargins(12, 4, 12, 4);
        r->addWidget(label(tr("Anzeigesprache"), 160, language));
        m_pLanguageComboBox->setParent(language);
        m_pLanguageComboBox->setFixedWidth(150);
        r->addWidget(m_pLanguageComboBox);
        r->addSpacing(10);
        // Repeats in the page what anythingChanged announces when another language is picked.
        m_pRestartLabel = new QLabel(tr("Erfordert einen Neustart des Programms."), language);
        r->addWidget(m_pRestartLabel);
    }
    programLayout->addWidget(language);
    QGroupBox* openCL = group(tr("GPU Beschleunigung"));
    {
        auto* r = row();
        openCL->setLayout(r);
        r->setContentsMargins(12, 4, 12, 4);
        m_pOpenCLActivatedCheckBox->setParent(openCL);
        m_pOpenCLActivatedCheckBox->setToolTip(tip(tr("OpenCL aktivieren/deaktivieren")));
        r->addWidget(m_pOpenCLActivatedCheckBox);
        // The enabled state of the check box tells whether OpenCL can be used; when it is
        // disabled, the title gains a remark in brackets.
        if (!m_pOpenCLActivatedCheckBox->isEnabled())
            openCL->setTitle(openCL->title() + QStringLiteral(" (") + tr("OpenCL nicht verfügbar") + QStringLiteral(")"));
        openCL->hide();
    }
    programLayout->addWidget(openCL);
    QGroupBox* toolTips = group(tr("Groupbox ToolTips"));
    {
        auto* r = row();
        toolTips->setLayout(r);
        m_pToolTipsCheckBox->setParent(toolTips);
        m_pToolTipsCheckBox->setToolTip(tip(tr("ToolTips aktivieren/deaktivieren")));
        r->addWidget(m_pToolTipsCheckBox);
        toolTips->hide();
    }
    programLayout->addWidget(toolTips);
    QGroupBox* projects = group(tr("Projekte"));
    {
        auto* r = row();
        projects->setLayout(r);
        r->setContentsMargins(12, 4, 12, 4);
        r->addWidget(label(tr("Kompression"), 160, projects));
        m_pCompressionSlider->setParent(projects);
        m_pCompressionSlider->setFixedWidth(220);
        m_pCompressionSlider->setToolTip(tip(tr("Tooltip Projektkompression")));
        r->addWidget(m_pCompressionSlider);
        r->addSpacing(110);
    }
    programLayout->addWidget(projects);
    QGroupBox* undo = group(tr("Undo"));
    {
        auto* column = new QVBoxLayout(undo);
        column->setContentsMargins(12, 4, 12, 4);
        auto* r1 = row();
        r1->addWidget(label(tr("Undo-Speicherung"), 160, undo));
        m_pUndoSaveCheckBox->setParent(undo);
        m_pUndoSaveCheckBox->setToolTip(tip(tr("Tooltip Undo in Projekten speichern")));
        r1->addWidget(m_pUndoSaveCheckBox);
        r1->addSpacing(110);
        column->addLayout(r1);
        auto* r2 = row();
        // The empty label is as wide as the caption above it, so the second line starts below the
        // undo check box.
        r2->addWidget(label(QString(), 160, undo));
        r2->addWidget(label(tr("maximale Undo-Stufen"), 140, undo));
        m_pUndoMaxAmount->setParent(undo);
        m_pUndoMaxAmount->setFixedWidth(100);
        m_pUndoMaxAmount->setToolTip(tip(tr("tooltip m_pUndoMaxAmount")));
        r2->addWidget(m_pUndoMaxAmount);
        r2->addWidget(label(QString(), 20, undo));
        r2->addWidget(label(tr("minimal freier Speicherplatz"), 147, undo));
        m_pUndoSafetyMemSpinBox->setParent(undo);
        m_pUndoSafetyMemSpinBox->setFixedSize(60, 24);
        m_pUndoSafetyMemSpinBox->setToolTip(tip(tr("Tooltip UndoSafetySpeicherplatz")));
        r2->addWidget(m_pUndoSafetyMemSpinBox);
        column->addLayout(r2);
    }
    programLayout->addWidget(undo);
    QGroupBox* preview = group(tr("Groupbox Previewgröße"));
    {
        auto* r = row();
        preview->setLayout(r);
        r->setContentsMargins(12, 4, 12, 4);
        r->addWidget(label(tr("Previewgröße"), 160, preview));
        // The two buttons choose a fixed preview size and exclude each other; previewSizeClicked
        // enforces that and locks the megapixel field while one of them is on.
        for (QPushButton* b : {m_pPreviewSize1to1Button, m_pPreviewSizeFastButton}) {
            b->setParent(preview);
            b->setFixedSize(120, 18);
            r->addWidget(b);
        }
        m_pPreviewSize1to1Button->setToolTip(tip(tr("Tooltip 1:1 Pixel")));
        m_pPreviewSizeFastButton->setToolTip(tip(tr("Tooltip Schnell")));
        r->addSpacing(30);
        r->addWidget(new QLabel(preview));
        m_pPreviewSizeSpinBox->setParent(preview);
        m_pPreviewSizeSpinBox->setFixedSize(150, 24);
        m_pPreviewSizeSpinBox->setSuffix(QStringLiteral(" ") + tr("Megapixel"));
        m_pPreviewSizeSpinBox->setToolTip(tip(tr("Tooltip HDR Preview Size")));
        r->addWidget(m_pPreviewSizeSpinBox);
    }
    programLayout->addWidget(preview);

    // ---------------------------------------------------------------- Export
    auto* exportPage = new QWidget(m_pTabWidget);
    // The same object name as the first page, so a style rule or a lookup by that name matches
    // both pages.
    exportPage->setObjectName(QStringLiteral("properties_program"));
    auto* exportLayout = new QVBoxLayout(exportPage);
    exportLayout->setContentsMargins(1, 1, 1, 1);
    exportLayout->setSizeConstraint(QLayout::SetFixedSize);
    auto* external = new QGroupBox(tr("Externe Programme"), exportPage);
    {
        auto* column = new QVBoxLayout(external);
        auto* r1 = row();
        r1->addWidget(label(tr("Exportformat:"), 164, external));
        m_pExportFormatComboBox->setParent(external);
        m_pExportFormatComboBox->setMinimumWidth(130);
        m_pExportFormatComboBox->setToolTip(tip(tr("tooltip Exportformat")));
        r1->addWidget(m_pExportFormatComboBox);
        r1->addStretch(1);
        m_pUseOriginalPathCheckBox->setParent(external);
        m_pUseOriginalPathCheckBox->setToolTip(tip(tr("Tooltip im Originalpfad speichern")));
        r1->addWidget(m_pUseOriginalPathCheckBox);
        column->addLayout(r1);
        column->addSpacing(10);
        auto* r2 = row();
        // These captions, the two edits and the example are shown only while the original path is
        // in use; anythingChanged switches them together.
        m_pExportPrefixLabel = label(tr("Datei-Prefix:"), 70, external);
        r2->addWidget(m_pExportPrefixLabel);
        m_pExportPrefixEdit->setParent(external);
        m_pExportPrefixEdit->setFixedSize(110, 24);
        m_pExportPrefixEdit->setToolTip(tip(tr("Prefix eingeben")));
        r2->addWidget(m_pExportPrefixEdit);
        r2->addSpacing(20);
        m_pExportSuffixLabel = label(tr("Datei-Suffix:"), 70, external);
        r2->addWidget(m_pExportSuffixLabel);
        m_pExportSuffixEdit->setParent(external);
        m_pExportSuffixEdit->setFixedSize(110, 24);
        m_pExportSuffixEdit->setToolTip(tip(tr("Suffix eingeben")));
        r2->addWidget(m_pExportSuffixEdit);
        r2->addSpacing(20);
        m_pExportExampleLabel = label(QString(), 210, external);
        r2->addWidget(m_pExportExampleLabel);
        column->addLayout(r2);
        column->addSpacing(10);
        // One row for each external editor: its check box, the program path and a button to choose
        // it. The shared index k is how the slots get from a sender to the matching edit.
        for (int k = 0; k < 4; ++k) {
            auto* r = row();
            QCheckBox* box = m_pExternalEditorCheckBoxes[k];
            box->setParent(external);
            box->setFixedWidth(160);
            r->addWidget(box);
            QLineEdit* edit = m_pExternalEditorEdits[k];
            edit->setParent(external);
            edit->setFixedSize(400, 24);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            if (k == 0)
                edit->setToolTip(tip(tr("EXTERNAL_EDITOR")));
            r->addWidget(edit);
            m_pExternalEditorButtons[k] = new QPushButton(QStringLiteral("..."), external);
            m_pExternalEditorButtons[k]->setFixedSize(64, 24);
            m_pExternalEditorButtons[k]->setToolTip(tip(tr("Programm auswählen")));
            r->addWidget(m_pExternalEditorButtons[k], 0, Qt::AlignRight);
            column->addLayout(r);
            connect(edit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
            // clicked is emitted for the user's action and not for setChecked, so the slot can set
            // the boxes from code without calling itself.
            connect(box, &QCheckBox::clicked, this, &HDROptionsWindow::selectExternalCheckboxClicked);
            connect(m_pExternalEditorButtons[k], &QPushButton::clicked, this, &HDROptionsWindow::selectExternalClicked);
        }
    }
    exportLayout->addWidget(external);

    // ---------------------------------------------------------------- Berechnung
    auto* calc = new QWidget(m_pTabWidget);
    calc->setObjectName(QStringLiteral("properties_calc"));
    auto* calcLayout = new QVBoxLayout(calc);
    calcLayout->setContentsMargins(1, 1, 1, 1);
    calcLayout->setSizeConstraint(QLayout::SetFixedSize);
    auto* quality = new QGroupBox(tr("Qualität"), calc);
    {
        auto* outer = row();
        quality->setLayout(outer);
        auto* column = new QVBoxLayout();
        auto* warning = new QLabel(tr("Warnung CalcOptions"), quality);
        warning->setAlignment(Qt::AlignLeft);
        warning->setWordWrap(true);
        column->addWidget(warning);
        auto* blank = new QLabel(quality);
        blank->setFixedSize(10, 6);
        column->addWidget(blank);
        auto* r = row();
        auto* sliders = new QVBoxLayout();
        // Both sliders feed the one preview picture to their right, so they share the slot
        // qualityChanged.
        for (HDRSlider* slider : {m_pQualitySlider, m_pSuperquadricSlider}) {
            slider->setParent(quality);
            slider->setFixedWidth(320);
            sliders->addWidget(slider);
        }
        m_pQualitySlider->setToolTip(tip(tr("m_pQualitySlider")));
        m_pSuperquadricSlider->setToolTip(tip(tr("m_pSuperquadricSlider")));
        r->addLayout(sliders);
        r->addSpacing(10);
        // The size bounds the quality preview: the picture is at most 101 by 101 pixels and is
        // centred when smaller.
        m_pQualityLabel = pictureLabel(101, 101, quality);
        m_pQualityLabel->setToolTip(tip(tr("m_pQualityLabel")));
        r->addWidget(m_pQualityLabel);
        r->addSpacing(10);
        auto* rates = new QVBoxLayout();
        rates->setSpacing(1);
        auto* rateTitle = new QLabel(tr("Abtastrate"), quality);
        rateTitle->setFixedSize(160, 18);
        rateTitle->setAlignment(Qt::AlignTop);
        rates->addWidget(rateTitle);
        for (int i = 0; i < 6; ++i) {
            QPushButton* b = m_pSampleRateButtons[i];
            b->setParent(quality);
            b->setFixedSize(160, 18);
            b->setToolTip(tip(tr("Tooltip Abtastrate low")));
            rates->addWidget(b);
            // The last two rates are built but not shown. They keep indices 4 and 5, the ones for
            // which sampleRateClicked has a warning.
            if (i >= 4) {
                b->setFlat(true);
                b->hide();
            }
            connect(b, &QPushButton::clicked, this, &HDROptionsWindow::sampleRateClicked);
        }
        r->addLayout(rates);
        column->addLayout(r);
        outer->addLayout(column);
        outer->addSpacing(56);
    }
    calcLayout->addWidget(quality);
    auto* hdrOptions = new QGroupBox(tr("HDR Optionen"), calc);
    {
        auto* column = new QVBoxLayout(hdrOptions);
        auto* r = row();
        r->addWidget(label(tr("Glättungsmodus"), 160, hdrOptions));
        m_pBlurModeComboBox->setParent(hdrOptions);
        m_pBlurModeComboBox->setFixedWidth(150);
        m_pBlurModeComboBox->setToolTip(tip(tr("m_pBlurModeComboBox")));
        r->addWidget(m_pBlurModeComboBox);
        column->addLayout(r);
        auto* r2 = row();
        m_pOptimizeSlider->setParent(hdrOptions);
        m_pOptimizeSlider->setFixedWidth(320);
        m_pOptimizeSlider->setToolTip(tip(tr("m_pOptimizeSlider")));
        r2->addWidget(m_pOptimizeSlider);
        r2->addSpacing(10);
        // Half as high as the other picture labels; optimizeChanged takes its image size from
        // here.
        m_pOptimizeLabel = pictureLabel(101, 51, hdrOptions);
        m_pOptimizeLabel->setToolTip(tip(tr("m_pOptimizeLabel")));
        r2->addWidget(m_pOptimizeLabel);
        column->addLayout(r2);
        hdrOptions->hide();
    }
    calcLayout->addWidget(hdrOptions);
    auto* toneMapping = new QGroupBox(tr("Tonemapping Optionen"), calc);
    {
        auto* r = row();
        toneMapping->setLayout(r);
        m_pTM3dRSlider->setParent(toneMapping);
        m_pTM3dRSlider->setFixedWidth(320);
        m_pTM3dRSlider->setToolTip(tip(tr("Tooltip Options m_pTM3dRSlider")));
        r->addWidget(m_pTM3dRSlider);
        toneMapping->hide();
    }
    calcLayout->addWidget(toneMapping);
    auto* luminance = new QGroupBox(tr("Luminanzkonvertierung"), calc);
    {
        auto* column = new QVBoxLayout(luminance);
        auto* r1 = row();
        m_pLuminanceAutoCheckBox->setParent(luminance);
        m_pLuminanceAutoCheckBox->setToolTip(tip(tr("Tooltip SCA (Smart Colorspace Adaption) verwenden")));
        m_pLuminanceAutoPerPixelCheckBox->setParent(luminance);
        m_pLuminanceAutoPerPixelCheckBox->setToolTip(tip(tr("Tooltip Supersampling")));
        r1->addWidget(m_pLuminanceAutoCheckBox);
        r1->addWidget(m_pLuminanceAutoPerPixelCheckBox);
        m_pLuminanceAutoCheckBox->hide();
        m_pLuminanceAutoPerPixelCheckBox->hide();
        column->addLayout(r1);
        auto* r2 = row();
        r2->addWidget(label(tr("Voreinstellungen"), 160, luminance));
        m_pLuminancePresetsComboBox->setParent(luminance);
        m_pLuminancePresetsComboBox->setFixedWidth(150);
        m_pLuminancePresetsComboBox->setToolTip(tip(tr("m_pLuminancePresetsComboBox")));
        r2->addWidget(m_pLuminancePresetsComboBox);
        column->addLayout(r2);
        auto* r3 = row();
        auto* sliders = new QVBoxLayout();
        const QString keys[3] = {tr("m_pLuminanceRSlider"), tr("m_pLuminanceGSlider"), tr("m_pLuminanceBSlider")};
        HDRSlider* weights[3] = {m_pLuminanceRSlider, m_pLuminanceGSlider, m_pLuminanceBSlider};
        // The three weights are tied together: a move of one reaches luminanceSliderUpdated, which
        // adjusts the other two so that the sum stays 1.
        for (int i = 0; i < 3; ++i) {
            weights[i]->setParent(luminance);
            weights[i]->setFixedWidth(320);
            weights[i]->setToolTip(tip(keys[i]));
            sliders->addWidget(weights[i]);
            connect(weights[i], &HDRSlider::valueUpdated, this, &HDROptionsWindow::luminanceSliderUpdated);
        }
        r3->addLayout(sliders);
        r3->addSpacing(10);
        m_pLuminanceColorLabel = pictureLabel(101, 101, luminance);
        m_pLuminanceColorLabel->setToolTip(tip(tr("m_pLuminanceColorLabel")));
        r3->addWidget(m_pLuminanceColorLabel);
        r3->addSpacing(10);
        auto* arrow = new QLabel(luminance);
        arrow->setFixedSize(34, 101);
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setPixmap(GUI::ThemeIcon(QStringLiteral("PfeilRechts")).pixmap(32, 16));
        r3->addWidget(arrow);
        r3->addSpacing(10);
        // Must have the size of the colour label, because luminanceUpdated draws both pictures
        // with the width and height of that one.
        m_pLuminanceGrayLabel = pictureLabel(101, 101, luminance);
        m_pLuminanceGrayLabel->setToolTip(tip(tr("m_pLuminanceGrayLabel")));
        r3->addWidget(m_pLuminanceGrayLabel);
        column->addLayout(r3);
    }
    calcLayout->addWidget(luminance);

    // ---------------------------------------------------------------- Speicherformate
    auto* formats = new QWidget(m_pTabWidget);
    formats->setObjectName(QStringLiteral("properties_fileformat"));
    auto* formatsLayout = new QVBoxLayout(formats);
    formatsLayout->setContentsMargins(1, 1, 1, 1);
    formatsLayout->setSizeConstraint(QLayout::SetFixedSize);
    auto* jpeg = new QGroupBox(tr("Jpeg"), formats);
    {
        auto* r = row();
        jpeg->setLayout(r);
        m_pFFjpgQualitySlider->setParent(jpeg);
        m_pFFjpgQualitySlider->setFixedWidth(250);
        m_pFFjpgQualitySlider->setToolTip(tip(tr("Tooltip jpg qualität")));
        r->addWidget(m_pFFjpgQualitySlider);
        r->addSpacing(10);
        m_pFFjpgOptimizeCheckBox->setParent(jpeg);
        m_pFFjpgOptimizeCheckBox->setToolTip(tip(tr("Tooltip Jpeg optimize")));
        r->addWidget(m_pFFjpgOptimizeCheckBox);
        r->addStretch(1);
        m_pFFjpgProgressiveCheckBox->setParent(jpeg);
        m_pFFjpgProgressiveCheckBox->setToolTip(tip(tr("Tooltip Jpeg progressive")));
        r->addWidget(m_pFFjpgProgressiveCheckBox);
        r->addStretch(1);
    }
    auto* tiff = new QGroupBox(tr("Tiff"), formats);
    {
        auto* r = row();
        tiff->setLayout(r);
        r->addWidget(label(tr("Kompression"), 120, tiff));
        m_pFFtifCompressionComboBox->setParent(tiff);
        m_pFFtifCompressionComboBox->setFixedWidth(200);
        m_pFFtifCompressionComboBox->setToolTip(tip(tr("Tooltip Fileformat Tif Compression Type")));
        r->addWidget(m_pFFtifCompressionComboBox);
    }
    auto* png = new QGroupBox(tr("Png"), formats);
    {
        auto* r = row();
        png->setLayout(r);
        r->addWidget(label(tr("Kompression"), 120, png));
        m_pFFpngCompressionComboBox->setParent(png);
        m_pFFpngCompressionComboBox->setFixedWidth(200);
        m_pFFpngCompressionComboBox->setToolTip(tip(tr("Tooltip Fileformat Png Compression Type")));
        r->addWidget(m_pFFpngCompressionComboBox);
        r->addStretch(1);
        m_pFFpngInterlaceCheckBox->setParent(png);
        m_pFFpngInterlaceCheckBox->setToolTip(tip(tr("Tooltip png interlace")));
        r->addWidget(m_pFFpngInterlaceCheckBox);
        r->addStretch(1);
    }
    for (QGroupBox* box : {jpeg, tiff, png}) {
        box->setFixedWidth(689);
        formatsLayout->addWidget(box);
    }

    // The order of the tabs is fixed by index elsewhere: tabChanged picks the help text and
    // defaultClicked the group of settings from 0 for the program page to 3 for the file formats.
    m_pTabWidget->addTab(program, tr("Programm"));
    m_pTabWidget->addTab(exportPage, tr("Export"));
    m_pTabWidget->addTab(calc, tr("Berechnung"));
    m_pTabWidget->addTab(formats, tr("Speicherformate"));
    content->addWidget(m_pTabWidget);

    auto* buttons = new QHBoxLayout();
    m_pDefaultButton = new QPushButton(this);
    m_pDefaultButton->setIcon(GUI::ThemeIcon(QStringLiteral("SetDefault")));
    m_pDefaultButton->setFixedSize(34, 34);
    m_pDefaultButton->setToolTip(tip(tr("Einstellungen auf Standardwerte zurücksetzen")));
    buttons->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    buttons->addStretch(1);
    m_pOkButton = new QPushButton(tr("OK"), this);
    m_pOkButton->setMinimumWidth(76);
    m_pOkButton->setFixedHeight(34);
    m_pOkButton->setToolTip(tip(tr("Einstellungen Bestätigen")));
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    m_pCancelButton->setMinimumWidth(76);
    m_pCancelButton->setFixedHeight(34);
    m_pCancelButton->setToolTip(tip(tr("Einstellungen Abbrechen")));
    // Unlike the OK and Cancel buttons this one existed before the pages and is only placed here.
    m_pApplyButton->setParent(this);
    m_pApplyButton->setMinimumWidth(76);
    m_pApplyButton->setFixedHeight(34);
    m_pApplyButton->setToolTip(tip(tr("Einstellungen Übernehmen")));
    buttons->addWidget(m_pOkButton);
    buttons->addWidget(m_pCancelButton);
    buttons->addWidget(m_pApplyButton);
    content->addLayout(buttons);

    // Shared widths: the first page's groups as wide as the paths group.
    paths->adjustSize();
    for (QGroupBox* box : {language, openCL})
        box->setFixedWidth(paths->sizeHint().width());
    // The calculation page's groups share the width of the widest of them.
    const int calcWidth = std::max(paths->sizeHint().width(), quality->sizeHint().width());
    for (QGroupBox* box : {quality, hdrOptions, luminance})
        box->setFixedWidth(calcWidth);
    for (QGroupBox* box : {gamma, toolTips, projects, undo, preview})
        box->setFixedWidth(paths->sizeHint().width());
    // The same width as the groups on the file format page, so the frame does not jump between
    // these tabs.
    external->setFixedWidth(689);

    // Connections of the widgets the store built.
    for (QDoubleSpinBox* box : {m_pGammaSpinBox, m_pUndoSafetyMemSpinBox, m_pPreviewSizeSpinBox})
        connect(box, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    // toggled also fires when code changes a box, so loading values counts as a change too. The
    // safety query, auto undo and image preparation boxes are connected although this method puts
    // them on no page.
    for (QCheckBox* box : {m_pGammaViewCheckBox, m_pOpenCLActivatedCheckBox, m_pToolTipsCheckBox,
                           m_pFFjpgOptimizeCheckBox, m_pFFjpgProgressiveCheckBox, m_pFFpngInterlaceCheckBox,
                           m_pSafetyQueryCheckBox, m_pAutoUndoRAWCheckBox, m_pAutoUndoHDRpaintCheckBox,
                           m_pAutoUndoStencilCheckBox, m_pAutoUndoSelectivePaintCheckBox,
                           m_pImagePreparationCheckBox})
        connect(box, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    // currentIndexChanged likewise reacts to changes made by code, including the language box,
    // where a change brings up the restart notice.
    for (QComboBox* combo : {m_pLanguageComboBox, m_pUndoMaxAmount, m_pExportFormatComboBox, m_pBlurModeComboBox,
                             m_pFFtifCompressionComboBox, m_pFFpngCompressionComboBox, m_pFirstImageComboBox})
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &HDROptionsWindow::anythingChanged);
    connect(m_pUseOriginalPathCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::anythingChanged);
    connect(m_pExportPrefixEdit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pExportSuffixEdit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pCompressionSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::CompressionLevelChanged);
    // The slot also passes the state on to the engine, which is why this box is missing from the
    // list above.
    connect(m_pUndoSaveCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::UndoSaveChanged);
    connect(m_pPreviewSize1to1Button, &QPushButton::clicked, this, &HDROptionsWindow::previewSizeClicked);
    connect(m_pPreviewSizeFastButton, &QPushButton::clicked, this, &HDROptionsWindow::previewSizeClicked);
    connect(m_pQualitySlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);
    connect(m_pSuperquadricSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);
    connect(m_pOptimizeSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::optimizeChanged);
    connect(m_pTM3dRSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::TM3dChanged);
    connect(m_pLuminanceAutoCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::luminanceAutoCheckBoxClicked);
    connect(m_pLuminanceAutoPerPixelCheckBox, &QCheckBox::clicked, this,
            &HDROptionsWindow::luminanceAutoPerPixelCheckBoxClicked);
    // The preset has to be handled first: the redraw after it reads the weights from the three
    // sliders.
    connect(m_pLuminancePresetsComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        luminancePresetSelected();
        luminanceUpdated();
    });
    connect(m_pFFjpgQualitySlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::anythingChanged);
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDROptionsWindow::tabChanged);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDROptionsWindow::defaultClicked);
    connect(m_pOkButton, &QPushButton::clicked, this, &HDROptionsWindow::confirmClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDROptionsWindow::cancelClicked);
    connect(m_pApplyButton, &QPushButton::clicked, this, &HDROptionsWindow::applyClicked);

    // The pages show what the store read.
    qualityChanged();
    optimizeChanged();
    luminanceUpdated();
    anythingChanged();
    // Each of the calls above ends by enabling Apply. It is switched off only after them, so the
    // fresh dialog does not claim unsaved changes.
    m_pApplyButton->setEnabled(false);
    m_pOkButton->setFocus(Qt::OtherFocusReason);
    createInfoPanel();
}

// ---------------------------------------------------------------- slots

void HDROptionsWindow::anythingChanged()
{
    // Nearly all controls end here, directly or through their own slot. The method brings the
    // dependent widgets up to date and enables Apply, so code that loads values has to disable
    // Apply afterwards. Before the pages are built the labels used below do not exist, hence the
    // early return.
    if (!m_pTabWidget)
        return;
    // sender() names the language box only when its own signal called this slot directly, so
    // changes of other controls do not bring up the notice.
    if (sender() == m_pLanguageComboBox) {
        if (s_showMessage) {
            s_showMessage(this, tr("Erfordert einen Neustart des Programms."));
        } else {
            HDRMessageBox box(this, QMessageBox::Warning, QString(), tr("Erfordert einen Neustart des Programms."),
                              QString(), tr("Ok"));
            box.exec();
        }
    }
    const bool shown = m_pUseOriginalPathCheckBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pExportPrefixLabel, m_pExportPrefixEdit, m_pExportSuffixLabel,
                                                      m_pExportSuffixEdit, m_pExportExampleLabel})
        w->setVisible(shown);
    // Cleans both affixes as they are typed. setText emits textChanged and so enters this method
    // once more; that nested call finds the text clean and does not set it again.
    for (QLineEdit* edit : {m_pExportPrefixEdit, m_pExportSuffixEdit}) {
        const QString clean = sanitizeExportAffix(edit->text());
        if (clean != edit->text()) {
            // setText moves the cursor to the end, which would disturb typing in the middle. The
            // old position stays valid because cleaning does not change the length.
            const int cursor = edit->cursorPosition();
            edit->setText(clean);
            edit->setCursorPosition(cursor);
        }
    }
    // Comes after the cleaning, so the example shows the affixes as they really stand, and no
    // character typed there can act as markup in this rich text.
    m_pExportExampleLabel->setText(exportExampleText());
    m_pApplyButton->setEnabled(true);
}

// Chooses the help text for the tab and shows it in the info dock and in the dialog's own browser,
// as far as each exists. The cases follow the order in which createPages adds the tabs.
void HDROptionsWindow::tabChanged(int index)
{
    QString text;
    switch (index) {
    // The program and export pages share one help text, joined from four translated parts.
    case 0:
    case 1:
        text = tr("HDROptionsWindow Programm tavrin") + tr("HDROptionsWindow Compression") + tr("HDROptionsWindow Undo") +
               tr("HDROptionsWindow Previewsize");
        break;
    case 2: text = tr("HDROptionsWindow Berechnung tavrin"); break;
    case 3: text = tr("HDROptionsWindow Fileformat"); break;
    default: text = tr("HDROptionsWindow Automatics"); break;
    }
    if (HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance) {
        dock->setText(text);
        // The browser gets the text as the dock hands it back rather than the raw one, so both
        // show the same.
        text = dock->getText();
    }
    if (infoBrowser())
        infoBrowser()->setHtml(text);
}

// Prepares the dialog for being shown, possibly again with the same widgets: the first tab is in
// front, its help is displayed and Apply is off. done() is the counterpart that gives the dock its
// former text back.
void HDROptionsWindow::showEvent(QShowEvent* event)
{
    m_bApplied = false;
    // The dock's text has to be saved before the tab handling below, which replaces it with the
    // help of the first page.
    if (HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance)
        dock->m_strSavedText = dock->getText();
    if (m_pTabWidget) {
        // setCurrentIndex emits currentChanged only for a real change. If the first tab is already
        // in front, tabChanged has to be called by hand, or the help text would not appear.
        if (m_pTabWidget->currentIndex() != 0)
            m_pTabWidget->setCurrentIndex(0);
        else
            tabChanged(0);
    }
    m_pApplyButton->setEnabled(false);
    HDRInfoDialog::showEvent(event);
}

// QDialog's accept and reject both pass through here, so the dock's text is restored whichever way
// the dialog ends.
void HDROptionsWindow::done(int result)
{
    if (HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance)
        dock->setText(dock->m_strSavedText);
    HDRInfoDialog::done(result);
}

void HDROptionsWindow::confirmClicked()
{
    applyClicked();
    close();
}

void HDROptionsWindow::cancelClicked()
{
    // The widgets outlive the closed dialog. Reading the options back replaces the abandoned
    // edits, which would otherwise still be there the next time it is shown.
    readOptions();
    close();
}

// Resets only the settings of the tab in front: each flag of setDefaults stands for one group, and
// the last tab sets two of them. Without pages it acts as on the first tab.
void HDROptionsWindow::defaultClicked()
{
    switch (m_pTabWidget ? m_pTabWidget->currentIndex() : 0) {
    case 0: setDefaults(true, false, false, false, false); break;
    case 1: setDefaults(false, true, false, false, false); break;
    case 2:
        setDefaults(false, false, true, false, false);
        // The grey picture depends on the weights and has to be drawn again after they were reset.
        luminanceUpdated();
        break;
    default: setDefaults(false, false, false, true, true); break;
    }
    anythingChanged();
}

// Finds the row by comparing the sender with the buttons and opens the folder dialog at the path
// entered there. A sender that matches no button leaves row 0.
void HDROptionsWindow::selectPathClicked()
{
    int rowIndex = 0;
    for (int i = 0; i < 5; ++i)
        if (sender() == m_pPathButtons[i])
            rowIndex = i;
    const QString answer = QFileDialog::getExistingDirectory(this, tr("Pfad auswählen"), m_pPathEdits[rowIndex]->text(),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled dialog answers an empty string, and the old path stays. A new path reaches
    // anythingChanged through the edit's textChanged.
    if (!answer.isEmpty())
        m_pPathEdits[rowIndex]->setText(answer);
}

void HDROptionsWindow::selectExternalCheckboxClicked()
{
    int index = 0;
    for (int i = 0; i < 4; ++i)
        if (sender() == m_pExternalEditorCheckBoxes[i])
            index = i;
    // Exactly one box stays on, and the index names it: unchecking the box that is
    // on falls back to the first editor.
    if (!m_pExternalEditorCheckBoxes[index]->isChecked())
        index = 0;
    // If box 2 is on and gets clicked, it goes off and index 0 is selected; a click on box 3
    // selects index 3.
    selectExternalEditorBox(index);
    anythingChanged();
}

void HDROptionsWindow::selectExternalClicked()
{
    // The row comes from the clicked button. When the call has another origin, the first checked
    // editor is used, and with none checked nothing happens.
    int slot = -1;
    // The test for a sender comes first because a direct call has none, and a null sender would
    // equal a button pointer that is still null.
    for (int i = 0; i < 4; ++i)
        if (sender() && sender() == m_pExternalEditorButtons[i])
            slot = i;
    if (slot < 0)
        for (int i = 0; i < 4 && slot < 0; ++i)
            if (m_pExternalEditorCheckBoxes[i]->isChecked())
                slot = i;
    if (slot < 0)
        return;
    // Any executable program serves as an editor on this platform.
    const QString answer = QFileDialog::getOpenFileName(this, tr("Programm auswählen"), m_pExternalEditorEdits[slot]->text(),
                                                        tr("Programme (*)"));
    // The file dialog answers with forward slashes; the path is entered in the platform's own
    // notation. An empty answer means the dialog was cancelled.
    if (!answer.isEmpty())
        m_pExternalEditorEdits[slot]->setText(QDir::toNativeSeparators(answer));
}

// Turns the relative position into a level by cutting off the fraction: 0.5 gives 2.5 and so level
// 2, and level 5 is reached only at the right end. The engine gets the level at once, not only on
// Apply.
void HDROptionsWindow::CompressionLevelChanged()
{
    MP_UI_SetCompressionLevel(static_cast<int>(m_pCompressionSlider->getValueRelative() * 5.0f));
    anythingChanged();
}

void HDROptionsWindow::UndoSaveChanged()
{
    MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
    anythingChanged();
}

// Works like the compression level with a factor of 20: position 0.5 gives 10, and 0.99 gives 19.
void HDROptionsWindow::TM3dChanged()
{
    MP_UI_SetTM3d(static_cast<int>(m_pTM3dRSlider->getValueRelative() * 20.0f));
    anythingChanged();
}

// Turning one button on turns the other off, but both may be off, and then the megapixel field is
// open for a value. With 1:1 on, a click on the fast button swaps them and the field stays locked;
// a second click on it releases the field.
void HDROptionsWindow::previewSizeClicked()
{
    if (sender() == m_pPreviewSize1to1Button && m_pPreviewSize1to1Button->isChecked())
        m_pPreviewSizeFastButton->setChecked(false);
    if (sender() == m_pPreviewSizeFastButton && m_pPreviewSizeFastButton->isChecked())
        m_pPreviewSize1to1Button->setChecked(false);
    m_pPreviewSizeSpinBox->setEnabled(!m_pPreviewSize1to1Button->isChecked() && !m_pPreviewSizeFastButton->isChecked());
    anythingChanged();
}

// Makes the buttons act as a group with exactly one down. The clicked button is set again even if
// the click had just released it, so a rate cannot be switched off without choosing another.
void HDROptionsWindow::sampleRateClicked()
{
    for (QPushButton* button : m_pSampleRateButtons)
        button->setChecked(button == sender());
    const QString warning = sender() == m_pSampleRateButtons[4]   ? tr("Achtung: Abtastdichte Stufe 5")
                            : sender() == m_pSampleRateButtons[5] ? tr("Achtung: Abtastdichte Stufe 6")
                                                                  : QString();
    if (!warning.isEmpty()) {
        if (s_showMessage) {
            s_showMessage(this, warning);
        } else {
            HDRMessageBox box(this, QMessageBox::Warning, QString(), warning, QString(), tr("Ok"));
            box.exec();
        }
    }
    anythingChanged();
}

// The pixmap holds the picture for the label, so callers may pass a local image. A label that does
// not exist yet is skipped.
void HDROptionsWindow::showPicture(QLabel* label, const QImage& image)
{
    if (label)
        label->setPixmap(QPixmap::fromImage(image));
}

// Draws the preview for the quality and superquadric sliders. Higher quality gives a larger
// picture, and the second slider is reversed: its left end passes 7 to the engine, its right end
// 0.
void HDROptionsWindow::qualityChanged()
{
    if (!m_pQualityLabel)
        return;
    const float s = 0.4f + 0.55f * m_pQualitySlider->getValueRelative();
    const float x = (1.0f - m_pSuperquadricSlider->getValueRelative()) * 7.0f;
    const int w = m_pQualityLabel->width(), h = m_pQualityLabel->height();
    // With a label of 101 pixels the lowest quality gives 0.4 and 40 pixels, the highest 0.95 and
    // 95. The clamp keeps the image at 5 pixels or more and within the label.
    const int pw = std::clamp(int(float(w) * s), 5, w);
    const int ph = std::clamp(int(float(h) * s), 5, h);
    QImage image(pw, ph, QImage::Format_ARGB32);
    // The engine expects the row length in pixels, not bytes; a pixel of this format takes 4
    // bytes.
    MP_UI_calcQualityPreview(reinterpret_cast<ARGB32*>(image.bits()), pw, ph, int(image.bytesPerLine() / 4), x);
    showPicture(m_pQualityLabel, image);
    anythingChanged();
}

void HDROptionsWindow::optimizeChanged()
{
    if (!m_pOptimizeLabel)
        return;
    // Maps the slider in reverse onto 4.0 to 0.25: the left end gives 4.0, the middle 2.125 and
    // the right end 0.25.
    const float p = (1.0f - m_pOptimizeSlider->getValueRelative()) * 3.75f + 0.25f;
    QImage image(m_pOptimizeLabel->width(), m_pOptimizeLabel->height(), QImage::Format_ARGB32);
    MP_UI_calcOptimizePreview(reinterpret_cast<ARGB32*>(image.bits()), image.width(), image.height(),
                              int(image.bytesPerLine() / 4), p);
    showPicture(m_pOptimizeLabel, image);
    anythingChanged();
}

// Keeps the three weights at a sum of 1. The moved slider sets what is left, and the other two
// share it in their former proportion. It works only as the slot of a slider, since it has to know
// which one moved.
void HDROptionsWindow::luminanceSliderUpdated()
{
    HDRSlider* sender = qobject_cast<HDRSlider*>(QObject::sender());
    if (!sender)
        return;
    {
        // A weight moved by hand puts the preset box back to entry 0. Without the block its signal
        // would run the preset handling in the middle of this adjustment.
        const QSignalBlocker block(m_pLuminancePresetsComboBox);
        m_pLuminancePresetsComboBox->setCurrentIndex(0);
    }
    // The pair for the red slider; the branches below replace it when green or blue was moved.
    HDRSlider* first = m_pLuminanceGSlider;
    HDRSlider* second = m_pLuminanceBSlider;
    if (sender == m_pLuminanceGSlider) {
        first = m_pLuminanceRSlider;
        second = m_pLuminanceBSlider;
    } else if (sender == m_pLuminanceBSlider) {
        first = m_pLuminanceRSlider;
        second = m_pLuminanceGSlider;
    }
    const float rest = 1.0f - sender->getValueRelative();
    const float sum = first->getValueRelative() + second->getValueRelative();
    float shareFirst = 0.5f, shareSecond = 0.5f;
    // With red moved to 0.4 while green is 0.5 and blue 0.25, the shares are 2/3 and 1/3 of the
    // remaining 0.6, giving 0.4 and 0.2. If both others are close to 0 there is no usable
    // proportion, so each gets half of the rest.
    if (sum > 0.01f) {
        shareFirst = first->getValueRelative() / sum;
        shareSecond = second->getValueRelative() / sum;
    }
    // Both shares were computed before either slider changes. The blocked signals keep this slot
    // from being entered again with the adjusted slider as the sender.
    for (auto [slider, share] : {std::pair{first, shareFirst}, std::pair{second, shareSecond}}) {
        const QSignalBlocker block(slider);
        slider->setValueRelative(share * rest);
    }
    {
        const QSignalBlocker block(sender);
        // The moved slider takes what the other two leave, so the sum still comes out at 1 if they
        // hold slightly different values than they were given.
        sender->setValueRelative(1.0f - (first->getValueRelative() + second->getValueRelative()));
    }
    luminanceUpdated();
}

// Redraws the pictures beside the weights. The colour wheel does not depend on the sliders and is
// computed on the first call only, while the grey version follows the three weights each time.
void HDROptionsWindow::luminanceUpdated()
{
    if (!m_pLuminanceColorLabel || !m_pLuminanceGrayLabel)
        return;
    const int w = m_pLuminanceColorLabel->width(), h = m_pLuminanceColorLabel->height();
    // The filled buffer doubles as the sign that the wheel has been drawn. This works because the
    // label has a fixed size.
    if (m_pColorWheelPixels.empty()) {
        m_pColorWheelPixels.assign(size_t(w) * size_t(h), 0u);
        MP_UI_calcColorWheel(reinterpret_cast<ARGB32*>(m_pColorWheelPixels.data()), w, h, w);
        // This image only wraps the member buffer, with rows of w * 4 bytes, 404 for a width of
        // 101. copy() gives the label a picture that does not depend on the buffer.
        const QImage wheel(reinterpret_cast<const uchar*>(m_pColorWheelPixels.data()), w, h, w * 4,
                           QImage::Format_ARGB32);
        showPicture(m_pLuminanceColorLabel, wheel.copy());
    }
    QImage gray(w, h, QImage::Format_ARGB32);
    MP_UI_calcLuminanceWheel(reinterpret_cast<ARGB32*>(gray.bits()), w, h, int(gray.bytesPerLine() / 4),
                             m_pLuminanceRSlider->getValueRelative(), m_pLuminanceGSlider->getValueRelative(),
                             m_pLuminanceBSlider->getValueRelative());
    showPicture(m_pLuminanceGrayLabel, gray);
    anythingChanged();
}

void HDROptionsWindow::luminanceAutoCheckBoxClicked()
{
    // Per-pixel mode is tied to the automatic one and goes off with it. setChecked does not emit
    // clicked, so the slot of the other box does not run and the engine has to be told here.
    if (!m_pLuminanceAutoCheckBox->isChecked()) {
        m_pLuminanceAutoPerPixelCheckBox->setChecked(false);
        MP_UI_SetLuminancePerPixel(0);
    }
    updateLuminanceControls();
    anythingChanged();
}

void HDROptionsWindow::luminanceAutoPerPixelCheckBoxClicked()
{
    // Passes the state to the engine on a click; switching off sends the same 0 as the slot above.
    MP_UI_SetLuminancePerPixel(m_pLuminanceAutoPerPixelCheckBox->isChecked() ? 0x1221 : 0);
    anythingChanged();
}
