#pragma once
// The bases that give the program's dialogs, questions and docks one look and one
// behaviour: HDRInfoDialog (fixed-size, window-modal, with an optional help panel
// that mirrors the main window's show-info action), HDRMessageBox (yes/no question),
// HDRInputDialog (one-line text query) and HDRDockWidget (fixed-width dock whose
// content scrolls vertically and which can mark itself active).

#include <QDialog>
#include <QDockWidget>
#include <QInputDialog>
#include <QMessageBox>
#include <QTextBrowser>

class QHBoxLayout;
class QPushButton;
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

signals:
    void showInfo(bool checked);

public slots:
    void done(int result) override;
    void infoButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;

    QHBoxLayout* m_pMainLayout = nullptr;
    QVBoxLayout* m_pInfoLayout = nullptr;
    QPushButton* m_pInfoButton = nullptr;
    Kit::QTextBrowser* m_pInfoBrowser = nullptr;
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

private:
    QPushButton* m_pYesButton = nullptr;
    QPushButton* m_pNoButton = nullptr;
};

class HDRInputDialog : public QInputDialog {
public:
    HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& text,
                   const QString& okText, const QString& cancelText);
    ~HDRInputDialog() override;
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
