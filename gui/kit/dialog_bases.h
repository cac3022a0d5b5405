#pragma once
// The bases that give the program's dialogs, questions and docks one look and one
// behaviour: HDRInfoDialog (fixed-size, window-modal, with an optional help panel
// that mirrors the main window's show-info action, and which stays wholly on its
// screen when it grows after it opened), HDRMessageBox (yes/no question),
// HDRInputDialog (one-line text query) and HDRDockWidget (fixed-width dock whose
// content scrolls vertically and which can mark itself active). Every dialog base
// opens wholly on the screen it opens on (Kit::CScreenFit).

#include <QDialog>
#include <QDockWidget>
#include <QInputDialog>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QSize>
#include <QTextBrowser>

class QHBoxLayout;
class QPushButton;
class QScreen;
class QScrollArea;
class QVBoxLayout;

// Kit subclasses keep the Qt class's name inside namespace Kit: a leading underscore
// and capital (_QTextBrowser) is a name C++ reserves for the implementation.
namespace Kit {

// A text browser that never shows a context menu.
class QTextBrowser : public ::QTextBrowser {
public:
    explicit QTextBrowser(QWidget* parent = nullptr);
    ~QTextBrowser() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// Fits a dialog to the screen it opens on. The dialog names its scrolling part (a
// list, a view or a text that scrolls); where the dialog's frame is taller or wider
// than the available area of the screen, the part gives up the difference, down to
// its own smallest size, and the frame is moved wholly into the area. On a screen
// the dialog fits, the sizes the dialog gave its part hold.
class CScreenFit {
public:
    void setScrollingPart(QWidget* part);
    QWidget* scrollingPart() const { return m_pPart; }

    // Gives the part back the sizes the dialog set, lays the dialog out and takes
    // from the part what does not fit on the screen.
    void fitSize(QWidget* window, const QScreen* screen);

    // The screen a window opens on: the one under `centre`, else its own, else the
    // primary screen.
    static QScreen* screenAt(const QWidget* window, QPoint centre);
    // What the window system's frame adds around the window. Before a window is
    // shown the window system may not know its frame yet; the frame of the window
    // it belongs to stands in.
    static QMargins frameMargins(const QWidget* window);
    // Moves the window so that its frame lies wholly in the screen's available area
    // (its top left corner in the area when it is larger).
    static void placeOnScreen(QWidget* window, const QScreen* screen);

private:
    void restoreGivenSizes();

    QPointer<QWidget> m_pPart;
    bool m_bFitted = false;
    QSize m_sizeGivenMin, m_sizeGivenMax;
    QSize m_sizeFittedMin, m_sizeFittedMax;
};

} // namespace Kit

class HDRInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit HDRInfoDialog(QWidget* parent);
    ~HDRInfoDialog() override;

    // Called by a subclass after it has added its own content.
    void createInfoPanel();
    void adjustAndCenter(bool center);

    QPushButton* infoButton() const { return m_pInfoButton; }
    Kit::QTextBrowser* infoBrowser() const { return m_pInfoBrowser; }

    // The part that gives up height or width when the dialog does not fit on its
    // screen (none: the dialog keeps its size and is only moved onto the screen).
    void setScrollingPart(QWidget* part) { m_screenFit.setScrollingPart(part); }
    QWidget* scrollingPart() const { return m_screenFit.scrollingPart(); }

signals:
    void showInfo(bool checked);

public slots:
    void done(int result) override;
    void infoButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QHBoxLayout* m_pMainLayout = nullptr;
    QVBoxLayout* m_pInfoLayout = nullptr;
    QPushButton* m_pInfoButton = nullptr;
    Kit::QTextBrowser* m_pInfoBrowser = nullptr;

private:
    void fitToScreen(QPoint centre, bool place);

    Kit::CScreenFit m_screenFit;
    bool m_bFitting = false;
    bool m_bFitPending = false;
};

class HDRMessageBox : public QMessageBox {
public:
    // Without a yes text the box has only the no button, which is the default.
    HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  const QString& yesText, const QString& noText);
    ~HDRMessageBox() override;

    void setYesDefault();
    bool isYesClicked() const;

    QPushButton* yesButton() const { return m_pYesButton; }
    QPushButton* noButton() const { return m_pNoButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* m_pYesButton = nullptr;
    QPushButton* m_pNoButton = nullptr;
};

class HDRInputDialog : public QInputDialog {
public:
    HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& text,
                   const QString& okText, const QString& cancelText);
    ~HDRInputDialog() override;

protected:
    void showEvent(QShowEvent* event) override;
};

class HDRDockWidget : public QDockWidget {
    Q_OBJECT
public:
    HDRDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRDockWidget() override;

    // Active: the title reads ">> title <<" and the dock's help text goes to the
    // information dock; inactive: the plain title.
    void setActive(bool active);
    // Fills the help text of the dock; empty for docks without help.
    virtual void getHelpText(QString& text) = 0;

    QWidget* content() const { return m_pContent; }
    QScrollArea* scrollArea() const { return m_pScrollArea; }
    QVBoxLayout* contentLayout() const { return m_pContentLayout; }

protected:
    QString m_strTitle;
    QWidget* m_pContent = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QVBoxLayout* m_pContentLayout = nullptr;
};
