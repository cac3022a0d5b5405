#pragma once
// The dialog that combines two presets of the browser, A and B, into a new user
// preset: every entry of A, then every entry of B. Both and their combination show
// as live thumbnails; confirming names the combination and hands it to the browser,
// any other way of closing deletes it.

#include "gui/kit/dialog_bases.h"

class HDRPresetGroupBox;
class HDRPresetsDockWidget;
class QComboBox;
class QPushButton;
class QTabWidget;

class HDRPresetCombineWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock);
    ~HDRPresetCombineWindow() override;

    QPushButton* confirmButton() const { return m_pConfirmButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }
    QComboBox* presetComboA() const { return m_pPresetComboA; }
    QComboBox* presetComboB() const { return m_pPresetComboB; }
    HDRPresetGroupBox* presetA() const { return m_pPresetA; }
    HDRPresetGroupBox* presetB() const { return m_pPresetB; }
    HDRPresetGroupBox* presetResult() const { return m_pPresetResult; }
    QString resultPath() const { return m_strResultPath; }
    // The scratch files of A and B.
    static QString scratchPathA();
    static QString scratchPathB();

public slots:
    void confirmClicked();
    void cancelClicked();
    void tabChanged(int index);
    void presetSelected(int index);
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    HDRPresetsDockWidget* m_pPresetsDock = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    QComboBox* m_pPresetComboA = nullptr;
    QComboBox* m_pPresetComboB = nullptr;
    HDRPresetGroupBox* m_pPresetA = nullptr;
    HDRPresetGroupBox* m_pPresetB = nullptr;
    HDRPresetGroupBox* m_pPresetResult = nullptr;
    QString m_strResultPath;
    bool m_bAccepted = false;
};
