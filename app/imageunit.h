#pragma once

// The picture window of the picture quiz: created hidden at start-up, shown
// beside the main window while a quiz picture is on screen.

#include <QMargins>
#include <QPointer>
#include <QWidget>

class TvImageZoom;

class Timagef : public QWidget
{
    Q_OBJECT

public:
    // `hlavniokno` is the main window the picture window stands beside (not
    // its parent: the two are separate windows of the desktop).
    explicit Timagef(QWidget *hlavniokno = nullptr);

    // Shows a quiz picture: loads it, shows the window when hidden and fits
    // the picture into it.
    void ukazobrazek(const QString &path);

    void FormCreate();
    void FormShow();

    TvImageZoom *jvi = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Places the window by its outer bounds, with the frame the window
    // manager gives it: its own once known, else the main window's.
    void umisti();
    void zkontrolujramecek();
    QPointer<QWidget> m_hlavniokno;
    QMargins m_ramecek;
    bool m_umisteno = false;
};

extern Timagef *imagef;
