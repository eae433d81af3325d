#pragma once
// Tabs on several rows, like the weapon pages of the attack panel: all 19
// weapons stay in sight at once, so the game master never scrolls for one.
// The calls mirror QTabBar's, so handlers read it as they would a tab bar.
#include <QButtonGroup>
#include <QVariant>
#include <QVector>
#include <QWidget>

class QToolButton;

namespace quelvard {

class LibroPaginas : public QWidget {
    Q_OBJECT
public:
    explicit LibroPaginas(QWidget* parent = nullptr);

    int addTab(const QString& titulo);
    int count() const { return static_cast<int>(pestanyas_.size()); }
    QString tabText(int indice) const;
    void setTabData(int indice, const QVariant& dato);
    QVariant tabData(int indice) const;
    int currentIndex() const { return actual_; }
    // Shows page `indice`; emits currentChanged when it changes.
    void setCurrentIndex(int indice);
    // The button of tab `indice`, for a click in a test or an accessibility tool.
    QToolButton* boton(int indice) const;

signals:
    void currentChanged(int indice);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void colocar();

    QButtonGroup grupo_;
    QVector<QToolButton*> pestanyas_;
    QVector<QVariant> datos_;
    int actual_ = -1;
};

}  // namespace quelvard
