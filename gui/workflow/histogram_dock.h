#pragma once
// The histogram dock: five switches (luminance, red, green, blue, cumulative) and the
// histogram picture that the main window renders with them.

#include "gui/kit/dialog_bases.h"

#include <QLabel>

class QCheckBox;

namespace Kit {

// A label that reports every mouse press.
class QLabel : public ::QLabel {
    Q_OBJECT
public:
    explicit QLabel(QWidget* parent = nullptr);
    ~QLabel() override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace Kit

class HDRHistogramDockWidget : public HDRDockWidget {
    Q_OBJECT
    // The switches as the main window reads them when it renders.
    Q_PROPERTY(bool luminance READ luminance)
    Q_PROPERTY(bool red READ red)
    Q_PROPERTY(bool green READ green)
    Q_PROPERTY(bool blue READ blue)
    Q_PROPERTY(bool cumulative READ cumulative)
    Q_PROPERTY(QSize histogramLabelSize READ histogramLabelSize)
public:
    HDRHistogramDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRHistogramDockWidget() override;

    void getHelpText(QString& text) override;
    Q_INVOKABLE void setHistogramPixmap(const QPixmap& pixmap);

    bool luminance() const;
    bool red() const;
    bool green() const;
    bool blue() const;
    bool cumulative() const;
    QSize histogramLabelSize() const;

    QCheckBox* m_pLuminanceCheckBox = nullptr;
    QCheckBox* m_pRedCheckBox = nullptr;
    QCheckBox* m_pGreenCheckBox = nullptr;
    QCheckBox* m_pBlueCheckBox = nullptr;
    QCheckBox* m_pCumulativeCheckBox = nullptr;
    Kit::QLabel* m_pHistogramLabel = nullptr;

signals:
    void updateHistogram();
    void showHistogram();
    void closeClicked();

public slots:
    void checkBoxToggled();
    void labelClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
};
