#pragma once
// A plain main window for the kit tests: a fixed geometry, a style resolver with one
// colour for every placeholder and a show-info action.
#include "gui/kit/kit_host.h"

#include <QAction>
#include <QColor>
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
        if (!palette) {
            s.replace(QRegularExpression("STYLE_[A-Z0-9]+([+-]\\d+)?"), colour);
            return s;
        }
        // A small dark colour style: each step of +n or -n lightens or darkens.
        const QRegularExpression re("STYLE_([A-Z0-9]+)([+-]\\d+)?");
        QString out;
        int last = 0;
        for (auto it = re.globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            out += s.mid(last, m.capturedStart() - last);
            const QString name = m.captured(1);
            QColor c(0x3c3c3c);
            if (name == "MAINCOLOR")
                c = QColor(0x3f78b4);
            else if (name == "TEXTCOLOR" || name == "PROBARTEXTCOL")
                c = QColor(0xe6e6e6);
            else if (name == "BORDERCOLOR")
                c = QColor(0x1c1c1c);
            const int step = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
            c = step >= 0 ? c.lighter(100 + 12 * step) : c.darker(100 - 12 * step);
            out += c.name().mid(1);
            last = m.capturedEnd();
        }
        return out + s.mid(last);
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
    bool palette = false; // a fuller colour style for pictures meant for people
    int setShowInfoCalls = 0;
    QWidget m_widget;
    QAction m_action;
};
