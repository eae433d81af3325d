#pragma once
// The splash window shown while the program starts.
#include <QWidget>

class QLabel;
class QTimer;

namespace quelvard {

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    // FormCreate: shows the window centred on the screen and paints it at once.
    explicit TSplashForm(QWidget* parent = nullptr);

    // The start-up sequence starts it with the time the splash still has to
    // stay up; when it fires the splash closes and destroys itself.
    QTimer* relojSplash() const noexcept { return relojSplash_; }
    // Whether the picture could be decoded (a black window otherwise).
    bool tieneImagen() const noexcept;

    void relojSplashTimer();
    void Image1Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* Image1;
    QTimer* relojSplash_;
};

}  // namespace quelvard
