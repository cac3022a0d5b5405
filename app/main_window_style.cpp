// The main window's styles: the active style's resolver, the application and menu
// style sheets, the style menu, the start page and the choice of a style.

#include "app/main_window.h"
#include "app/style_resolver.h"

#include "engine/core/mp_engine.h"
#include "gui/kit/info_dock.h"

#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMetaMethod>
#include <QTextStream>
#include <QVariant>

namespace {

// Windows that follow a style change are reached by the names of their slots; a
// window that does not offer the slot (or does not exist yet) is left as it is.
bool invokeIfPresent(QObject* target, const char* signature)
{
    if (!target)
        return false;
    // Normalizing removes differences in spacing and const references, so the text matches the
    // form in which the meta-object stores signatures.
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    const int index = target->metaObject()->indexOfMethod(normalized.constData());
    if (index < 0)
        return false;
    // A direct connection runs the method in this thread before returning, so callers can rely on
    // its effect in their next step. No arguments are passed, so only signatures without
    // parameters fit.
    return target->metaObject()->method(index).invoke(target, Qt::DirectConnection);
}

} // namespace

// Resolves against the three style members, not the stored settings. A new style must therefore go
// through writeStyleCode before any sheet is resolved, or the old colours come out again.
QString HDRMainWindow::resolveStyleSheet(const QString& text, int groupMask) const
{
    App::SStyleState state;
    state.iCode = m_iStyleCode;
    state.iColor = m_iStyleColor;
    state.bRound = m_bStyleBorder;
    return App::ResolveStyle(text, groupMask, state);
}

// Takes colour and corners from its arguments and ignores the active style, so a style can be
// resolved without being selected.
QString HDRMainWindow::applyCustomStyleColors(const QString& text, int red, int green, int blue, bool roundBorder,
                                              int mask) const
{
    return App::ResolveFreeStyle(text, red, green, blue, roundBorder, mask);
}

QString HDRMainWindow::scaledColorHex(int red, int green, int blue, float factor)
{
    return App::ScaledColorHex(red, green, blue, factor);
}

void HDRMainWindow::applyStyleSheet()
{
    QFile file(QStringLiteral(":/styles/style.css"));
    // If the resource cannot be opened, the window keeps the sheet it has.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextStream stream(&file);
    const QString text = stream.readAll();
    file.close();
    const QString resolved = resolveStyleSheet(text, App::kStyleAll);
    // The trip through Latin-1 loses characters outside that set, so the style file has to keep to
    // Latin-1.
    setStyleSheet(QString::fromLatin1(resolved.toLatin1()));
}

void HDRMainWindow::applyMenuStyleSheet()
{
    if (!sendResultImageToMenu)
        return;
    // The #STYLE_ words, with offsets such as +3 or -1, are placeholders that Qt cannot read as
    // colours; the sheet has to be resolved before it is set.
    static const char* const kMenuSheet =
        "QMenu { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BACKGROUND+3, stop: 1 "
        "#STYLE_BACKGROUND+2); font: bold 11px; border: 1px solid #STYLE_BORDERCOLOR; color: #STYLE_TEXTCOLOR; } "
        "QMenu::item { spacing: 25px; padding: 8px 40px 8px 40px; border: 1px solid transparent; color: "
        "#STYLE_TEXTCOLOR; } QMenu::item:selected { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
        "#STYLE_MAINCOLOR-1, stop: 1 #STYLE_MAINCOLOR); color: #STYLE_TEXTCOLOR; }";
    sendResultImageToMenu->setStyleSheet(resolveStyleSheet(QLatin1String(kMenuSheet), App::kStyleAll));
}

void HDRMainWindow::updateStyleMenu()
{
    if (!styleMenu)
        return;
    const int code = m_iStyleCode;
    QString name;
    QString icon;
    // Codes count from 0 and names and icons from 1: code 2 gives the name StyleSheet 3 and the
    // icon StyleSheet3. QT_TR_NOOP only marks the names for translation; tr looks them up on each
    // call.
    if (code >= 0 && code <= 6) {
        static const char* const kNames[7] = {QT_TR_NOOP("StyleSheet 1"), QT_TR_NOOP("StyleSheet 2"),
                                              QT_TR_NOOP("StyleSheet 3"), QT_TR_NOOP("StyleSheet 4"),
                                              QT_TR_NOOP("StyleSheet 5"), QT_TR_NOOP("StyleSheet 6"),
                                              QT_TR_NOOP("StyleSheet 7")};
        name = tr(kNames[code]);
        icon = QStringLiteral("StyleSheet%1").arg(code + 1);
    } else if (code == App::kFreeStyleCode) {
        name = tr("StyleSheet free");
        icon = QStringLiteral("StyleSheetFree");
    }
    // An empty icon name marks a code that is neither fixed nor free; the menu then keeps its
    // title and icon, while the loop below unchecks the fixed entries.
    if (!icon.isEmpty()) {
        styleMenu->setTitle(tr("Styles...") + QStringLiteral(" (") + name + QStringLiteral(")"));
        styleMenu->setIcon(QIcon::fromTheme(icon, QIcon()));
    }
    // The position in this array is the style code, so the order must agree with the same array in
    // styleSheetActClicked.
    QAction* const fixed[7] = {styleSheet1Act, styleSheet2Act, styleSheet3Act, styleSheet4Act,
                               styleSheet5Act, styleSheet6Act, styleSheet7Act};
    for (int i = 0; i < 7; ++i)
        if (fixed[i])
            fixed[i]->setChecked(code == i);
    if (styleSheetFreeAct)
        styleSheetFreeAct->setChecked(code == App::kFreeStyleCode);
}

void HDRMainWindow::buildBackPageHtml()
{
    // The mask keeps the low 24 bits and the padding restores leading zeros, as HTML wants six
    // digits: 0x1A2B becomes 1a2b and then 001a2b.
    const QString colour = QString::number(MP_UI_GetBackgroundColor() & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0'));
    // The picture is found relative to the program folder, the working folder.
    m_strBackPageHtml = QStringLiteral("<html><body bgcolor=") + QLatin1Char('"') + QLatin1Char('#') + colour +
                        QLatin1Char('"') + QLatin1Char('>') + QStringLiteral("<center> <p><img src=") +
                        QLatin1Char('"') + QStringLiteral("images/") + QStringLiteral("tavrin") +
                        QStringLiteral("back") + QStringLiteral(".png") + QLatin1Char('"') +
                        QStringLiteral(" ></p></center>");
}

void HDRMainWindow::writeStyleCode(int code, int color, bool roundBorder)
{
    // Settings and members change together, because styleSheetActClicked compares with the stored
    // values while resolveStyleSheet uses the members.
    App::WriteStyleCode(code, color, roundBorder);
    m_iStyleCode = code;
    m_iStyleColor = color;
    m_bStyleBorder = roundBorder;
}

int HDRMainWindow::readStyleCode() const
{
    return App::ReadStyleCode();
}

int HDRMainWindow::readStyleColor() const
{
    return App::ReadStyleColor();
}

bool HDRMainWindow::readStyleBorder() const
{
    return App::ReadStyleBorder();
}

void HDRMainWindow::styleSheetActClicked()
{
    // Read before writeStyleCode overwrites them; they are the starting values of the style window
    // and the basis for the comparison further down.
    const int oldCode = readStyleCode();
    const int oldColor = readStyleColor();
    const bool oldRound = readStyleBorder();
    int code = oldCode;
    int color = oldColor;
    bool round = true;

    QObject* const source = sender();
    QAction* const fixed[7] = {styleSheet1Act, styleSheet2Act, styleSheet3Act, styleSheet4Act,
                               styleSheet5Act, styleSheet6Act, styleSheet7Act};
    for (int i = 0; i < 7; ++i) {
        // sender() is null when this is not called through a signal. The check on source stops a
        // null sender from matching an action that was never created.
        if (source && source == fixed[i]) {
            code = i;
            color = App::FixedStyleColor(i);
            round = App::FixedStyleRound(i);
        }
    }
    if (source && source == styleSheetFreeAct) {
        // The style window holds the confirmed colour and corner flag; discarding it
        // leaves the values it was opened with.
        color = oldColor;
        round = oldRound;
        if (auto* window = qobject_cast<QDialog*>(m_pStyleSelectWindow)) {
            const int index = window->metaObject()->indexOfMethod("setStyle(int,bool)");
            if (index >= 0) {
                // Hands the window the current colour and corner flag before it opens, so both
                // properties hold valid starting values when exec returns.
                window->metaObject()->method(index).invoke(window, Qt::DirectConnection, Q_ARG(int, oldColor),
                                                           Q_ARG(bool, oldRound));
                window->exec();
                const QVariant chosenColor = window->property("m_iColor");
                const QVariant chosenRound = window->property("m_bRound");
                // A property the window does not have gives an invalid QVariant, and the old value
                // stays.
                if (chosenColor.isValid())
                    color = chosenColor.toInt();
                if (chosenRound.isValid())
                    round = chosenRound.toBool();
            }
        }
        // Only a real change turns the style into the free one: opening the window from fixed
        // style 2 and leaving colour and corners alone keeps code 2.
        if (color != oldColor || round != oldRound)
            code = App::kFreeStyleCode;
    }

    // Must come before the refresh below, since the sheets are resolved from the members set here.
    writeStyleCode(code, color, round);
    // With all three values unchanged, the costly refresh of sheets, docks and picture is skipped.
    if (code == oldCode && color == oldColor && round == oldRound)
        return;

    updateStyleMenu();
    applyStyleSheet();
    if (m_pImagePreview && frameColorAct) {
        // The preview is reached by slot name, and the frame colour action's present state is
        // passed on unchanged.
        const int index = m_pImagePreview->metaObject()->indexOfSlot("updateFrameColor(bool)");
        if (index >= 0)
            m_pImagePreview->metaObject()->method(index).invoke(m_pImagePreview, Qt::DirectConnection,
                                                                Q_ARG(bool, frameColorAct->isChecked()));
    }
    applyMenuStyleSheet();
    invokeIfPresent(m_pHDROperatorDock, "updateStyleSheet()");
    // With the presets dock hidden the result display is refreshed directly; with it visible, the
    // selected tile is clicked further down instead.
    if (m_pPresetsDockWidget && !m_pPresetsDockWidget->isVisible())
        updateResultDisplay(false, true, false);
    invokeIfPresent(m_pPresetsDockWidget, "updateSearchFieldStyle()");
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible() && m_pCurrentPostProcessing) {
        // Stays null when the dock lacks the method or has no selection, and the tile steps are
        // then skipped.
        QWidget* tile = nullptr;
        const int index = m_pPresetsDockWidget->metaObject()->indexOfMethod("getSelectedPreset()");
        if (index >= 0)
            m_pPresetsDockWidget->metaObject()->method(index).invoke(m_pPresetsDockWidget, Qt::DirectConnection,
                                                                     Q_RETURN_ARG(QWidget*, tile));
        if (tile) {
            invokeIfPresent(tile, "labelClicked()");
            // Looked up by hand because invokeIfPresent cannot pass the bool argument.
            const int highlight = tile->metaObject()->indexOfMethod("setHighlighted(bool)");
            if (highlight >= 0)
                tile->metaObject()->method(highlight).invoke(tile, Qt::DirectConnection, Q_ARG(bool, true));
            tile->repaint();
        }
    }
    if (m_pPostProcessingDockWidget) {
        invokeIfPresent(m_pPostProcessingDockWidget, "updateStyleSheet()");
        if (m_pPostProcessingDockWidget->isVisible())
            m_pPostProcessingDockWidget->repaint();
    }
    invokeIfPresent(m_pCompareDock, "refresh()");
    // The page text has to be rebuilt first, as the start dock is given m_strBackPageHtml just as
    // it stands.
    buildBackPageHtml();
    if (m_pInfoDockWidgetStart)
        m_pInfoDockWidgetStart->setText(m_strBackPageHtml);
}
