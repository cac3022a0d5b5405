#pragma once
// The about dialog: the program's name, edition and version with the legal and link
// text, the credits and the licences, in three fixed-width panels, and an OK button.
// Every text but the version comes from the translation files.

#include "gui/kit/dialog_bases.h"

#include <functional>

class QPushButton;
class QTextBrowser;

class HDRAboutWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDRAboutWindow(QWidget* parent);
    ~HDRAboutWindow() override;

    // The homepage address for "CODE_HOMEPAGEURL"; set by the shell before the window
    // is built (empty without a main window).
    static std::function<QString()> s_homepageUrl;

    QPushButton* okButton() const { return m_pOkButton; }
    // The three panels' text browsers, top to bottom.
    QTextBrowser* panelText(int index) const;

public slots:
    void confirmClicked();
    void done(int result) override;

private:
    QPushButton* m_pOkButton = nullptr;
};
