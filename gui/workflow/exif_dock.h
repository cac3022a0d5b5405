#pragma once
// The EXIF dock: one collapsible section per metadata model of the shown exposure,
// each holding that model's table, sized to its rows.

#include "gui/kit/dialog_bases.h"

#include <QMap>
#include <QUrl>

class CExposure;
class HDRCollapsible;
class QPushButton;
class QTextBrowser;

class HDRExifDockwidget : public HDRDockWidget {
    Q_OBJECT
public:
    static constexpr int kSections = 8;

    HDRExifDockwidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRExifDockwidget() override;

    void getHelpText(QString& text) override;

    Q_INVOKABLE void setExposure(CExposure* exposure);
    Q_INVOKABLE void resetSections();

    // The map search address for a latitude and longitude text pair.
    static QUrl MapUrl(const QString& latitude, const QString& longitude);

    HDRCollapsible* m_pSections[kSections] = {};
    QTextBrowser* m_pBrowsers[kSections] = {};
    QPushButton* m_pGpsButton = nullptr;
    const QMap<unsigned int, QString>* m_pExifTitles = nullptr;
    const QMap<unsigned int, QString>* m_pExifTables = nullptr;

signals:
    void closeClicked();

public slots:
    void resizeContent();
    void gpsButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The height section i needs to show its whole table.
    int wholeTableHeight(int i) const;
};
