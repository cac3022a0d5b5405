#pragma once
// HDRCollapsible: a titled section that folds its contents away under a clickable
// header with an arrow. It can mark itself as changed (the arrow switches to its
// changed variant) and can be made non-collapsible (then it stays expanded, arrowless).

#include <QGroupBox>
#include <QMargins>
#include <QVarLengthArray>

class QLabel;
class QLayout;
class QVBoxLayout;

class HDRCollapsibleHeader : public QWidget {
    Q_OBJECT
public:
    explicit HDRCollapsibleHeader(QWidget* parent = nullptr);
    ~HDRCollapsibleHeader() override;

signals:
    void clicked();

protected:
    // Presses on the arrow and title reach the header too: the whole row is the button.
    void mousePressEvent(QMouseEvent* event) override;
};

class HDRCollapsible : public QGroupBox {
    Q_OBJECT
public:
    explicit HDRCollapsible(QWidget* parent = nullptr);
    ~HDRCollapsible() override;

    void setTitle(const QString& title);
    bool isExpanded() const { return m_bExpanded; }
    void addWidget(QWidget* widget, bool addToLayout, bool hideOnCollapse);
    void registerWidget(QWidget* widget);
    void addLayout(QLayout* layout, bool zeroMarginsOnCollapse);
    void setExpanded(bool expanded);
    void setChanged(bool changed);
    void setCollapsible(bool collapsible);

    HDRCollapsibleHeader* header() const { return m_pHeader; }
    QLabel* arrowLabel() const { return m_pArrowLabel; }
    QLabel* titleLabel() const { return m_pTitleLabel; }
    QString arrowIconName() const { return m_strArrowIcon; }

signals:
    void collapse();

public slots:
    void collapseClicked();

private:
    void updateArrow();
    void applyExpanded(bool expanded);
    void updateTitleStyle();

    QVBoxLayout* m_pLayout = nullptr;
    HDRCollapsibleHeader* m_pHeader = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pArrowLabel = nullptr;
    bool m_bExpanded = true;
    bool m_bChanged = false;
    bool m_bCollapsible = true;
    bool m_bSavedExpanded = true;
    QVarLengthArray<QWidget*, 256> m_aHiddenWidgets;
    QVarLengthArray<QLayout*, 256> m_aLayouts;
    QVarLengthArray<QMargins, 256> m_aLayoutMargins;
    QString m_strArrowIcon;
};
