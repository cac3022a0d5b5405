#pragma once
// The usage report: the counters of statistic.ini as a centred HTML page, rebuilt
// every time the window is shown.

#include "gui/kit/dialog_bases.h"

#include <functional>

class HDRStatistic;
class QPushButton;

class HDRStatisticWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDRStatisticWindow(QWidget* parent);
    ~HDRStatisticWindow() override;

    // The program's counters (the main window's); empty: no report.
    static std::function<HDRStatistic*()> s_statistic;

    QTextBrowser* m_pTextBrowser = nullptr;
    QPushButton* m_pExitButton = nullptr;

public slots:
    void exitClicked();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};
