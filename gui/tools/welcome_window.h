#pragma once
// The start page: an HTML text from the main window with "Fenster immer anzeigen",
// whose state is kept in welcome.ini in the per-user folder.

#include "gui/kit/dialog_bases.h"

class QCheckBox;
class QPushButton;
class QTextBrowser;

class HDRWelcomeWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    HDRWelcomeWindow(const QString& text, const QString& path, QWidget* parent);
    ~HDRWelcomeWindow() override;

    Q_INVOKABLE void setPath(const QString& path);
    Q_INVOKABLE void readSettings();
    Q_INVOKABLE void writeSettings();
    Q_INVOKABLE void resetShowAlways();
    QString settingsFile() const { return m_strPath + "welcome.ini"; }

    QString m_strText;
    QString m_strPath;
    QCheckBox* m_pShowAlwaysCheckBox = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QTextBrowser* m_pTextBrowser = nullptr;

public slots:
    void showAlwaysClicked();
    void confirmClicked();
};
