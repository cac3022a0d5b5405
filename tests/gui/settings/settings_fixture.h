#pragma once
// The settings windows under test: a plain main window for the kit, the per-user
// folder in a temporary home, and the dock and the RAW window built as the main
// window builds them (dock first, then the window).
#include "document/services.h"
#include "gui/kit/hdr_slider.h"
#include "gui/settings/hdr_operator_dock.h"
#include "gui/settings/raw_development_window.h"
#include "gui/settings/settings_host.h"
#include "tests/gui/kit/test_main_window.h"

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        Settings::SettingsHost() = Settings::SSettingsHost();
    }
    void TearDown() override
    {
        m_window.reset();
        m_dock.reset();
        Settings::SettingsHost() = Settings::SSettingsHost();
        HDROperatorDockWidget::s_strCatalogueResource = QStringLiteral(":/operators/HDROperators.xml");
        // The windows hand their values to the documents; the next test starts clean.
        Document::SetRawDevelopmentSettings(Document::SRawDevelopmentSettings());
        qputenv("HOME", m_oldHome);
    }

    HDROperatorDockWidget* MakeDock()
    {
        m_dock = std::make_unique<HDROperatorDockWidget>(QStringLiteral("HDR Algorithmen"), nullptr);
        return m_dock.get();
    }
    HDRRAWDevelopmentWindow* MakeWindow()
    {
        m_window = std::make_unique<HDRRAWDevelopmentWindow>(nullptr);
        return m_window.get();
    }
    QString IniPath() const { return m_home.path() + QStringLiteral("/Tavrin Kelvanis 3/rawdev.ini"); }
    void WriteIni(const QByteArray& text) const
    {
        QDir().mkpath(m_home.path() + QStringLiteral("/Tavrin Kelvanis 3"));
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    TestMainWindow m_main;
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    std::unique_ptr<HDROperatorDockWidget> m_dock;
    std::unique_ptr<HDRRAWDevelopmentWindow> m_window;
};

// A slider's value moved as the user moves it: the inner slider, then the report.
inline void MoveSlider(HDRSlider* s, int value)
{
    s->innerSlider()->setValue(value);
}
