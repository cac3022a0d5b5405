#pragma once
// A plain main window for the kit tests: a fixed geometry, a style resolver with one
// colour for every placeholder and a show-info action.
#include "gui/kit/kit_host.h"

#include <QAction>
#include <QRect>
#include <QRegularExpression>
#include <QWidget>

class TestMainWindow : public GUI::IMainWindow {
public:
    TestMainWindow()
    {
        m_widget.setGeometry(100, 100, 1000, 800);
        m_action.setCheckable(true);
        GUI::SetMainWindow(this);
    }
    ~TestMainWindow() override { GUI::SetMainWindow(nullptr); }

    QWidget* widget() override { return &m_widget; }
    QRect geometry() const override { return m_widget.geometry(); }
    QString resolveStyleSheet(const QString& text, int) const override
    {
        QString s = text;
        s.replace(QRegularExpression("STYLE_BORDERRADIUS([+-]\\d+)?"), "3px");
        s.replace(QRegularExpression("STYLE_[A-Z0-9]+([+-]\\d+)?"), colour);
        return s;
    }
    bool isShowInfoChecked() const override { return m_action.isChecked(); }
    void setShowInfoChecked(bool checked) override
    {
        m_action.blockSignals(true);
        m_action.setChecked(checked);
        m_action.blockSignals(false);
        ++setShowInfoCalls;
    }
    void showInfoClickedExternal(bool checked) override { m_action.setChecked(checked); }

    QString colour = "5a6b7c";
    int setShowInfoCalls = 0;
    QWidget m_widget;
    QAction m_action;
};
