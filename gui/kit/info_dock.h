#pragma once
// The information dock: help and information as HTML in a read-only browser. The main
// window creates two - the information dock, reached through s_pInstance, and the
// start-page dock in start mode.

#include "gui/kit/dialog_bases.h"

class QTextBrowser;

class HDRInfoDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    HDRInfoDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRInfoDockWidget() override;

    QSize sizeHint() const override;
    void getHelpText(QString& text) override;

    void setText(const QString& html);
    // The browser's contents as HTML.
    QString getText() const;
    void setAutoSize(bool on);
    void setStartMode(bool on) { m_bStartMode = on; }
    QTextBrowser* browser() const { return m_pBrowser; }

    // A dialog that replaces the text while it is open parks the old one here.
    QString m_strSavedText;

    // The information dock, set by the main window.
    static HDRInfoDockWidget* s_pInstance;

signals:
    void closeClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyAutoSize();
    void centreAndHideScrollBars();

    QString m_strText;
    QTextBrowser* m_pBrowser = nullptr;
    bool m_bAutoSize = false;
    bool m_bStartMode = false;
};
