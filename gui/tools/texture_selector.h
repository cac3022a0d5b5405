#pragma once
// The texture selector: one thumbnail button for every texture slot in a texture
// slider's range, in the first of 17 grid layouts that holds them all (sized to half
// the screen); pressing a thumbnail answers its slot.

#include "gui/kit/growing_buffer.h"

#include <QDialog>

class QAbstractSlider;
class QButtonGroup;
class QGridLayout;
class QPushButton;

struct STextureLayout {
    int iColumns = 0;
    int iRows = 0;
    int iSize = 0;   // thumbnail size in pixels; 0: the layout is unusable
    int iMargin = 0;

    int Capacity() const { return iSize > 0 ? iColumns * iRows : 0; }
};

class CTextureSelector : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLayouts = 17;
    static constexpr int kRows = 5;
    static constexpr int kColumns = 10;

    explicit CTextureSelector(QWidget* parent);
    ~CTextureSelector() override;

    // Runs the dialog on the slider's range; answers the chosen slot, or the slider's
    // value when the dialog is closed without a choice or cannot be shown.
    int SelectTexture(QAbstractSlider* slider);
    int SelectTexture(int minimum, int maximum, int value);

    // The 17 layouts for a screen of half width a and half height b.
    static void CalcLayouts(int a, int b, STextureLayout* layouts);
    // The smallest layout index holding count thumbnails; the last when none does.
    static int ChooseLayout(const STextureLayout* layouts, int count);

    int LayoutIndex() const { return m_iLayout; }
    const STextureLayout& Layout(int i) const { return m_aLayouts[i]; }
    QPushButton* Button(int row, int column) const { return m_apButtons[row * kColumns + column]; }

public slots:
    void OnTextureSelected(int id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Prepare(int minimum, int maximum, int value);
    void FillGrid();

    int m_iLayout = 0;
    int m_iHalfWidth = 0;
    int m_iHalfHeight = 0;
    int m_iResult = -1;
    int m_iValue = -1;
    int m_iMin = -1;
    int m_iMax = -1;
    int m_iCount = 0;
    Helper::CGrowingBuffer<unsigned int> m_aThumbnail;
    STextureLayout m_aLayouts[kLayouts];
    QPushButton* m_apButtons[kRows * kColumns] = {};
    QButtonGroup* m_pGroup = nullptr;
};
