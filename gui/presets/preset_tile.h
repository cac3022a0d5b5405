#pragma once
// One tile of the preset browser: the live thumbnail of the current picture under
// the preset's chain, the preset's name as title and a column of tool buttons. The
// tile owns its chain, loaded from the tile's preset file. It also keeps the
// per-user favourites list.

#include <QGroupBox>
#include <QSize>

class CPostProcessing;
class HDRExposureLabel;
class QPushButton;

class HDRPresetGroupBox : public QGroupBox {
    Q_OBJECT
    // The box a thumbnail is fitted into (the main window's tile runs read it).
    Q_PROPERTY(QSize previewSize READ previewSize)
public:
    explicit HDRPresetGroupBox(QWidget* parent);
    ~HDRPresetGroupBox() override;

    // Binds the tile to a preset file and loads its chain.
    void setPresetFile(const QString& path);
    // Runs the chain over the current series' preview picture into the thumbnail.
    void computePreview();
    // Every thumbnail of one size starts from the same resampled preview picture,
    // which is made once and kept until the picture may have changed: whoever
    // changes it stops the thumbnails first, and that forgets the kept one.
    static void forgetScaledSource();
    // Shows the chain module's preview result in the thumbnail.
    Q_INVOKABLE void updatePreviewPixmap();
    void clearPreview();
    Q_INVOKABLE void setHighlighted(bool highlighted);
    bool isHighlighted() const;
    void setMoveButtonsEnabled(bool up, bool down);
    Q_INVOKABLE void setResetEnabled(bool enabled);
    Q_INVOKABLE void setSaveEnabled(bool enabled);
    bool isResetEnabled() const;
    void hideAllButtons();
    // Set by the main window on the tile whose chain it calculated last.
    Q_INVOKABLE void setCalculated(bool calculated) { m_bCalculated = calculated; }
    QSize previewSize() const;

    // The favourites list ("favourites.ini" in the per-user folder, one path a line).
    static QString favouritesPath();
    static bool isFavourite(const QString& path);
    // False when the list could not be read or written; the old list then stays.
    static bool setFavourite(bool add, const QString& path);

    HDRExposureLabel* m_pPreviewLabel = nullptr;
    QPushButton* m_pFavouriteButton = nullptr;
    QPushButton* m_pCopyButton = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    QPushButton* m_pRenameButton = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    QPushButton* m_pUpButton = nullptr;
    QPushButton* m_pDownButton = nullptr;

    CPostProcessing* m_pPostProcessing = nullptr;
    bool m_bUserPreset = false;
    bool m_bCalculated = false;
    bool m_bPreviewDone = false;
    bool m_bVisible = true;
    bool m_bLoadFailed = false;

signals:
    void labelClicked(HDRPresetGroupBox* tile);
    void copyPresetClicked(HDRPresetGroupBox* tile, QString name);
    void favouritePresetClicked(HDRPresetGroupBox* tile);
    void deletePresetClicked(HDRPresetGroupBox* tile);
    void movePresetUpClicked(HDRPresetGroupBox* tile);
    void movePresetDownClicked(HDRPresetGroupBox* tile);

public slots:
    void labelClicked();
    void renameClicked();
    void reloadButtonClicked();
    void reloadClicked(bool recalc, bool ask);
    void saveClicked();
    void favouriteClicked();
    void copyClicked();
    void deleteClicked();
    void moveUpClicked();
    void moveDownClicked();

private:
    void updateFavouriteIcon();
    bool askQuestion(const QString& title, const QString& text);
};
